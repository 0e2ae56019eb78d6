#pragma once

#include "workspace_server/storage/database.h"

#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// One unit-operation component summed into one display component.
struct ComponentMapping {
    std::string uoComponent;
    std::string displayComponent;

    friend bool operator==(const ComponentMapping&, const ComponentMapping&) = default;
};

// The mapping of unit-operation components onto display components, kept by name. The
// component names themselves are options of the enumerations "eUOComponentNames" and
// "eDisplayComponentNames"; this store does not check them.
class ComponentMappingStore {
public:
    static constexpr std::string_view kUOComponents = "eUOComponentNames";
    static constexpr std::string_view kDisplayComponents = "eDisplayComponentNames";

    explicit ComponentMappingStore(Database& database) : database_(database) {}

    // In the order they were stored.
    std::vector<ComponentMapping> All();
    // Replaces every mapping; a pair given twice is kept once.
    void Replace(const std::vector<ComponentMapping>& mappings);
    // A component of the given list (kUOComponents or kDisplayComponents) is renamed or, with
    // an empty new name, removed together with its mappings. A rename onto a pair that
    // exists already keeps that pair once.
    void RenameComponent(std::string_view list, std::string_view name, std::string_view newName);

private:
    Database& database_;
};

} // namespace workspace_server
