/*
 * Reads and compares the Attribute element a cell holds. Load parses it into a document the caller
 * owns, and ValueElement finds where the value sits. The value helpers build emptied copies and
 * decide whether an edit changes anything. Nodes returned by Load point into the document passed
 * to it, so that document must outlive them; EmptiedCopy and SameValue load their own documents
 * and return only a string or a verdict.
 */
#include "views/attributes/attribute_cell_xml.h"

#include "platform/text.h"
#include "platform/xml.h"

#include <cmath>
#include <cstdlib>

namespace attribute_cell {

pugi::xml_node Load(std::string_view cellXml, pugi::xml_document& document) {
    if (cellXml.empty() || !platform::LoadXml(cellXml, document))
        return {};
    pugi::xml_node attribute = document.document_element();
    // Any other root element gives an empty node, so callers test the result before using it.
    return platform::BaseName(attribute) == "Attribute" ? attribute : pugi::xml_node();
}

pugi::xml_node Load(const QString& cellXml, pugi::xml_document& document) {
    if (cellXml.isEmpty())
        return {};
    // toStdString converts to UTF-8 before parsing.
    return Load(cellXml.toStdString(), document);
}

std::string_view Text(pugi::xml_node element, const char* name) {
    // pugixml gives an empty string for a missing attribute, so a missing attribute and an empty
    // one read alike.
    return element.attribute(name).as_string();
}

bool IsElementRow(pugi::xml_node attribute) {
    return Text(attribute, "Multiplicity") == kElementRow;
}

bool IsValueVector(pugi::xml_node attribute) {
    return Text(attribute, "Multiplicity") == kVector && Text(attribute, "DataType") != "Object";
}

pugi::xml_node ValueElement(pugi::xml_node attribute) {
    if (IsElementRow(attribute)) {
        // The first element child of Vector; with no Vector, or an empty one, the attribute itself
        // is returned.
        pugi::xml_node element = attribute.child("Vector").find_child(
            [](pugi::xml_node node) { return node.type() == pugi::node_element; });
        if (element)
            return element;
    }
    return attribute;
}

std::string ClassView(pugi::xml_node attribute) {
    return std::string(Text(attribute, IsElementRow(attribute) ? "ParentView" : "View"));
}

std::int32_t HeldObject(pugi::xml_node attribute) {
    // An OID on the attribute itself takes precedence; otherwise only the first child that carries
    // one is used.
    if (pugi::xml_attribute oid = attribute.attribute("OID"))
        return oid.as_int();
    // An element row of an object vector holds the vector's element.
    for (pugi::xml_node element : attribute.children())
        if (pugi::xml_attribute oid = element.attribute("OID"))
            return oid.as_int();
    return 0;
}

std::optional<bool> ReadBoolean(std::string_view text) {
    static constexpr struct {
        const char* word;
        bool value;
    } kWords[] = {{"true", true}, {"false", false}, {"yes", true}, {"no", false}, {"on", true},
                  {"off", false}, {"1", true},      {"0", false},  {"-1", true}};
    // Words are compared ignoring letter case: "YES" gives true, "-1" gives true, and "2" or an
    // empty text gives no value.
    for (const auto& known : kWords)
        if (platform::IEquals(text, known.word))
            return known.value;
    return std::nullopt;
}

namespace {

constexpr const char* kValueAttributes[] = {"Data", "IsSet", "Prefix", "Postfix", "Substitution"};

void Empty(pugi::xml_node element) {
    // Only attributes already present are blanked; none are added.
    for (const char* name : kValueAttributes)
        if (pugi::xml_attribute attribute = element.attribute(name))
            attribute.set_value("");
}

// A value counts as set when it says so, or, saying nothing, when it has data.
bool IsSet(pugi::xml_node element) {
    // An explicit IsSet decides alone: any text other than "1" counts as unset, even when data is
    // present.
    if (pugi::xml_attribute isSet = element.attribute("IsSet"))
        return std::string_view(isSet.as_string()) == "1";
    return !Text(element, "Data").empty() || !Text(element, "Substitution").empty();
}

bool SameData(std::string_view dataType, std::string_view before, std::string_view after) {
    // Identical text is the same value for any type, unreadable text included.
    if (before == after)
        return true;
    if (dataType == "Boolean") {
        const std::optional<bool> first = ReadBoolean(before);
        // Both texts must read as Booleans: "Yes" and "-1" match, while two different unknown
        // words do not.
        return first && first == ReadBoolean(after);
    }
    if (dataType == "Real" || dataType == "Integer" || dataType == "Date") {
        const std::string firstText(before), secondText(after);
        char* firstEnd = nullptr;
        char* secondEnd = nullptr;
        double first = std::strtod(firstText.c_str(), &firstEnd);
        double second = std::strtod(secondText.c_str(), &secondEnd);
        // Empty text or trailing characters make the values differ, so "1.5" and "1.50" match but
        // "1.5m" and "1.5" do not.
        if (*firstEnd || *secondEnd || firstText.empty() || secondText.empty())
            return false;
        // The picker knows days only: a stored time of day is not a change.
        if (dataType == "Date") {
            // Flooring compares whole days only: 45000.75 and 45000 are the same date.
            first = std::floor(first);
            second = std::floor(second);
        }
        return first == second;
    }
    return false;
}

} // namespace

void DropValueCopies(pugi::xml_node attribute) {
    // Vectors and element rows keep their children; copies are dropped only from a single value.
    if (Text(attribute, "Multiplicity") != "1")
        return;
    const std::string type(Text(attribute, "DataType"));
    // Loops so that every child named after the type is removed, not only the first.
    while (pugi::xml_node copy = attribute.child(type.c_str()))
        attribute.remove_child(copy);
}

std::string EmptiedCopy(std::string_view cellXml) {
    pugi::xml_document document;
    pugi::xml_node attribute = Load(cellXml, document);
    if (!attribute)
        return {};
    DropValueCopies(attribute);
    Empty(attribute);
    pugi::xml_node value = ValueElement(attribute);
    // For an element row the vector's element holds the value, so it is emptied as well.
    if (value != attribute)
        Empty(value);
    return platform::XmlToString(attribute);
}

bool SameValue(std::string_view before, std::string_view after) {
    pugi::xml_document first, second;
    pugi::xml_node a = Load(before, first);
    pugi::xml_node b = Load(after, second);
    if (!a || !b)
        return false;
    a = ValueElement(a);
    b = ValueElement(b);
    if (IsSet(a) != IsSet(b))
        return false;
    // Two unset values count as the same, whatever data they still carry.
    if (!IsSet(a))
        return true;
    for (const char* name : {"Prefix", "Postfix", "Substitution"})
        if (Text(a, name) != Text(b, name))
            return false;
    // The data type is read from the root element, because for an element row a and b are the
    // vector's element.
    return SameData(Text(first.document_element(), "DataType"), Text(a, "Data"), Text(b, "Data"));
}

} // namespace attribute_cell
