/*
 * Keeps a tree of CTreeItem records, owned through topLevel and each item's children, and shows it
 * to Qt as a flat table whose rows vector points at the visible items in display order. Each index
 * carries its item as the internal pointer, and every row is followed directly by its visible
 * descendants. ShowChildren and HideDescendants insert or remove those contiguous runs, which
 * VisibleDescendantCount measures by scanning forward. Sorting builds an order of old rows, and
 * ApplyOrder applies it with a layout change that carries the persistent indexes to their new
 * rows.
 */
#include "controls/tree_list_model.h"

#include <algorithm>
#include <numeric>

CTreeListModel::CTreeListModel(QObject* parent) : QAbstractItemModel(parent) {}

CTreeListModel::~CTreeListModel() = default;

QModelIndex CTreeListModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= RowCount() || column < 0 || column >= columnCount())
        return {};
    // The internal pointer is the item itself; the delegate casts it back to draw the cell.
    return createIndex(row, column, rows[static_cast<std::size_t>(row)]);
}

// Every row is top-level in Qt's view of the table, so no index has a parent.
QModelIndex CTreeListModel::parent(const QModelIndex&) const {
    return {};
}

int CTreeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount();
}

int CTreeListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titles.size());
}

const QString& CTreeListModel::PlainText(const CTreeItem& item, int column) {
    // Column 0 is the item text and later columns shift by one, so column 3 reads String(2).
    return column == 0 ? item.Text() : item.String(column - 1);
}

QVariant CTreeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const auto& item = *static_cast<const CTreeItem*>(index.internalPointer());
    // Only DisplayRole goes through the display source; EditRole always gets the stored text.
    if (displayText && role == Qt::DisplayRole)
        return displayText(item, index.column());
    // QString is implicitly shared and fits in the variant: no allocation here.
    return PlainText(item, index.column());
}

QVariant CTreeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DecorationRole && !headerImages[static_cast<std::size_t>(section)].isNull())
        return headerImages[static_cast<std::size_t>(section)];
    return role == Qt::DisplayRole ? QVariant(titles[static_cast<std::size_t>(section)])
                                   : QVariant();
}

Qt::ItemFlags CTreeListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemNeverHasChildren tells the view it never needs to ask for child rows, because the tree's
    // nesting is drawn by the delegate.
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // With kFirstEditableColumn at 2, columns 0 and 1 never get the editable flag.
    if (index.column() >= kFirstEditableColumn)
        result |= Qt::ItemIsEditable;
    return result;
}

CTreeItem* CTreeListModel::ItemAt(int row) const {
    return row >= 0 && row < RowCount() ? rows[static_cast<std::size_t>(row)] : nullptr;
}

