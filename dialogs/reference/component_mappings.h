#pragma once

#include <string>
#include <vector>

struct VXComException;

// One UO component mapped to a display component.
struct ComponentMap {
    std::string uoName;
    std::string dpName;
    friend bool operator==(const ComponentMap&, const ComponentMap&) = default;
};

// The component lists and their mapping, as the server answers them and as the dialog
// records them.
struct ComponentMappings {
    bool modifyComponents = false;
    std::vector<std::string> uoComponents;
    std::vector<std::string> displayComponents;
    std::vector<ComponentMap> maps;
};

namespace component_mappings {

inline constexpr const char* kReplyRoot = "ComponentMappings";

// Reads the mapping reply. Text that is not XML raises a failure in `scope`; a reply with
// another root lists nothing and sets `rightRoot` false.
ComponentMappings Parse(const std::string& reply, bool& rightRoot, VXComException& scope);

// The mapping record: "Mapping" with "UOComponent", "DisplayComponent" and "Map" elements.
std::string Record(const ComponentMappings& mappings);

} // namespace component_mappings
