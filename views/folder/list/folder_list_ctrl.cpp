/*
 * A tree-list control that shows FolderRow records without copying their texts. Each item stores
 * only an index into the caller's rows vector, plus its first text, and every displayed or
 * compared cell is read back from that row. FillFromRows borrows the vector and Clear drops it, so
 * the vector must stay unchanged while the list shows it. Filling orders rows by their precomputed
 * first-text rank, filters them, applies any header sort, inserts them in one batch and reselects
 * a remembered OID. Column setup loads the saved column list and adds an empty trailing column.
 */
#include "views/folder/list/folder_list_ctrl.h"

#include "controls/cell_text_compare.h"
#include "views/folder/columns/column_store.h"
#include "views/folder/list/folder_list_delegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <algorithm>
#include <numeric>

CVXFolderListCtrl::CVXFolderListCtrl(QWidget* parent)
    : CTreeList(parent), compareCollator(QLocale()) {
    // Case-sensitive collation lets texts that differ only in letter case compare unequal in
    // sorting and ranking.
    compareCollator.setCaseSensitivity(Qt::CaseSensitive);
    // The delegate has this list as its Qt parent, which deletes it with the list.
    setItemDelegate(new CFolderListDelegate(*this, this));
    // The cells are read from the rows: the items keep only their first text (for label
    // editing), so that filling a list of many rows copies no texts.
    Model().SetDisplayTextSource(
        [this](const CTreeItem& item, int column) { return ItemCellText(item, column); });
    setSelectionMode(ExtendedSelection);
}

CVXFolderListCtrl::~CVXFolderListCtrl() {
    // Hiding a shown list lays it out again, reading cells: not from rows that may be gone.
    Clear();
}

void CVXFolderListCtrl::PopulateColumns() {
    PopulateColumns(ColumnList::Folder);
}

void CVXFolderListCtrl::PopulatePipeColumns() {
    PopulateColumns(ColumnList::Pipe);
}

void CVXFolderListCtrl::PopulateColumns(ColumnList list) {
    Clear();
    DeleteAllColumns();
    const std::vector<ColumnDefinition> columns = CColumnStore(list).Load();
    columnRequest = BuildColumnRequest(columns);
    int column = 0;
    for (const ColumnDefinition& definition : columns) {
        InsertColumn(column++, QString::fromStdString(definition.displayName),
                     ColumnWidth(definition));
    }
    // With no columns there is no trailing column either, so the count is 0 rather than 1.
    if (columns.empty()) {
        columnCount = 0;
        return;
    }
    // The trailing column takes no cell: it keeps the last real column from stretching.
    InsertColumn(column, QString(), 0);
    // The count includes the trailing column: three definitions give 4.
    columnCount = column + 1;
}

QString CVXFolderListCtrl::HeaderText(int column) const {
    return Model().headerData(column, Qt::Horizontal).toString();
}

const QString& CVXFolderListCtrl::RowCellText(const FolderRow& row, int column) {
    static const QString empty;
    // Negative, trailing or out-of-range columns read as one shared static empty string, so
    // callers may keep the reference.
    if (column < 0 || column >= static_cast<int>(row.cells.size())) {
        return empty;
    }
    return row.cells[static_cast<std::size_t>(column)].text;
}

const QString& CVXFolderListCtrl::ItemCellText(const CTreeItem& item, int column) const {
    static const QString empty;
    // No rows, or an item index beyond them, reads as an empty cell.
    const FolderRow* row = RowOfItem(item);
    return row ? RowCellText(*row, column) : empty;
}

QString CVXFolderListCtrl::SubItemText(const CTreeItem& item, int column) const {
    return ItemCellText(item, column);
}

void CVXFolderListCtrl::Clear() {
    DeleteAllItems();
    rows = nullptr;
}

