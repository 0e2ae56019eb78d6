#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// Reading the `Attribute` element that a case cell of the attribute list holds. An element
// row of a vector (`Multiplicity` "x") keeps its value on the one element inside `Vector`.
namespace attribute_cell {

inline constexpr const char* kElementRow = "x";
inline constexpr const char* kVector = "n";

// Loads a cell's XML; the `Attribute` element, or an empty node when the cell is empty or
// holds anything else.
pugi::xml_node Load(std::string_view cellXml, pugi::xml_document& document);
pugi::xml_node Load(const QString& cellXml, pugi::xml_document& document);

// The element that holds the value: the attribute itself, or the vector element of an "x" row.
pugi::xml_node ValueElement(pugi::xml_node attribute);

std::string_view Text(pugi::xml_node element, const char* name);
bool IsElementRow(pugi::xml_node attribute);
bool IsValueVector(pugi::xml_node attribute);

// The class view an update of the element names: `View`, or `ParentView` for an element
// row; empty when the element names none.
std::string ClassView(pugi::xml_node attribute);

// The OID of the object an object attribute holds (on an object vector's element row it
// sits on the element inside); 0 when it holds none.
std::int32_t HeldObject(pugi::xml_node attribute);

// "True", "Yes", "On", "1" or "-1" and their opposites, in any letter case.
std::optional<bool> ReadBoolean(std::string_view text);

// Drops the copy of a single value that the server adds as a child named after the data
// type (`<String Data="..."/>`): the server would read it before the edited `Data`.
void DropValueCopies(pugi::xml_node attribute);

// The same attribute with no value, for a case that has none yet: the cell of another case
// with `Data`, `IsSet`, `Prefix`, `Postfix` and `Substitution` emptied.
std::string EmptiedCopy(std::string_view cellXml);

// Whether two versions of a cell hold the same value as the server reads it: a write of
// `after` over `before` would change nothing.
bool SameValue(std::string_view before, std::string_view after);

} // namespace attribute_cell
