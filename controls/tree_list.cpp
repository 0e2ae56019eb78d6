/*
 * Tree list built on a QTreeView whose flat rows come from CTreeListModel; it expands, collapses
 * and sorts rows, and handles the mouse and keys itself. Virtual hooks such as OnClick,
 * OnExpandItem, OnCompareItems and the cell text and colour methods let a subclass change
 * behaviour. Editors open only through BeginEdit and report back through EndCellEdit, which writes
 * the string, closes the editor and calls OnUpdateItem. An optional fixed first-column overlay is
 * re-placed on resize and geometry changes.
 */
#include "controls/tree_list.h"

#include "controls/cell_text_compare.h"
#include "controls/fixed_column_view.h"
#include "controls/grid_cell_editor.h"
#include "controls/tree_list_delegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

CTreeList::CTreeList(QWidget* parent)
    : QTreeView(parent), rowModel(new CTreeListModel(this)),
      delegate(new CTreeListDelegate(*this, this)), collator(QLocale()) {
    // Sorting compares cell texts with this locale collator, case-sensitively.
    collator.setCaseSensitivity(Qt::CaseSensitive);
    setModel(rowModel);
    setItemDelegate(delegate);
    // The view draws no root decoration or indentation and does not expand rows itself. The model
    // shows children as rows of their own, and levels are drawn by kLevelIndent per level in the
    // first column.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerPixel);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CTreeList::OnHeaderClicked);
}

CTreeList::~CTreeList() {
    // Destroying the window takes the focus from an open editor, which must not report
    // to a list that is half gone.
    for (QWidget* child : findChildren<QWidget*>())
        if (auto* editor = dynamic_cast<CGridCellEditor*>(child))
            editor->Abandon();
}

void CTreeList::InsertColumn(int column, const QString& title, int width) {
    column = std::clamp(column, 0, rowModel->columnCount());
    rowModel->InsertColumn(column, title);
    setColumnWidth(column, width);
}

void CTreeList::DeleteAllColumns() {
    rowModel->DeleteAllColumns();
}

CTreeItem* CTreeList::InsertItem(const QString& text, const QStringList& strings, int image,
                                 std::uint32_t itemData) {
    std::vector<TreeRowContent> content;
    content.push_back({text, strings, image, itemData});
    return InsertItems(std::move(content)).front();
}

std::vector<CTreeItem*> CTreeList::InsertItems(std::vector<TreeRowContent> contents) {
    return rowModel->AppendTopLevel(std::move(contents));
}

CTreeItem* CTreeList::InsertChild(CTreeItem& parent, const QString& text,
                                  const QStringList& strings, int image, std::uint32_t itemData) {
    return rowModel->AddChild(parent, {text, strings, image, itemData});
}

void CTreeList::Expand(int row, bool notify) {
    CTreeItem* item = ItemAt(row);
    // An unknown row or an already expanded item does nothing. OnExpandItem runs before the model
    // shows the children.
    if (!item || item->IsExpanded())
        return;
    if (notify)
        OnExpandItem(*item);
    // OnExpandItem may have rebuilt rows; the item keeps its place.
    rowModel->ShowChildren(RowOf(item));
    viewport()->update();
}

void CTreeList::Collapse(int row) {
    CTreeItem* item = ItemAt(row);
    if (!item)
        return;
    // Descendants are hidden before the flag is cleared and OnCollapseItem runs; this also happens
    // for an item that is already collapsed.
    rowModel->HideDescendants(row);
    item->SetExpanded(false);
    OnCollapseItem(*item);
    viewport()->update();
}

void CTreeList::ToggleRow(int row) {
    const CTreeItem* item = ItemAt(row);
    if (!item)
        return;
    if (item->IsExpanded())
        Collapse(row);
    else
        Expand(row, true);
}

void CTreeList::DeleteAllItems() {
    rowModel->DeleteAll();
}

void CTreeList::DeleteChildren(CTreeItem& item) {
    rowModel->DeleteChildren(item);
}

int CTreeList::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

int CTreeList::CurrentColumn() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void CTreeList::SetCurrentCell(int row, int column) {
    // A negative column falls back to 0; when the model gives no valid index, the current cell is
    // cleared instead.
    const QModelIndex cell = rowModel->index(row, std::max(column, 0));
    if (!cell.isValid()) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    // The whole row is selected, replacing any earlier selection.
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    scrollTo(cell);
    viewport()->update();
}

void CTreeList::SelectRow(int row) {
    SetCurrentCell(row, std::max(CurrentColumn(), 0));
}

