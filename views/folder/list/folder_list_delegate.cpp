/*
 * Paints each cell of the object list from the list itself. The list gives the colours for the
 * cell's row, column and selection. The item gives only the first cell's image index. The text is
 * read through the list from the item's row, so the model holds no cell texts. The background
 * fills the whole cell before the image and the text go on it.
 */
#include "views/folder/list/folder_list_delegate.h"

#include "controls/tree_item.h"
#include "controls/tree_list_model.h"
#include "views/folder/list/folder_list_ctrl.h"

#include <QPainter>

CFolderListDelegate::CFolderListDelegate(const CVXFolderListCtrl& owner, QObject* parent)
    : QStyledItemDelegate(parent), list(owner) {}

void CFolderListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // The index's internal pointer is taken as the CTreeItem of its row.
    const auto& item = *static_cast<const CTreeItem*>(index.internalPointer());
    const bool selected = option.state & QStyle::State_Selected;
    const CellColours colours = list.CellColoursOf(index.row(), index.column(), selected);
    painter->fillRect(option.rect, colours.background);

    QRect textRect = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    // Only the first cell carries an image.
    const int image = index.column() == 0 ? item.Image() : -1;
    // An image index outside the list's image list draws no image and leaves the text at the
    // margin.
    if (image >= 0 && image < list.ImageList().size()) {
        // The image sits at the cell's left edge, centred vertically: for a cell from y 100 to 119
        // the centre is 109, so the 16-pixel image spans 101 to 116.
        const QRect imageRect(option.rect.left(), option.rect.center().y() - kImageSize / 2,
                              kImageSize, kImageSize);
        list.ImageList()[image].paint(painter, imageRect);
        // The text then starts one margin past the image's right edge.
        textRect.setLeft(imageRect.right() + 1 + kTextMargin);
    }
    painter->setPen(colours.text);
    const QString& text = list.ItemCellText(item, index.column());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
}
