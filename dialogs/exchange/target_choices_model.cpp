/*
 * List model of the choices of the item set with SetItem, read live from the items model's
 * correlation rather than copied. A choice whose object another item updates shows that item's
 * name and cannot be selected. The item's current choice is checked.
 */
#include "dialogs/exchange/target_choices_model.h"

#include "dialogs/exchange/retrieve_items_model.h"

CTargetChoicesModel::CTargetChoicesModel(CRetrieveItemsModel& items, QObject* parent)
    : QAbstractListModel(parent), items_(items) {
    // After the correlation is replaced, an old item number may no longer exist, so the list
    // empties.
    connect(&items_, &QAbstractItemModel::modelReset, this, [this] { SetItem(-1); });
    // Any item's new choice may take or free one of ours.
    connect(&items_, &QAbstractItemModel::dataChanged, this, &CTargetChoicesModel::Refresh);
}

void CTargetChoicesModel::SetItem(int item) {
    beginResetModel();
    // Out-of-range items are stored as -1, which rowCount reads as an empty list.
    item_ = item >= 0 && item < items_.rowCount() ? item : -1;
    endResetModel();
}

void CTargetChoicesModel::Refresh() {
    // index(0) of an empty list is invalid, so no signal is sent then.
    if (rowCount() > 0) {
        emit dataChanged(index(0), index(rowCount() - 1));
    }
}

int CTargetChoicesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || item_ < 0 ? 0 : items_.Correlation().ChoiceCount(item_);
}

int CTargetChoicesModel::TakenBy(int choice) const {
    const CRetrieveCorrelation& correlation = items_.Correlation();
    // Creating has OID 0, which no item holds, so it is never taken; the object this item updates
    // itself counts as free.
    const int holder = correlation.UpdatedBy(correlation.ChoiceOid(item_, choice));
    return holder == item_ ? -1 : holder;
}

QVariant CTargetChoicesModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const CRetrieveCorrelation& correlation = items_.Correlation();
    const int choice = index.row();
    switch (role) {
    case Qt::DisplayRole: {
        QString text = QString::fromStdString(correlation.ChoiceName(item_, choice));
        if (int holder = TakenBy(choice); holder >= 0) {
            text += QStringLiteral(" (updated by %1)")
                        .arg(QString::fromStdString(correlation.Item(holder).name));
        }
        return text;
    }
    case Qt::CheckStateRole:
        // The check is display only: flags never adds ItemIsUserCheckable, so choices change
        // through the selection.
        return correlation.Choice(item_) == choice ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

Qt::ItemFlags CTargetChoicesModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags always = Qt::ItemNeverHasChildren;
    // A taken choice is neither enabled nor selectable, but it stays listed with its holder's
    // name.
    return TakenBy(index.row()) >= 0 ? always : always | Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
