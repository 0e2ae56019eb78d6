/*
 * Converts between the server's component reply and ComponentMappings, and back into a Mapping
 * record. Parse reads names and maps from the reply's children. Record writes the same three lists
 * in a different element layout, without the ModifyComponents flag.
 */
#include "dialogs/reference/component_mappings.h"

#include "dialogs/reference/enumeration_reply.h"
#include "foundation/com_exception.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <pugixml.hpp>

namespace component_mappings {
namespace {

// Only element children count. One without the attribute adds an empty name, and order is kept.
std::vector<std::string> Names(const pugi::xml_node& list, const char* attribute) {
    std::vector<std::string> names;
    for (pugi::xml_node item : list.children()) {
        if (item.type() == pugi::node_element) {
            names.emplace_back(item.attribute(attribute).value());
        }
    }
    return names;
}

} // namespace

ComponentMappings Parse(const std::string& reply, bool& rightRoot, VXComException& scope) {
    ComponentMappings parsed;
    rightRoot = false;
    // Blank input returns an empty result with rightRoot false, and no error is raised.
    if (reply.find_first_not_of(" \t\r\n") == std::string::npos) {
        return parsed; // an empty reply holds nothing
    }
    pugi::xml_document document;
    platform::XmlLoadResult loaded = platform::LoadXml(reply, document);
    if (!loaded) {
        // The loader's message goes to scope as the failure text.
        scope.Raise(VX_HERE, E_FAIL, "%s", loaded.error.c_str());
    }
    pugi::xml_node root = document.document_element();
    // The root is compared ignoring case; any other root leaves the result empty with rightRoot
    // false.
    rightRoot = platform::IEquals(root.name(), kReplyRoot);
    if (!rightRoot) {
        return parsed;
    }
    parsed.modifyComponents = enumeration_reply::Flag(root.attribute("ModifyComponents"));
    for (pugi::xml_node child : root.children()) {
        std::string_view name = child.name();
        // Child names match case-sensitively and unknown ones are skipped. A repeated list element
        // replaces the earlier list, while repeated Mapping elements add their maps.
        if (name == "UOComponents") {
            parsed.uoComponents = Names(child, "UOComponentName");
        } else if (name == "DPComponents") {
            parsed.displayComponents = Names(child, "DPComponentName");
        } else if (name == "Mapping") {
            for (pugi::xml_node map : child.children()) {
                if (map.type() == pugi::node_element) {
                    parsed.maps.push_back(
                        {map.attribute("UOName").value(), map.attribute("DPName").value()});
                }
            }
        }
    }
    return parsed;
}

std::string Record(const ComponentMappings& mappings) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Mapping");
    for (const std::string& name : mappings.uoComponents) {
        root.append_child("UOComponent").text() = name.c_str();
    }
    for (const std::string& name : mappings.displayComponents) {
        root.append_child("DisplayComponent").text() = name.c_str();
    }
    for (const ComponentMap& map : mappings.maps) {
        pugi::xml_node element = root.append_child("Map");
        element.append_attribute("UOName") = map.uoName.c_str();
        element.append_attribute("DPName") = map.dpName.c_str();
    }
    return platform::XmlToString(root);
}

} // namespace component_mappings
