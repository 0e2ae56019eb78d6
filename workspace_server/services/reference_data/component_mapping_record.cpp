/*
 * Parses a client's mapping record into the two component name lists and the list of mappings. The
 * record is refused with E_INVALIDARG at its first bad entry. Children are matched by base name
 * and read in document order, and names are kept as spelt.
 */
#include "workspace_server/services/reference_data/component_mapping_record.h"

#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/services/core/service_operation.h"

#include <pugixml.hpp>

namespace workspace_server {

namespace {

void RequireName(const std::string& name, const char* what) {
    if (name.empty()) {
        ThrowServiceError(E_INVALIDARG,
                          std::string("The mapping record has a ") + what + " without a name");
    }
}

// Adds the name unless the list holds it in any letter case: users read "methane" and
// "Methane" as one component.
void AddOnce(std::vector<std::string>& names, std::string name, const char* what) {
    RequireName(name, what);
    for (const std::string& listed : names) {
        if (platform::IEquals(listed, name)) {
            ThrowServiceError(E_INVALIDARG, std::string("The ") + what + " \"" + name +
                                                "\" is listed twice: component names must "
                                                "be unique");
        }
    }
    names.push_back(std::move(name));
}

} // namespace

ComponentMappingRecord ComponentMappingRecord::Read(std::string_view text) {
    pugi::xml_document document;
    ParseRequest(text, document);
    pugi::xml_node root = document.document_element();
    // The root is checked before any child, so nothing is read from a record with another root.
    if (platform::BaseName(root) != "Mapping") {
        ThrowServiceError(E_INVALIDARG, "The mapping record's root is not \"Mapping\"");
    }
    ComponentMappingRecord record;
    for (pugi::xml_node child : root.children()) {
        std::string_view name = platform::BaseName(child);
        if (name == "UOComponent") {
            // An empty element gives an empty text, which RequireName refuses.
            AddOnce(record.uoComponents, child.text().get(), "UO component");
        } else if (name == "DisplayComponent") {
            AddOnce(record.displayComponents, child.text().get(), "display component");
        } else if (name == "Map") {
            // A missing attribute reads as an empty value, so it fails RequireName just like an
            // empty one.
            ComponentMapping mapping{child.attribute("UOName").value(),
                                     child.attribute("DPName").value()};
            RequireName(mapping.uoComponent, "mapping");
            RequireName(mapping.displayComponent, "mapping");
            // Mappings are not checked here for repeats or against the lists, so the same pair
            // given twice is kept twice.
            record.mappings.push_back(std::move(mapping));
        }
    }
    return record;
}

} // namespace workspace_server