void CVXFolderListCtrl::FillFromRows(const std::vector<FolderRow>& allRows,
                                     const RowPredicate& passes) {
    Clear();
    // Item indices point into allRows, so it must not be resized or destroyed until the next Clear
    // or fill.
    rows = &allRows;
    std::vector<const FolderRow*> shown = InFirstTextOrder(allRows, passes);
    KeepHeaderSort(shown);
    InsertRows(shown);
}

std::vector<const FolderRow*>
CVXFolderListCtrl::InFirstTextOrder(const std::vector<FolderRow>& rows,
                                    const RowPredicate& passes) {
    // Ranks are trusted only when each row has its own place: rows from different replies,
    // or unranked ones, are ordered afresh.
    std::vector<const FolderRow*> ordered(rows.size(), nullptr);
    // Each rank must be in range and unique. At the first bad one, for example ranks 0, 1, 1,
    // ordered is rebuilt from OrderByFirstText over all rows. With n unique in-range ranks, all n
    // slots are filled.
    for (const FolderRow& row : rows) {
        if (row.firstTextRank >= rows.size() || ordered[row.firstTextRank]) {
            const std::vector<std::uint32_t> order = OrderByFirstText(rows);
            for (std::size_t i = 0; i < order.size(); ++i) {
                ordered[i] = &rows[order[i]];
            }
            break;
        }
        ordered[row.firstTextRank] = &row;
    }
    // erase_if keeps the first-text order of the rows that pass; an empty predicate keeps every
    // row.
    if (passes) {
        std::erase_if(ordered, [&passes](const FolderRow* row) { return !passes(*row); });
    }
    return ordered;
}

void CVXFolderListCtrl::KeepHeaderSort(std::vector<const FolderRow*>& shown) const {
    // A sort chosen from the header stands until the user chooses another, so a refill
    // shows the rows in the order the header's arrow names.
    const QHeaderView& bar = *header();
    const int column = bar.sortIndicatorSection();
    // Nothing is redone without an indicator, or when the indicator sits on the trailing column or
    // beyond it.
    if (!bar.isSortIndicatorShown() || column < 0 || column >= ColumnCount() - 1) {
        return;
    }
    const bool ascending = bar.sortIndicatorOrder() == Qt::AscendingOrder;
    // Ranked once per distinct text: a collator comparison per pair of rows costs seconds
    // on a folder of tens of thousands.
    std::vector<QStringView> texts;
    texts.reserve(shown.size());
    for (const FolderRow* row : shown) {
        texts.emplace_back(RowCellText(*row, column));
    }
    const std::vector<std::uint32_t> ranks = RankCellTexts(texts, compareCollator);
    std::vector<std::uint32_t> order(shown.size());
    std::iota(order.begin(), order.end(), 0u);
    // stable_sort keeps first-text order among equal ranks in both directions. With ranks [2, 0,
    // 2], ascending gives [1, 0, 2] and descending gives [0, 2, 1].
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return ascending ? ranks[a] < ranks[b] : ranks[a] > ranks[b];
    });
    std::vector<const FolderRow*> sorted(shown.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted[i] = shown[order[i]];
    }
    shown = std::move(sorted);
}

void CVXFolderListCtrl::InsertRows(const std::vector<const FolderRow*>& shown) {
    std::vector<TreeRowContent> contents(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const FolderRow& row = *shown[i];
        TreeRowContent& content = contents[i];
        // The item's data is the row's index, found by pointer difference; this is why every entry
        // of shown must point into *rows.
        content.data = static_cast<std::uint32_t>(&row - rows->data());
        // A row without cells has no icon (-1).
        content.image = row.cells.empty() ? -1 : row.cells.front().image;
        content.text = RowCellText(row, 0);
    }
    // Selection is restored only after the items exist, since it looks them up among the inserted
    // items.
    SelectRememberedRow(InsertItems(std::move(contents)));
}

