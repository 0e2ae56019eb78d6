#pragma once

#include <cstddef>
#include <string>

namespace workspace_server {

class WorkspaceStore;

// What project management shows and changes: the workspace's name (shown only: the
// catalog knows a workspace by its file), its description and whether reference data
// management is restricted for every user of the workspace.
struct ProjectSettings {
    std::string name;
    std::string description;
    bool managementRestricted = false;
};

// The one place that reads and writes the project settings as workspace properties.
class ProjectSettingsStore {
public:
    static constexpr std::size_t kMaxDescriptionBytes = 64 * 1024;

    static ProjectSettings Read(WorkspaceStore& store);
    // Writes the description and the restriction; the name stays. A description over
    // kMaxDescriptionBytes is E_INVALIDARG.
    static void Write(WorkspaceStore& store, const ProjectSettings& settings);

    // "True" (any case) or "1" in the property "ManagementRestricted".
    static bool IsManagementRestricted(WorkspaceStore& store);
};

} // namespace workspace_server
