/*
 * Stores one row of a tree list: its texts, image, data and owned children. Its level is fixed at
 * construction as the parent's level plus one, so top-level rows have level 0.
 */
#include "controls/tree_item.h"

CTreeItem::CTreeItem(QString itemText, QStringList itemStrings, int itemImage,
                     std::uint32_t itemData, CTreeItem* parentItem)
    : text(std::move(itemText)), strings(std::move(itemStrings)), image(itemImage),
      level(parentItem ? parentItem->level + 1 : 0), data(itemData), parent(parentItem) {}

const QString& CTreeItem::String(int index) const {
    static const QString empty;
    return index >= 0 && index < strings.size() ? strings[index] : empty;
}

void CTreeItem::SetString(int index, QString value) {
    if (index < 0)
        return;
    // With two strings, SetString(4, v) appends three empty strings and sets the fifth. A negative
    // index is ignored.
    while (strings.size() <= index)
        strings.append(QString());
    strings[index] = std::move(value);
}

CTreeItem* CTreeItem::AddChild(std::unique_ptr<CTreeItem> child) {
    children.push_back(std::move(child));
    return children.back().get();
}

bool CTreeItem::IsDescendantOf(const CTreeItem* ancestor) const {
    for (const CTreeItem* item = parent; item; item = item->parent)
        if (item == ancestor)
            return true;
    return false;
}
