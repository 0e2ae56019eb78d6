#pragma once

#include <QIcon>
#include <QList>
#include <string_view>

// The row images of the attribute list, by index: 0 any other data type (Binary), 1 object,
// 2 table, 3 string, 4 integer, 5 real, 6 boolean, 7 date, 8 enumeration, 9 association;
// 11 to 19 the same kinds deprecated (10 is unused and blank). Deprecated images are the
// normal ones greyed and struck through.
namespace attribute_row_icons {
inline constexpr int kOther = 0;
inline constexpr int kObject = 1;
inline constexpr int kTable = 2;
inline constexpr int kString = 3;
inline constexpr int kInteger = 4;
inline constexpr int kReal = 5;
inline constexpr int kBoolean = 6;
inline constexpr int kDate = 7;
inline constexpr int kEnum = 8;
inline constexpr int kAssociation = 9;
inline constexpr int kDeprecatedOffset = 10;
inline constexpr int kCount = 20;

// The images in index order, drawn once per process.
const QList<QIcon>& All();

// The image of a row from its data type, object kind ("Table", "Association", "Object" or
// empty) and whether the attribute is deprecated.
int ImageFor(std::string_view dataType, std::string_view objectKind, bool deprecated);

// The header image of the governing case's column.
const QIcon& GoverningCase();
} // namespace attribute_row_icons
