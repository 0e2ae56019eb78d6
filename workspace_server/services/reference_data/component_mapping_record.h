#pragma once

#include "workspace_server/model/component_mapping_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// The mapping record a client sends: root "Mapping" with "UOComponent" and
// "DisplayComponent" elements holding a name as text and "Map" elements with "UOName" and
// "DPName". Reading refuses a malformed record, another root, an empty name and a name
// listed twice in one list (E_INVALIDARG); other elements are ignored.
struct ComponentMappingRecord {
    std::vector<std::string> uoComponents;
    std::vector<std::string> displayComponents;
    std::vector<ComponentMapping> mappings;

    static ComponentMappingRecord Read(std::string_view text);
};

} // namespace workspace_server
