/*
 * Restamps the XML content of a snapshot with a new status and revision. Each page that parses as
 * XML gets the two values as attributes on its root element. A non-empty schematic that parses
 * gets them as the text of the elements whose id attribute is "title-status" and "title-revision".
 * Content that fails to parse is returned unchanged, and parsed content is written back through
 * platform::XmlToString.
 */
#include "workspace_server/documents/version_stamp.h"

#include "platform/xml.h"

#include <pugixml.hpp>
#include <string>

namespace workspace_server {

namespace {

// An existing attribute is overwritten in place, so a root that already carries Status still has
// one such attribute afterwards; a missing one is appended.
void SetAttribute(pugi::xml_node node, const char* name, std::string_view value) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        attribute = node.append_attribute(name);
    }
    attribute.set_value(std::string(value).c_str());
}

// find_node stops at the first matching descendant, so only one element per id is set; an element
// without an id attribute compares as empty and never matches.
void SetText(pugi::xml_node root, const char* id, std::string_view value) {
    pugi::xml_node node = root.find_node([id](pugi::xml_node candidate) {
        return std::string_view(candidate.attribute("id").value()) == id;
    });
    if (node) {
        node.text().set(std::string(value).c_str());
    }
}

} // namespace

DocumentSnapshot Restamp(DocumentSnapshot snapshot, std::string_view status,
                         std::string_view revision) {
    for (std::string& page : snapshot.pages) {
        pugi::xml_document document;
        // A page that does not load stays exactly as it was, and the loop still restamps the
        // remaining pages.
        if (!platform::LoadXml(page, document)) {
            continue;
        }
        pugi::xml_node root = document.document_element();
        SetAttribute(root, "Status", status);
        SetAttribute(root, "Revision", revision);
        page = platform::XmlToString(document);
    }
    if (!snapshot.schematic.empty()) {
        pugi::xml_document document;
        if (platform::LoadXml(snapshot.schematic, document)) {
            SetText(document.document_element(), "title-status", status);
            SetText(document.document_element(), "title-revision", revision);
            snapshot.schematic = platform::XmlToString(document);
        }
    }
    return snapshot;
}

} // namespace workspace_server
