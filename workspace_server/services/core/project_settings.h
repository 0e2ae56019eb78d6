#pragma once

#include <cstddef>
#include <string>

namespace workspace_server {

class WorkspaceStore;

// What project management shows and changes: the workspace's name (shown only: the
// catalog knows a workspace by its file), its description, whether reference data
// management is restricted for every user of the workspace, and its exchange with other
// workspaces: the shared hub folder (empty: none) and the workspace's discipline.
struct ProjectSettings {
    std::string name;
    std::string description;
    bool managementRestricted = false;
    std::string exchangeHubFolder;
    std::string discipline;
};

// The one place that reads and writes the project settings as workspace properties.
class ProjectSettingsStore {
public:
    static constexpr std::size_t kMaxDescriptionBytes = 64 * 1024;
    static constexpr std::size_t kMaxHubFolderBytes = 4096;
    static constexpr std::size_t kMaxDisciplineBytes = 255;

    static ProjectSettings Read(WorkspaceStore& store);
    // Writes everything but the name. A description, hub folder or discipline over its
    // limit is E_INVALIDARG, and so is a hub folder that is not an absolute path.
    static void Write(WorkspaceStore& store, const ProjectSettings& settings);

    // "True" (any case) or "1" in the property "ManagementRestricted".
    static bool IsManagementRestricted(WorkspaceStore& store);
    // Empty when the workspace exchanges through no hub.
    static std::string ExchangeHubFolder(WorkspaceStore& store);
    static std::string Discipline(WorkspaceStore& store);
};

} // namespace workspace_server
