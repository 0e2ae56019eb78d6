#pragma once

#include <QString>
#include <pugixml.hpp>

// What the cells of an attribute row show, computed from the attribute XML they hold.
namespace attribute_cell {

inline constexpr const char* kEditTableText = "Edit Table...";

// The value text of a case cell: "Edit Table..." for a table; a Boolean as "True" or
// "False" (empty while unset); a Real or Integer as its substitution, or its prefix, value
// and postfix joined by spaces; a Date as day/month/year; any other type its `Data`.
QString DisplayText(pugi::xml_node attribute);
// The "Units" text of a row: `UnitsDisplay` of a Real value, empty for other types.
QString UnitsText(pugi::xml_node attribute);
// The text an edit of a Real, Integer or String cell starts with; empty while unset.
QString EditText(pugi::xml_node attribute);

} // namespace attribute_cell
