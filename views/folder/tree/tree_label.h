#pragma once

#include <QIcon>
#include <QString>

// What the folder and filter trees share about their labels and images.
namespace tree_label {

// The tree control's label order: without regard to letter case, ties broken by case so
// the order is total.
bool Less(const QString& mine, const QString& theirs);

// One icon per image pair (kind_icons indices): the selected image is the icon's Selected
// mode, so a view draws the right one without being told of selection changes.
const QIcon& Icon(int image, int selectedImage);

} // namespace tree_label
