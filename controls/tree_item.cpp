#include "controls/tree_item.h"

CTreeItem::CTreeItem(QString text, QStringList strings, int image, std::uint32_t data,
                     CTreeItem* parent)
    : text(std::move(text)), strings(std::move(strings)), image(image),
      level(parent ? parent->level + 1 : 0), data(data), parent(parent) {}

const QString& CTreeItem::String(int index) const {
    static const QString empty;
    return index >= 0 && index < strings.size() ? strings[index] : empty;
}

void CTreeItem::SetString(int index, QString value) {
    if (index < 0)
        return;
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
