#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace platform {

struct XmlLoadResult {
    bool ok = false;
    std::string error; // what is wrong, for the error document
    explicit operator bool() const { return ok; }
};

// The one way to read XML: exactly one root element with nothing but white space,
// comments, processing instructions and a declaration around it; no stray "&" and
// no unknown entity. pugixml alone would accept all of these.
XmlLoadResult LoadXml(std::string_view text, pugi::xml_document& document);

// An element's name without its namespace prefix.
std::string_view BaseName(const pugi::xml_node& node);

// Escapes text for an attribute value (quotes too) or for element content.
std::string EscapeXmlAttribute(std::string_view text);
std::string EscapeXmlText(std::string_view text);

// The node as compact text, without declaration or indentation.
std::string XmlToString(const pugi::xml_node& node);

} // namespace platform
