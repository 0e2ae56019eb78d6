/*
 * Table model over a CRetrieveCorrelation it owns, with one row per item. The item column shows
 * the item's name, class icon and class, and the target column shows the name of its current
 * choice. Reset replaces the whole correlation. Choose is the path for edits and signals the
 * changed row, which the target choices model listens to.
 */
#include "dialogs/exchange/retrieve_items_model.h"

CRetrieveItemsModel::CRetrieveItemsModel(QList<QIcon> icons, QObject* parent)
    : QAbstractTableModel(parent), icons_(std::move(icons)) {}

void CRetrieveItemsModel::Reset(CRetrieveCorrelation correlation) {
    beginResetModel();
    correlation_ = std::move(correlation);
    endResetModel();
}

bool CRetrieveItemsModel::Choose(int item, int choice) {
    // A choice that is already recorded succeeds without touching the correlation or emitting,
    // which ends the round trip when the dialog puts the target list back on the recorded choice.
    if (item >= 0 && item < rowCount() && correlation_.Choice(item) == choice) {
        return true;
    }
    if (!correlation_.Choose(item, choice)) {
        return false;
    }
    // Only the target cell changes; CTargetChoicesModel refreshes its whole list on this signal.
    emit dataChanged(index(item, kTargetColumn), index(item, kTargetColumn));
    return true;
}

int CRetrieveItemsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : correlation_.ItemCount();
}

int CRetrieveItemsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CRetrieveItemsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const int row = index.row();
    const RetrievableItem& item = correlation_.Item(row);
    if (index.column() == kItemColumn) {
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(item.name);
        case Qt::DecorationRole:
            // An icon index past the end of the list gives an empty QIcon from QList::value.
            return icons_.value(item.icon);
        case Qt::ToolTipRole:
            return QString::fromStdString(item.className);
        default:
            return {};
        }
    }
    // Any column other than the item column is treated as the target column.
    if (role == Qt::DisplayRole) {
        return QString::fromStdString(correlation_.ChoiceName(row, correlation_.Choice(row)));
    }
    return {};
}

QVariant CRetrieveItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return section == kItemColumn ? QStringLiteral("Item") : QStringLiteral("Updates");
}

Qt::ItemFlags CRetrieveItemsModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
