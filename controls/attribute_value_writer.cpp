/*
 * Parses one cell's attribute XML, changes its value attributes in place and writes it back out,
 * so Load must succeed before any write or Xml call. Every write goes through ValueElement, which
 * picks either the attribute element or the vector's element row inside it. It then goes through
 * Set, which adds an attribute that is missing or overwrites one that is already there.
 */
#include "controls/attribute_value_writer.h"

#include "platform/xml.h"
#include "server/field_formatter.h"

#include <charconv>

namespace {

void Set(pugi::xml_node element, const char* name, const std::string& value) {
    pugi::xml_attribute attribute = element.attribute(name);
    // Adding an attribute only when it is absent keeps one attribute per name, so repeated writes
    // overwrite the value instead of piling up duplicates.
    if (!attribute)
        attribute = element.append_attribute(name);
    attribute.set_value(value.c_str());
}

} // namespace

bool AttributeValueWriter::Load(const std::string& cellXml) {
    if (!platform::LoadXml(cellXml, document))
        return false;
    attribute = document.document_element();
    return platform::BaseName(attribute) == "Attribute";
}

std::string AttributeValueWriter::DataType() const {
    return attribute.attribute("DataType").as_string();
}

pugi::xml_node AttributeValueWriter::ValueElement() const {
    // For a vector, the value lives on the first element child of Vector, skipping any other node
    // types; when there is no such child, the attribute element itself takes the value.
    if (std::string_view(attribute.attribute("Multiplicity").as_string()) == "x") {
        pugi::xml_node element = attribute.child("Vector").find_child(
            [](pugi::xml_node node) { return node.type() == pugi::node_element; });
        if (element)
            return element;
    }
    return attribute;
}

void AttributeValueWriter::SetValue(bool isSet, const std::string& data) {
    pugi::xml_node element = ValueElement();
    Set(element, "IsSet", isSet ? "1" : "0");
    Set(element, "Data", data);
}

HRESULT AttributeValueWriter::WriteTypedText(const std::string& text,
                                             IVXFieldFormatter* formatter) {
    ParsedFieldText parsed;
    const std::string type = DataType();
    if (type == "Real" || type == "Integer") {
        // Empty numeric text skips the formatter, so it needs no formatter and writes IsSet 0 with
        // the parsed fields left untouched.
        if (!text.empty()) {
            if (!formatter)
                return E_POINTER;
            const HRESULT hr = type == "Real" ? formatter->ParseRealText(text, parsed)
                                              : formatter->ParseIntegerText(text, parsed);
            if (Failed(hr))
                return hr;
        }
    } else {
        parsed.data = text;
    }
    // Nothing is written until parsing has succeeded, so a refused text leaves the XML as it was.
    SetValue(!text.empty(), parsed.data);
    pugi::xml_node element = ValueElement();
    Set(element, "Prefix", parsed.prefix);
    Set(element, "Postfix", parsed.postfix);
    Set(element, "Substitution", parsed.substitution);
    return S_OK;
}

void AttributeValueWriter::WriteChoice(const std::string& choice) {
    if (choice == kClearChoice)
        SetValue(false, "");
    else
        SetValue(true, choice);
}

void AttributeValueWriter::WriteDate(double dateNumber) {
    SetValue(true, FormatFixed(dateNumber));
}

std::string AttributeValueWriter::Xml() const {
    return platform::XmlToString(attribute);
}

std::string AttributeValueWriter::FormatFixed(double value) {
    char text[64];
    // Fixed notation with six decimals, independent of locale: for example, 45000.5 gives
    // 45000.500000.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}
