/*
 * Turns a cell's attribute element into the text the cell shows, the units column, and the text an
 * edit starts with. DisplayText chooses by DataType and reads the value from ValueElement, so an
 * element row of a vector shows its one element.
 */
#include "views/attributes/attribute_cell_display.h"

#include "controls/grid_date_ctrl.h"
#include "views/attributes/attribute_cell_xml.h"

#include <cstdlib>
#include <string>

namespace attribute_cell {
namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsUnset(pugi::xml_node value) {
    // Only an explicit IsSet of "0" marks a value unset; a missing IsSet does not.
    return Text(value, "IsSet") == "0";
}

// The substitution, or the prefix, number and postfix joined by single spaces.
QString DescribedNumber(pugi::xml_node value) {
    if (!Text(value, "Substitution").empty())
        return Q(Text(value, "Substitution"));
    QString text;
    for (const char* part : {"Prefix", "Data", "Postfix"}) {
        // Empty parts are skipped, so no spaces are doubled: Prefix "~", Data "12.5" and no
        // Postfix give "~ 12.5".
        if (Text(value, part).empty())
            continue;
        if (!text.isEmpty())
            text += u' ';
        text += Q(Text(value, part));
    }
    return text;
}

QString DateText(std::string_view data) {
    // Checked first because strtod on an empty string leaves end at the terminator, which would
    // read as day 0.
    if (data.empty())
        return {};
    const std::string number(data);
    char* end = nullptr;
    const double day = std::strtod(number.c_str(), &end);
    // Any text left after the number, as in "2026-01-02", makes the cell show the stored text
    // rather than a date.
    if (*end)
        return Q(data);
    return CGridDateCtrl::FormatCellDate(CGridDateCtrl::FromOleDate(day));
}

} // namespace

QString DisplayText(pugi::xml_node attribute) {
    if (!attribute)
        return {};
    const std::string_view type = Text(attribute, "DataType");
    // A table is tested before anything else, so its cell never shows its data.
    if (type == "Object" && attribute.attribute("Table"))
        return QString::fromLatin1(kEditTableText);
    // An element row of an object vector holds the vector's element, named inside.
    if (type == "Object" && !attribute.attribute("Data"))
        return Q(Text(attribute.find_child(
                          [](pugi::xml_node node) { return node.type() == pugi::node_element; }),
                      "Data"));
    const pugi::xml_node value = ValueElement(attribute);
    const std::string_view data = Text(value, "Data");
    if (type == "Boolean") {
        // An unset Boolean is neither true nor false.
        if (data.empty() || IsUnset(value))
            return {};
        const std::optional<bool> flag = ReadBoolean(data);
        // A word that ReadBoolean does not know is shown as stored.
        return flag ? QString::fromLatin1(*flag ? "True" : "False") : Q(data);
    }
    if (type == "Real" || type == "Integer")
        return DescribedNumber(value);
    if (type == "Date")
        return DateText(data);
    return Q(data);
}

QString UnitsText(pugi::xml_node attribute) {
    if (Text(attribute, "DataType") != "Real")
        return {};
    return Q(Text(ValueElement(attribute), "UnitsDisplay"));
}

QString EditText(pugi::xml_node attribute) {
    const pugi::xml_node value = ValueElement(attribute);
    // The display treats only "0" as unset, but an edit starts empty unless IsSet is exactly "1".
    if (Text(value, "IsSet") != "1")
        return {};
    const std::string_view type = Text(attribute, "DataType");
    if (type == "Real" || type == "Integer")
        return DescribedNumber(value);
    return Q(Text(value, "Data"));
}

} // namespace attribute_cell
