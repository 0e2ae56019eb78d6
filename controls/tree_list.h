#pragma once

#include "controls/tree_item.h"
#include "controls/tree_list_model.h"

#include <QCollator>
#include <QIcon>
#include <QList>
#include <QTreeView>
#include <optional>
#include <vector>

class CFixedColumnView;
class CTreeListDelegate;

// The text and background colour of one cell.
struct CellColours {
    QColor text;
    QColor background;
};

// A report list whose first column is a tree: each row has a level, an expand button
// 16 pixels per level in, and children that appear below it while it is expanded. The
// rows are CTreeItem records in a CTreeListModel; derived lists fill children lazily,
// draw and edit cells through the virtual operations below.
class CTreeList : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kLevelIndent = 16;           // pixels per level, and the button width
    static constexpr int kFirstColumnTextOffset = 34; // text start of column 0 after the indent
    static constexpr int kEditorControlId = 4659;

    explicit CTreeList(QWidget* parent = nullptr);
    ~CTreeList() override;

    CTreeListModel& Model() const { return *rowModel; }

    // Columns.
    void InsertColumn(int column, const QString& title, int width);
    void DeleteAllColumns();

    // Rows.
    CTreeItem* InsertItem(const QString& text, const QStringList& strings = {}, int image = 0,
                          std::uint32_t data = 0);
    // Many top-level rows at once: the view hears of them in one notice.
    std::vector<CTreeItem*> InsertItems(std::vector<TreeRowContent> contents);
    CTreeItem* InsertChild(CTreeItem& parent, const QString& text, const QStringList& strings = {},
                           int image = 0, std::uint32_t data = 0);
    void Expand(int row, bool notify = true);
    void Collapse(int row);
    void DeleteAllItems();
    void DeleteChildren(CTreeItem& item);

    int RowCount() const { return rowModel->RowCount(); }
    CTreeItem* ItemAt(int row) const { return rowModel->ItemAt(row); }
    int RowOf(const CTreeItem* item) const { return rowModel->RowOf(item); }

    // The current cell; -1 and -1 when there is none.
    int CurrentRow() const;
    int CurrentColumn() const;
    void SetCurrentCell(int row, int column);
    // Selects the row and scrolls it into view.
    void SelectRow(int row);

    // Sorts by `column`, in the direction opposite to the previous sort, and selects the
    // previously selected item again. The final zero-width column does not sort.
    void SortItems(int column);
    bool SortAscending() const { return sortAscending; }

    void SetImageList(QList<QIcon> images);
    const QList<QIcon>& ImageList() const { return images; }

    // Keeps the first column in place while the other columns scroll sideways.
    void SetFixedColumnScrolling(bool fixed);
    bool FixedColumnScrolling() const { return fixedColumn != nullptr; }
    // The overlay that shows the first column while it is fixed; null otherwise.
    QTreeView* FixedColumnView() const;

    // Where an editor of the cell goes: column 0 starts after the indentation.
    QRect CellRect(int row, int column) const;
    // Opens the editor of a cell; only columns from the third on are editable.
    bool BeginEdit(int row, int column);
    // Called once by an in-place editor when it closes: stores a committed text in the
    // item's strings at column - 2, redraws, and passes it to OnUpdateItem.
    void EndCellEdit(QWidget* editor, int row, int column, const std::optional<QString>& newText);

protected:
    virtual void OnExpandItem(CTreeItem&) {}
    virtual void OnCollapseItem(CTreeItem&) {}
    virtual void OnUpdateItem(CTreeItem&, const QString&) {}
    // Creates the in-place editor of a cell as a child of `parent`; null opens none.
    virtual QWidget* CreateCellEditor(int row, int column, const QRect& rect, const QString& text,
                                      QWidget* parent);
    // The text a cell is drawn with.
    virtual QString SubItemText(const CTreeItem& item, int column) const;
    // The text of a cell for other uses than drawing (copying, searching).
    virtual QString CellText(int row, int column) const;
    virtual CellColours GetCellColours(int row, int column, bool selected, bool focused) const;
    // The number of columns, the final zero-width one included.
    virtual int GetColumnCount() const;
    // Orders two sibling rows by a column (negative, 0, positive), ascending; must be a
    // consistent order (the same answer whichever row comes first).
    virtual int OnCompareItems(const CTreeItem& first, const CTreeItem& second, int column) const;
    // For a flat list: a dense rank (from 0) per visible row that orders the rows by `column`
    // as OnCompareItems does, so that a sort of many rows compares each text few times;
    // nothing to sort by OnCompareItems.
    virtual std::optional<std::vector<std::uint32_t>> SortRanks(int column) const;
    // The text an edit of the cell starts from.
    virtual QString EditCellText(const CTreeItem& item, int column) const;
    // A list inside a folder or filter view lets the list handle clicks as a plain list.
    virtual bool OwnerTakesClicks() const { return false; }
    virtual void OnClick(int, int) {}
    virtual void OnDoubleClick(int, int) {}
    virtual void OnRightClick(int, int, const QPoint&) {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class CTreeListDelegate;
    friend class CFixedColumnView;

    // A press at `xInCell` pixels from the left of the cell's column.
    void PressCell(const QModelIndex& cell, int xInCell, QMouseEvent* event);
    void DoubleClickCell(const QModelIndex& cell);
    void ToggleRow(int row);
    void OnHeaderClicked(int column);

    CTreeListModel* rowModel;
    CTreeListDelegate* delegate;
    CFixedColumnView* fixedColumn = nullptr;
    QList<QIcon> images;
    bool sortAscending = false;      // the first sort reverses it to ascending
    QString pendingEditText;         // the prepared text of the edit being opened
    QWidget* openedEditor = nullptr; // what CreateCellEditor gave for that edit
    mutable QCollator collator;
};
