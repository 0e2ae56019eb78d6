/*
 * Presents a ChoiceList through Qt's item-model interface. Layout precomputes the visible children
 * of the top level and of every row, in list order, plus each visible row's position among its
 * siblings. Refresh wraps that in a model reset, so it must be called whenever the list's rows or
 * search change. Every index carries its list row as the internal id. RowOf, parent, data and
 * flags therefore read the list directly, while index and rowCount read the precomputed children.
 */
#include "workspace_server/ui/choice_item_model.h"

#include "workspace_server/ui/ui_text.h"

#include <QFont>
#include <QPalette>
#include <algorithm>

namespace workspace_server {

ChoiceItemModel::ChoiceItemModel(const ChoiceList& list, QObject* parent)
    : QAbstractItemModel(parent), list_(list) {
    Layout();
}

void ChoiceItemModel::Refresh() {
    beginResetModel();
    Layout();
    endResetModel();
}

void ChoiceItemModel::Layout() {
    int count = list_.Count();
    // There is one slot per row plus slot 0 for the top level. A position of -1 marks a hidden
    // row, which IndexOf then refuses.
    visibleChildren_.assign(static_cast<std::size_t>(count) + 1, {});
    position_.assign(static_cast<std::size_t>(count), -1);
    // There is at least one column, so a list without headers still shows its first cell.
    columns_ = std::max<int>(1, static_cast<int>(list_.Headers().size()));
    // Starting at -1 fills the top level's slot too. A child is recorded only when visible, so
    // positions count visible siblings only: with children 4, 5 and 6 and row 5 hidden, row 6 gets
    // position 1.
    for (int parent = -1; parent < count; ++parent) {
        std::vector<int>& shown = visibleChildren_[static_cast<std::size_t>(parent + 1)];
        for (int child : list_.Children(parent)) {
            if (list_.IsVisible(child)) {
                position_[static_cast<std::size_t>(child)] = static_cast<int>(shown.size());
                shown.push_back(child);
            }
        }
    }
}

const std::vector<int>& ChoiceItemModel::VisibleChildren(int parentRow) const {
    return visibleChildren_[static_cast<std::size_t>(parentRow + 1)];
}

int ChoiceItemModel::RowOf(const QModelIndex& index) const {
    // An invalid index stands for the root, -1, which VisibleChildren maps to slot 0.
    return index.isValid() ? static_cast<int>(index.internalId()) : -1;
}

QModelIndex ChoiceItemModel::IndexOf(int row, int column) const {
    // Rows out of range and rows that are hidden give an invalid index, for example a chosen row
    // that the search has filtered away.
    if (row < 0 || row >= list_.Count() || position_[static_cast<std::size_t>(row)] < 0) {
        return {};
    }
    return createIndex(position_[static_cast<std::size_t>(row)], column,
                       static_cast<quintptr>(row));
}

QModelIndex ChoiceItemModel::index(int row, int column, const QModelIndex& parent) const {
    // Only column 0 has children, so the other columns of a parent answer no rows.
    if (column < 0 || column >= columns_ || (parent.isValid() && parent.column() != 0)) {
        return {};
    }
    const std::vector<int>& children = VisibleChildren(RowOf(parent));
    if (row < 0 || row >= static_cast<int>(children.size())) {
        return {};
    }
    return createIndex(row, column, static_cast<quintptr>(children[static_cast<std::size_t>(row)]));
}

QModelIndex ChoiceItemModel::parent(const QModelIndex& child) const {
    int row = RowOf(child);
    if (row < 0) {
        return {};
    }
    // A top row's parent is -1, which IndexOf turns into the invalid root index.
    return IndexOf(list_.At(row).parent);
}

int ChoiceItemModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) {
        return 0;
    }
    return static_cast<int>(VisibleChildren(RowOf(parent)).size());
}

int ChoiceItemModel::columnCount(const QModelIndex&) const {
    return columns_;
}

QVariant ChoiceItemModel::data(const QModelIndex& index, int role) const {
    int row = RowOf(index);
    if (row < 0) {
        return {};
    }
    const ChoiceList::Row& item = list_.At(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        auto column = static_cast<std::size_t>(index.column());
        // Rows with fewer cells than there are columns show empty text in the remaining columns.
        return column < item.cells.size() ? ToQString(item.cells[column]) : QString();
    }
    case Qt::FontRole:
        // Rows that cannot be chosen are set in italics; the other rows keep the view's font.
        if (!item.selectable) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant ChoiceItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(list_.Headers().size())) {
        return {};
    }
    return ToQString(list_.Headers()[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags ChoiceItemModel::flags(const QModelIndex& index) const {
    int row = RowOf(index);
    if (row < 0) {
        return Qt::NoItemFlags;
    }
    // Each row starts as a leaf and loses the flag only when it has visible children. A matching
    // parent whose children are all filtered out therefore shows no expander.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (!VisibleChildren(row).empty()) {
        flags &= ~Qt::ItemNeverHasChildren;
    }
    // A row that cannot be chosen stays enabled but cannot be highlighted.
    if (list_.At(row).selectable) {
        flags |= Qt::ItemIsSelectable;
    }
    return flags;
}

} // namespace workspace_server
