/*
 * Orders labels for the trees and caches one icon per pair of kind_icons images.
 */
#include "views/folder/tree/tree_label.h"

#include "views/common/kind_icons.h"

#include <map>
#include <utility>

namespace tree_label {

bool Less(const QString& mine, const QString& theirs) {
    if (int order = mine.compare(theirs, Qt::CaseInsensitive); order != 0) {
        return order < 0;
    }
    // Example: "abc" and "ABC" are equal without case, so the case-sensitive compare decides, and
    // "ABC" sorts first.
    return mine.compare(theirs, Qt::CaseSensitive) < 0;
}

const QIcon& Icon(int image, int selectedImage) {
    // The cache lasts for the whole program; each pair's icon is built once, with 16 and 32 pixel
    // pixmaps for both modes.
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

} // namespace tree_label
