/*
 * Builds the XML replies about units from the unit catalog: the list of unit sets with the default
 * one marked, and the units that one dimension can be shown in. Each method fills a pugixml
 * document and returns the text of its root element. UnitOptions throws a service error before it
 * builds anything when its argument matches neither a unit nor a dimension.
 */
#include "workspace_server/services/attributes/unit_replies.h"

#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/model/unit_catalog.h"
#include "workspace_server/services/core/service_operation.h"

namespace workspace_server {

std::string UnitReplies::UnitSets(UnitCatalog& units, std::string_view defaultSet) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("UnitSets");
    for (const std::string& name : units.UnitSetNames()) {
        pugi::xml_node set = root.append_child("UnitSet");
        set.append_attribute("Name") = name.c_str();
        // The comparison ignores case, so a defaultSet of "si" marks the set named "SI". When no
        // name matches, no set carries Default.
        if (platform::IEquals(name, defaultSet)) {
            set.append_attribute("Default") = "True";
        }
    }
    return platform::XmlToString(root);
}

std::string UnitReplies::UnitOptions(UnitCatalog& units, std::string_view unitsOrDimension) {
    std::string dimension;
    // A unit, as FindUnit resolves it, wins over a dimension spelled the same way. The dimensions
    // are compared, ignoring case, only when no unit is found.
    if (const Unit* unit = units.FindUnit(unitsOrDimension)) {
        dimension = unit->dimension;
    } else {
        for (const std::string& name : units.Dimensions()) {
            // There is no break, so if two dimensions differed only in case, the last one matched
            // would be taken.
            if (platform::IEquals(name, unitsOrDimension)) {
                dimension = name;
            }
        }
    }
    // An empty dimension here means nothing matched. That includes a unit whose own dimension is
    // empty.
    if (dimension.empty()) {
        ThrowServiceError(E_INVALIDARG, "There is no unit or dimension \"" +
                                            std::string(unitsOrDimension) + "\"");
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("UnitOptions");
    root.append_attribute("Dimension") = dimension.c_str();
    for (const Unit* unit : units.UnitsOf(dimension)) {
        pugi::xml_node option = root.append_child("UnitOption");
        option.append_attribute("Name") = unit->name.c_str();
        option.append_attribute("UOMDisplayName") = unit->displayName.c_str();
    }
    return platform::XmlToString(root);
}

} // namespace workspace_server
