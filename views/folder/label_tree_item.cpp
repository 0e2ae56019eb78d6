#include "views/folder/label_tree_item.h"

#include "views/common/kind_icons.h"

#include <QIcon>
#include <map>
#include <utility>

namespace {

// One icon per image pair: the selected image is the icon's Selected mode, so the view
// draws the right one without being told of selection changes.
const QIcon& IconOf(int image, int selectedImage) {
    static std::map<std::pair<int, int>, QIcon> icons;
    auto [found, inserted] = icons.try_emplace({image, selectedImage});
    if (inserted) {
        for (int size : {16, 32}) {
            found->second.addPixmap(kind_icons::At(image).pixmap(size, size), QIcon::Normal);
            found->second.addPixmap(kind_icons::At(selectedImage).pixmap(size, size),
                                    QIcon::Selected);
        }
    }
    return found->second;
}

} // namespace

LabelTreeItem::LabelTreeItem(const QString& label, int image, int selectedImage) {
    setText(0, label);
    setData(0, kImageRole, image);
    setData(0, kSelectedImageRole, selectedImage);
    setIcon(0, IconOf(image, selectedImage));
}

bool LabelTreeItem::operator<(const QTreeWidgetItem& other) const {
    const QString mine = text(0);
    const QString theirs = other.text(0);
    if (int order = mine.compare(theirs, Qt::CaseInsensitive); order != 0) {
        return order < 0;
    }
    return mine.compare(theirs, Qt::CaseSensitive) < 0;
}

void LabelTreeItem::SortChildren(QTreeWidgetItem* parent) {
    if (parent) {
        parent->sortChildren(0, Qt::AscendingOrder);
    }
}