void CVXFolderListCtrl::SelectRememberedRow(const std::vector<CTreeItem*>& items) {
    // -1 means nothing to reselect. A match clears it, so later refills keep the user's selection;
    // with no match it waits for a later fill.
    if (rememberedOid == -1) {
        return;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FolderRow* row = RowOfItem(*items[i]);
        if (row && row->oid == rememberedOid) {
            SelectRow(RowOf(items[i]));
            rememberedOid = -1;
            return;
        }
    }
}

const FolderRow* CVXFolderListCtrl::RowOfItem(const CTreeItem& item) const {
    if (!rows || item.Data() >= rows->size()) {
        return nullptr;
    }
    return &(*rows)[item.Data()];
}

const FolderRow* CVXFolderListCtrl::RowAtIndex(int row) const {
    const CTreeItem* item = ItemAt(row);
    return item ? RowOfItem(*item) : nullptr;
}

const FolderRow* CVXFolderListCtrl::RowAt(QPoint viewportPoint) const {
    const QModelIndex cell = indexAt(viewportPoint);
    return cell.isValid() ? RowAtIndex(cell.row()) : nullptr;
}

std::vector<const FolderRow*> CVXFolderListCtrl::SelectedRows() const {
    // selectedRows comes in selection order, so it is sorted to give the rows in display order.
    QModelIndexList selected = selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<const FolderRow*> result;
    result.reserve(static_cast<std::size_t>(selected.size()));
    for (const QModelIndex& index : selected) {
        if (const FolderRow* row = RowAtIndex(index.row())) {
            result.push_back(row);
        }
    }
    return result;
}

const FolderRow* CVXFolderListCtrl::MarkedRow() const {
    return RowAtIndex(CurrentRow());
}

void CVXFolderListCtrl::RemoveRow(const FolderRow& removed) {
    // Found by pointer identity, so only the row object itself matches, not an equal copy.
    for (int row = 0; row < RowCount(); ++row) {
        if (RowAtIndex(row) == &removed) {
            Model().RemoveRow(row);
            return;
        }
    }
}

bool CVXFolderListCtrl::IsLabelEditOpen() const {
    return state() == EditingState;
}

// Returns true when the key was sent to a focused editor inside this list as a press and release
// pair; returns false when no label edit is open or the focus lies elsewhere.
bool CVXFolderListCtrl::PassDeleteToLabelEdit() {
    if (!IsLabelEditOpen()) {
        return false;
    }
    QWidget* editor = QApplication::focusWidget();
    if (!editor || !isAncestorOf(editor)) {
        return false;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
    return true;
}

QString CVXFolderListCtrl::CellText(int row, int column) const {
    const FolderRow* folderRow = RowAtIndex(row);
    return folderRow ? RowCellText(*folderRow, column) : QString();
}

int CVXFolderListCtrl::OnCompareItems(const CTreeItem& first, const CTreeItem& second,
                                      int column) const {
    return CompareCellTexts(ItemCellText(first, column), ItemCellText(second, column),
                            compareCollator);
}

std::optional<std::vector<std::uint32_t>> CVXFolderListCtrl::SortRanks(int column) const {
    // Rows without a FolderRow keep a default, empty view, so the ranks still cover every
    // displayed row.
    std::vector<QStringView> texts(static_cast<std::size_t>(RowCount()));
    for (int row = 0; row < RowCount(); ++row) {
        const FolderRow* folderRow = RowAtIndex(row);
        if (folderRow) {
            texts[static_cast<std::size_t>(row)] = RowCellText(*folderRow, column);
        }
    }
    return RankCellTexts(texts, compareCollator);
}

CellColours CVXFolderListCtrl::CellColoursOf(int row, int column, bool selected) const {
    return GetCellColours(row, column, selected, hasFocus());
}

// Enter on the current row emits RowDoubleClicked and is not passed on; without a current row,
// CTreeList handles the key as usual.
void CVXFolderListCtrl::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && CurrentRow() >= 0) {
        emit RowDoubleClicked(CurrentRow());
        return;
    }
    CTreeList::keyPressEvent(event);
}