int CTreeListModel::RowOf(const CTreeItem* item) const {
    auto found = std::find(rows.begin(), rows.end(), item);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

std::unique_ptr<CTreeItem> CTreeListModel::MakeItem(TreeRowContent content,
                                                    CTreeItem* parent) const {
    return std::make_unique<CTreeItem>(std::move(content.text), std::move(content.strings),
                                       content.image, content.data, parent);
}

std::vector<CTreeItem*> CTreeListModel::AppendTopLevel(std::vector<TreeRowContent> contents) {
    std::vector<CTreeItem*> added;
    if (contents.empty())
        return added;
    added.reserve(contents.size());
    // New top-level rows go after every visible row, descendants of the last top-level item
    // included; with 5 rows and 3 contents, the notice covers rows 5 to 7.
    const int first = RowCount();
    beginInsertRows({}, first, first + static_cast<int>(contents.size()) - 1);
    topLevel.reserve(topLevel.size() + contents.size());
    rows.reserve(rows.size() + contents.size());
    for (TreeRowContent& content : contents) {
        topLevel.push_back(MakeItem(std::move(content), nullptr));
        added.push_back(topLevel.back().get());
        rows.push_back(added.back());
    }
    endInsertRows();
    return added;
}

CTreeItem* CTreeListModel::AddChild(CTreeItem& parent, TreeRowContent content) {
    // A collapsed parent, or one hidden under a collapsed ancestor (RowOf gives -1), only stores
    // the child and sends no notice.
    const int parentRow = parent.IsExpanded() ? RowOf(&parent) : -1;
    if (parentRow < 0)
        return parent.AddChild(MakeItem(std::move(content), &parent));
    // The child is the parent's last child, so its row follows the parent's whole visible run; a
    // parent at row 4 with 3 visible descendants puts it at row 8.
    const int row = parentRow + 1 + VisibleDescendantCount(parentRow);
    beginInsertRows({}, row, row);
    CTreeItem* child = parent.AddChild(MakeItem(std::move(content), &parent));
    rows.insert(rows.begin() + row, child);
    endInsertRows();
    return child;
}

void CTreeListModel::CollectVisible(const CTreeItem& item, std::vector<CTreeItem*>& out) const {
    // Depth-first preorder that descends only into expanded children, which is the order the rows
    // appear in.
    for (const auto& child : item.Children()) {
        out.push_back(child.get());
        if (child->IsExpanded())
            CollectVisible(*child, out);
    }
}

int CTreeListModel::ShowChildren(int row) {
    CTreeItem* item = ItemAt(row);
    if (!item)
        return 0;
    // An expanded row already shows its children; showing them again would double them.
    if (item->IsExpanded() && VisibleDescendantCount(row) > 0)
        return 0;
    // The item is marked expanded even when it has no children to show.
    item->SetExpanded(true);
    std::vector<CTreeItem*> shown;
    // For an item at row 2 with an expanded child A holding A1 and A2, and a child B, the rows
    // shown are A, A1, A2 and B, inserted at rows 3 to 6.
    CollectVisible(*item, shown);
    if (shown.empty())
        return 0;
    beginInsertRows({}, row + 1, row + static_cast<int>(shown.size()));
    rows.insert(rows.begin() + row + 1, shown.begin(), shown.end());
    endInsertRows();
    return static_cast<int>(shown.size());
}

int CTreeListModel::VisibleDescendantCount(int row) const {
    const CTreeItem* item = ItemAt(row);
    int count = 0;
    // Stops at the first row that is not a descendant, which relies on descendants following their
    // ancestor contiguously.
    for (int next = row + 1; next < RowCount() && ItemAt(next)->IsDescendantOf(item); ++next)
        ++count;
    return count;
}

int CTreeListModel::HideDescendants(int row) {
    const int count = VisibleDescendantCount(row);
    if (count == 0)
        return 0;
    // The item's expanded flags are left as they are, so a later ShowChildren brings back the
    // expanded grandchildren too.
    beginRemoveRows({}, row + 1, row + count);
    rows.erase(rows.begin() + row + 1, rows.begin() + row + 1 + count);
    endRemoveRows();
    return count;
}

void CTreeListModel::DeleteChildren(CTreeItem& item) {
    // The rows go first, so the views never hold rows whose items have been freed.
    const int row = RowOf(&item);
    if (row >= 0)
        HideDescendants(row);
    item.DeleteChildren();
}

void CTreeListModel::RemoveRow(int row) {
    CTreeItem* item = ItemAt(row);
    if (!item)
        return;
    // A row at 3 with 2 visible descendants removes rows 3 to 5.
    const int last = row + VisibleDescendantCount(row);
    std::vector<std::unique_ptr<CTreeItem>>& siblings =
        item->Parent() ? item->Parent()->children : topLevel;
    auto owned = std::find_if(siblings.begin(), siblings.end(),
                              [item](const auto& sibling) { return sibling.get() == item; });
    beginRemoveRows({}, row, last);
    rows.erase(rows.begin() + row, rows.begin() + last + 1);
    // Freed once the views have let go of the rows.
    std::unique_ptr<CTreeItem> removed = std::move(*owned);
    siblings.erase(owned);
    endRemoveRows();
}

void CTreeListModel::DeleteAll() {
    // A reset notice replaces the removal notices, so every view drops all of its indexes at once.
    beginResetModel();
    rows.clear();
    topLevel.clear();
    endResetModel();
}

std::vector<int> CTreeListModel::SortRows(const SiblingComparison& compareSiblings) {
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // sortRow holds each row's position before the sort; ties fall back to it.
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row]->sortRow = static_cast<int>(row);

    // Every ancestor of a visible row is visible, so sortRow is set along both chains.
    auto before = [&compareSiblings](const CTreeItem* a, const CTreeItem* b) {
        if (a == b)
            return false;
        // The deeper item climbs to the other's level; reaching the other item means it is an
        // ancestor and must come first.
        while (a->Level() > b->Level()) {
            a = a->Parent();
            if (a == b)
                return false; // b is an ancestor of the first item
        }
        while (b->Level() > a->Level()) {
            b = b->Parent();
            if (b == a)
                return true;
        }
        while (a->Parent() != b->Parent()) {
            a = a->Parent();
            b = b->Parent();
        }
        const int compared = compareSiblings(*a, *b);
        // Ties compare the climbed ancestors' sortRow, not the rows' own, so the subtrees of equal
        // siblings stay whole and keep their order instead of interleaving.
        return compared != 0 ? compared < 0 : a->sortRow < b->sortRow;
    };

    // A merge sort stays within bounds even should a derived comparison be inconsistent.
    std::stable_sort(order.begin(), order.end(), [this, &before](int left, int right) {
        return before(rows[static_cast<std::size_t>(left)], rows[static_cast<std::size_t>(right)]);
    });
    return ApplyOrder(order);
}