void CTreeList::SortItems(int column) {
    // Negative columns and the last column are not sorted; with four columns, only columns 0 to 2
    // sort.
    if (column < 0 || column >= GetColumnCount() - 1)
        return;
    // The direction flips on every call, whichever column is sorted.
    sortAscending = !sortAscending;
    // The item is remembered rather than its row, so the selection follows it to its new row after
    // the sort.
    const CTreeItem* selected = ItemAt(CurrentRow());
    const int currentColumn = CurrentColumn();
    const bool ascending = sortAscending;
    // Ranks from SortRanks take precedence. Otherwise OnCompareItems orders pairs, with its result
    // negated for descending order.
    if (const std::optional<std::vector<std::uint32_t>> ranks = SortRanks(column)) {
        rowModel->SortRowsByRank(*ranks, ascending);
    } else {
        rowModel->SortRows([this, column, ascending](const CTreeItem& a, const CTreeItem& b) {
            const int order = OnCompareItems(a, b, column);
            return ascending ? order : -order;
        });
    }
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (selected)
        SetCurrentCell(RowOf(selected), currentColumn);
}

void CTreeList::OnHeaderClicked(int column) {
    SortItems(column);
}

void CTreeList::SetImageList(QList<QIcon> list) {
    images = std::move(list);
    viewport()->update();
}

void CTreeList::SetFixedColumnScrolling(bool fixed) {
    if (fixed == FixedColumnScrolling())
        return;
    if (fixed) {
        fixedColumn = new CFixedColumnView(*this);
    } else {
        delete fixedColumn;
        fixedColumn = nullptr;
    }
}

QTreeView* CTreeList::FixedColumnView() const {
    return fixedColumn;
}

QRect CTreeList::CellRect(int row, int column) const {
    const QModelIndex cell = rowModel->index(row, column);
    QRect rect = visualRect(cell);
    // Column 0's rect starts where its text does. At level 2 its left edge moves right by 2 *
    // kLevelIndent + kFirstColumnTextOffset.
    if (column == 0 && cell.isValid())
        rect.setLeft(rect.left() + ItemAt(row)->Level() * kLevelIndent + kFirstColumnTextOffset);
    return rect;
}

bool CTreeList::BeginEdit(int row, int column) {
    const CTreeItem* item = ItemAt(row);
    // Missing rows, columns before kFirstEditableColumn and columns past the last cannot be
    // edited.
    if (!item || column < CTreeListModel::kFirstEditableColumn || column >= GetColumnCount())
        return false;
    // Taking the focus triggers the open editor's focus-out, which commits it before another
    // opens.
    if (state() == EditingState)
        setFocus(Qt::OtherFocusReason); // one editor at a time: the open one commits
    const QModelIndex cell = rowModel->index(row, column);
    scrollTo(cell);
    // pendingEditText holds the cell's edit text only around the edit call. openedEditor is reset
    // to null so that the return value shows whether an editor was made during that call.
    pendingEditText = EditCellText(*item, column);
    openedEditor = nullptr;
    QTreeView::edit(cell, AllEditTriggers, nullptr);
    pendingEditText.clear();
    return openedEditor != nullptr;
}

bool CTreeList::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Editors open only through BeginEdit, which prepares the cell text.
    if (trigger != AllEditTriggers)
        return false;
    return QTreeView::edit(index, trigger, event);
}

