#pragma once

#include "controls/tree_list.h"
#include "views/folder/columns/column_definition.h"
#include "views/folder/list/folder_row.h"

#include <QCollator>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The object list of the folder, filter and pipe views: a CTreeList used flat, one item
// per shown FolderRow. The rows belong to the view; the list keeps a pointer to the
// view's row array and each item's data is its row's index there, so an item reaches its
// row at once. The array must stay as it is while its rows are shown: the view fills the
// list again (or clears it) whenever it replaces them.
class CVXFolderListCtrl : public CTreeList {
    Q_OBJECT
public:
    using RowPredicate = std::function<bool(const FolderRow&)>;

    explicit CVXFolderListCtrl(QWidget* parent = nullptr);
    ~CVXFolderListCtrl() override;

    // Read the folder's or the pipe view's column list, insert the columns (and the final
    // zero-width one) and rebuild the column request. Items and earlier columns go first.
    void PopulateColumns();
    void PopulatePipeColumns();
    void PopulateColumns(ColumnList list);

    const std::string& ColumnRequest() const { return columnRequest; }
    // The configured columns plus the zero-width one; 0 when none is configured.
    int ColumnCount() const { return columnCount; }
    // The header text of a column; empty past the last.
    QString HeaderText(int column) const;
    // A row's cell text in a list column; empty where the row has no cell.
    static const QString& RowCellText(const FolderRow& row, int column);
    // The text of an item's cell, read from its row: the items keep no cell texts.
    const QString& ItemCellText(const CTreeItem& item, int column) const;
    QString SubItemText(const CTreeItem& item, int column) const override;

    // Shows the rows that pass `passes` (all rows when it is null), in ascending order of
    // their first cell text, or in the order of the header's sort while one is shown, in
    // one insertion. A row with the remembered OID is selected and the remembered OID
    // cleared.
    void FillFromRows(const std::vector<FolderRow>& rows, const RowPredicate& passes = {});
    // Removes every item and forgets the row array.
    void Clear();

    // The OID whose row is selected again when a fill shows it; -1 for none.
    void RememberOid(std::int32_t oid) { rememberedOid = oid; }
    std::int32_t RememberedOid() const { return rememberedOid; }

    // The row of an item, of a list row, of a point in the viewport; null where none.
    const FolderRow* RowOfItem(const CTreeItem& item) const;
    const FolderRow* RowAtIndex(int row) const;
    const FolderRow* RowAt(QPoint viewportPoint) const;
    // The selected rows in list order.
    std::vector<const FolderRow*> SelectedRows() const;
    // The row at the selection mark (the current row): the one clicked or double-clicked.
    const FolderRow* MarkedRow() const;
    // Takes the item of `row` out of the list; the other items keep order and selection.
    void RemoveRow(const FolderRow& row);

    bool IsLabelEditOpen() const;
    // While a label edit is open, passes it the Delete key and answers true.
    bool PassDeleteToLabelEdit();

    QString CellText(int row, int column) const override;
    int OnCompareItems(const CTreeItem& first, const CTreeItem& second, int column) const override;
    std::optional<std::vector<std::uint32_t>> SortRanks(int column) const override;
    // The colours a cell is painted in, by the list's focus.
    CellColours CellColoursOf(int row, int column, bool selected) const;

signals:
    // A row was double-clicked; it is the marked row.
    void RowDoubleClicked(int row);

protected:
    int GetColumnCount() const override { return columnCount; }
    bool OwnerTakesClicks() const override { return true; }
    void OnDoubleClick(int row, int) override { emit RowDoubleClicked(row); }
    // Enter opens the current row, as a double click does; the list edits no cells.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The rows that pass, in the order the list keeps: by their ranks where they have
    // them, else ordered here.
    static std::vector<const FolderRow*> InFirstTextOrder(const std::vector<FolderRow>& rows,
                                                          const RowPredicate& passes);
    void InsertRows(const std::vector<const FolderRow*>& shown);
    // Orders the rows by the column and direction the header's sort arrow shows, if any.
    void KeepHeaderSort(std::vector<const FolderRow*>& shown) const;
    void SelectRememberedRow(const std::vector<CTreeItem*>& items);

    const std::vector<FolderRow>* rows = nullptr;
    std::string columnRequest = "<Columns></Columns>";
    int columnCount = 0;
    std::int32_t rememberedOid = -1;
    QCollator compareCollator; // the user's locale, case-sensitive: header sorts
};
