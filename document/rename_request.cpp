#include "document/rename_request.h"

#include "platform/text.h"
#include "platform/xml.h"

#include <pugixml.hpp>

namespace {

// The attribute document that renames an object; the new name goes into the String
// element through the DOM, so any text stays a value.
constexpr const char* kRenameRequest =
    "<?xml version=\"1.0\"?>"
    "<Attributes OID = \"%d\" ClassView=\"\" >"
    "<Case Name = \"Design\" Local = \"False\">"
    "<Attribute Name = \"DisplayName\" DataType = \"String\" Multiplicity=\"1\">"
    "<String />"
    "</Attribute>"
    "</Case>"
    "</Attributes>";

} // namespace

std::string BuildRenameRequest(std::int32_t oid, const std::string& newName) {
    pugi::xml_document document;
    platform::LoadXml(platform::Format(kRenameRequest, oid), document);
    pugi::xml_node node = document.document_element();
    while (node && std::string_view(node.name()) != "String") {
        node = node.first_child();
    }
    node.append_attribute("Data") = newName.c_str();
    node.append_attribute("IsSet") = newName.empty() ? "0" : "1";
    return platform::XmlToString(document);
}