void CTreeList::EndCellEdit(QWidget* editor, int row, int column,
                            const std::optional<QString>& newText) {
    // With no value (cancelled, or row gone), nothing is written and OnUpdateItem is not called,
    // but the editor still closes.
    CTreeItem* item = newText ? ItemAt(row) : nullptr;
    if (item) {
        // Editable column c maps to string index c - kFirstEditableColumn, the same mapping
        // EditCellText reads.
        item->SetString(column - CTreeListModel::kFirstEditableColumn, *newText);
        rowModel->CellChanged(row, column);
    }
    if (editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (item)
        OnUpdateItem(*item, *newText);
}

QWidget* CTreeList::CreateCellEditor(int, int, const QRect&, const QString&, QWidget*) {
    return nullptr;
}

QString CTreeList::SubItemText(const CTreeItem& item, int column) const {
    return CTreeListModel::PlainText(item, column);
}

QString CTreeList::CellText(int, int) const {
    return {};
}

CellColours CTreeList::GetCellColours(int, int, bool selected, bool focused) const {
    const QPalette& colours = palette();
    // Highlight colours are used only when a cell is both selected and focused; a selected cell
    // without focus gets the button colour.
    if (selected && focused)
        return {colours.color(QPalette::HighlightedText), colours.color(QPalette::Highlight)};
    if (selected)
        return {colours.color(QPalette::WindowText), colours.color(QPalette::Button)};
    return {colours.color(QPalette::WindowText), colours.color(QPalette::Base)};
}

int CTreeList::GetColumnCount() const {
    return rowModel->columnCount();
}

int CTreeList::OnCompareItems(const CTreeItem& first, const CTreeItem& second, int column) const {
    // By default, the two items' plain cell texts are compared with the locale collator.
    return CompareCellTexts(SubItemText(first, column), SubItemText(second, column), collator);
}

std::optional<std::vector<std::uint32_t>> CTreeList::SortRanks(int) const {
    return std::nullopt;
}

QString CTreeList::EditCellText(const CTreeItem& item, int column) const {
    return item.String(column - CTreeListModel::kFirstEditableColumn);
}

void CTreeList::PressCell(const QModelIndex& cell, int xInCell, QMouseEvent* event) {
    if (!cell.isValid())
        return;
    const int row = cell.row();
    const int column = cell.column();
    if (event->button() == Qt::RightButton) {
        SetCurrentCell(row, column);
        OnRightClick(row, column, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    SetCurrentCell(row, column);
    if (!OwnerTakesClicks() && column == 0) {
        // The expand button sits in the level's indent slot. At level 1 it spans x from
        // kLevelIndent to 2 * kLevelIndent, both ends excluded, and a press there toggles the row
        // before OnClick.
        const int buttonLeft = ItemAt(row)->Level() * kLevelIndent;
        if (xInCell > buttonLeft && xInCell < buttonLeft + kLevelIndent)
            ToggleRow(row);
    }
    OnClick(row, column);
}

void CTreeList::DoubleClickCell(const QModelIndex& cell) {
    if (cell.isValid())
        OnDoubleClick(cell.row(), cell.column());
}

void CTreeList::mousePressEvent(QMouseEvent* event) {
    // When the owner takes clicks, the view's own press handling runs, and only OnClick or
    // OnRightClick report the press; rows are not toggled.
    if (OwnerTakesClicks()) {
        QTreeView::mousePressEvent(event);
        const QModelIndex cell = indexAt(event->position().toPoint());
        if (cell.isValid() && event->button() == Qt::LeftButton)
            OnClick(cell.row(), cell.column());
        else if (cell.isValid() && event->button() == Qt::RightButton)
            OnRightClick(cell.row(), cell.column(), event->globalPosition().toPoint());
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const QModelIndex cell = indexAt(pos);
    // The x passed on is relative to the cell's left edge, for the expand-button test.
    PressCell(cell, pos.x() - visualRect(cell).left(), event);
}

void CTreeList::mouseDoubleClickEvent(QMouseEvent* event) {
    DoubleClickCell(indexAt(event->position().toPoint()));
}

void CTreeList::keyPressEvent(QKeyEvent* event) {
    const int row = CurrentRow();
    const int column = CurrentColumn();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Enter and F2 try to open an editor on the current cell; BeginEdit refuses cells it
        // cannot edit.
        BeginEdit(row, column);
        break;
    case Qt::Key_Left:
        if (column > 0)
            SetCurrentCell(row, column - 1);
        break;
    case Qt::Key_Right: {
        // Right stops at the second-to-last column, the same limit SortItems uses. With no current
        // cell, it moves to row 0, column 0.
        const int lastRealColumn = GetColumnCount() - 2;
        SetCurrentCell(std::max(row, 0), column < lastRealColumn ? column + 1 : column);
        break;
    }
    case Qt::Key_Up:
        // Up and Down clamp to the first and last rows; with no current row (-1), both land on row
        // 0.
        SetCurrentCell(std::clamp(row - 1, 0, RowCount() - 1), column);
        break;
    case Qt::Key_Down:
        SetCurrentCell(std::clamp(row + 1, 0, RowCount() - 1), column);
        break;
    default:
        QTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CTreeList::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // The overlay is re-placed after each resize and geometry change, so it keeps covering column
    // 0.
    if (fixedColumn)
        fixedColumn->UpdatePlacement();
}

void CTreeList::updateGeometries() {
    QTreeView::updateGeometries();
    if (fixedColumn)
        fixedColumn->UpdatePlacement();
}

void CTreeList::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTreeView::scrollTo(index, hint);
    if (!fixedColumn || !index.isValid() || index.column() == 0)
        return;
    // A cell that went under the fixed first column comes out to its right.
    const int hidden = columnWidth(0) - visualRect(index).left();
    // With column 0 at 120 pixels wide and the cell's left edge at 80, hidden is 40. The view
    // scrolls back 40 pixels, so the cell then starts at 120.
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

void CTreeList::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    // The view repaints on each focus change, because cell colours depend on focus.
    viewport()->update();
}

void CTreeList::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}