std::vector<int> CTreeListModel::SortRowsByRank(const std::vector<std::uint32_t>& rankOfRow,
                                                bool ascending) {
    // A counting sort: stable, and linear in the rows.
    const std::uint32_t ranks =
        rankOfRow.empty() ? 0 : *std::max_element(rankOfRow.begin(), rankOfRow.end()) + 1;
    auto slot = [&](std::size_t row) {
        // Descending order mirrors the slots; with 3 ranks, rank 0 lands in slot 2.
        return ascending ? rankOfRow[row] : ranks - 1 - rankOfRow[row];
    };
    std::vector<int> start(ranks + 1, 0);
    for (std::size_t row = 0; row < rankOfRow.size(); ++row)
        ++start[slot(row) + 1];
    // start[s] becomes the first output position for slot s; ranks {2,0,1,0} ascending give starts
    // {0,2,3,4} and the order rows 1, 3, 2, 0.
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<int> order(rankOfRow.size());
    for (std::size_t row = 0; row < rankOfRow.size(); ++row)
        order[static_cast<std::size_t>(start[slot(row)]++)] = static_cast<int>(row);
    return ApplyOrder(order);
}

std::vector<int> CTreeListModel::ApplyOrder(const std::vector<int>& order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<CTreeItem*> sorted(rows.size());
    std::vector<int> newRowOf(rows.size());
    for (std::size_t row = 0; row < order.size(); ++row) {
        sorted[row] = rows[static_cast<std::size_t>(order[row])];
        // order maps new row to old row, and newRowOf is its inverse, used to move the persistent
        // indexes.
        newRowOf[static_cast<std::size_t>(order[row])] = static_cast<int>(row);
    }
    rows.swap(sorted);

    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& old : persistent)
        moved.append(index(newRowOf[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return newRowOf;
}

void CTreeListModel::CellChanged(int row, int column) {
    const QModelIndex cell = index(row, column);
    // An out-of-range cell gives an invalid index and sends no signal.
    if (cell.isValid())
        emit dataChanged(cell, cell);
}

void CTreeListModel::InsertColumn(int column, const QString& title) {
    // Out-of-range positions are clamped, so column 10 of a 3-column model appends at column 3.
    column = std::clamp(column, 0, columnCount());
    beginInsertColumns({}, column, column);
    titles.insert(titles.begin() + column, title);
    // headerImages stays parallel to titles, one null icon per new column.
    headerImages.insert(headerImages.begin() + column, QIcon());
    endInsertColumns();
}

void CTreeListModel::DeleteAllColumns() {
    if (titles.empty())
        return;
    beginRemoveColumns({}, 0, columnCount() - 1);
    titles.clear();
    headerImages.clear();
    endRemoveColumns();
}

void CTreeListModel::SetHeaderImage(int column, const QIcon& image) {
    // A column outside the header is ignored.
    if (column < 0 || column >= columnCount())
        return;
    headerImages[static_cast<std::size_t>(column)] = image;
    emit headerDataChanged(Qt::Horizontal, column, column);
}
