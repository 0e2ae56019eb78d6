/*
 * Draws each cell of a CTreeList and opens its in-place editors, asking the list for colours,
 * texts, images, cell rectangles and editors instead of reading them from the model. The cell's
 * CTreeItem comes from the index's internal pointer, so every index must come from the list's
 * CTreeListModel. createEditor reads the text the list has placed in pendingEditText and records
 * the editor it gets back in openedEditor, so the list must prepare that text before Qt asks for
 * an editor.
 */
#include "controls/tree_list_delegate.h"

#include "controls/grid_edit_ctrl.h"
#include "controls/tree_list.h"

#include <QPainter>

CTreeListDelegate::CTreeListDelegate(CTreeList& owner, QObject* parent)
    : QStyledItemDelegate(parent), list(owner) {}

void CTreeListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const auto& item = *static_cast<const CTreeItem*>(index.internalPointer());
    const bool selected = option.state & QStyle::State_Selected;
    const CellColours colours =
        list.GetCellColours(index.row(), index.column(), selected, list.hasFocus());
    painter->fillRect(option.rect, colours.background);

    QRect textRect = option.rect;
    // Column 0 is laid out from the item's level; at level 2, for example, the indent is 32, so
    // the button box starts at left + 35, the 16 by 16 image at left + 48, and the text at left +
    // 66 before its 2-pixel padding.
    if (index.column() == 0) {
        const int indent = item.Level() * CTreeList::kLevelIndent;
        // Only a row with children gets a button; a leaf leaves that space blank.
        if (item.HasChildren())
            PaintExpandButton(painter, option.rect, indent, item.IsExpanded(), colours.text);
        const int image = item.Image();
        // An image index outside the image list, such as -1, draws no image.
        if (image >= 0 && image < list.ImageList().size()) {
            const QRect imageRect(option.rect.left() + indent + CTreeList::kLevelIndent,
                                  option.rect.center().y() - 8, 16, 16);
            list.ImageList()[image].paint(painter, imageRect);
        }
        textRect.setLeft(option.rect.left() + indent + CTreeList::kFirstColumnTextOffset);
    }
    painter->setPen(colours.text);
    painter->drawText(textRect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      list.SubItemText(item, index.column()));

    // The dotted frame marks the current cell only while the list itself has focus.
    if (list.hasFocus() && index.row() == list.CurrentRow() &&
        index.column() == list.CurrentColumn()) {
        painter->setPen(QPen(colours.text, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}

void CTreeListDelegate::PaintExpandButton(QPainter* painter, const QRect& cell, int indent,
                                          bool expanded, const QColor& colour) const {
    const QRect box(cell.left() + indent + 3, cell.center().y() - 4, 9, 9);
    painter->setPen(colour);
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    // The box is 9 pixels square, so offset 4 is its middle: the horizontal stroke alone draws a
    // minus, and a collapsed row adds the vertical stroke for a plus.
    const int middleY = box.top() + 4;
    const int middleX = box.left() + 4;
    painter->drawLine(box.left() + 2, middleY, box.right() - 2, middleY);
    if (!expanded)
        painter->drawLine(middleX, box.top() + 2, middleX, box.bottom() - 2);
}

QWidget* CTreeListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    // CreateCellEditor may return null, in which case Qt opens no editor.
    list.openedEditor = list.CreateCellEditor(index.row(), index.column(),
                                              list.CellRect(index.row(), index.column()),
                                              list.pendingEditText, parent);
    return list.openedEditor;
}

void CTreeListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const {
    // The list's CellRect is used instead of option.rect, so an editor in column 0 starts after
    // the indentation.
    QRect cell = list.CellRect(index.row(), index.column());
    // A text editor that has grown to fit its text keeps its width while the list scrolls.
    if (auto* edit = qobject_cast<CGridEditCtrl*>(editor))
        cell.setWidth(std::max(cell.width(), edit->width()));
    editor->setGeometry(cell);
}

bool CTreeListDelegate::eventFilter(QObject* object, QEvent* event) {
    // Calling QObject's filter instead of QStyledItemDelegate's skips the delegate's own handling
    // of Tab, Enter, Escape and focus loss in editors.
    return QObject::eventFilter(object, event);
}
