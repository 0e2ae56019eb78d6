#pragma once

#include "workspace_server/model/model_types.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/storage/sqlite_database.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// The workspaces folder: one file per workspace, named after the workspace with the
// extension ".vxws". Lists, opens and creates workspaces by name, and makes the demo
// workspace "Demo Plant" when the folder holds none.
//
// A name is checked before it becomes a path, so no name reaches outside the folder.
// A new workspace is built under a hidden temporary name and moved into place only when
// complete, so no client ever sees half a workspace, and two clients creating the same
// name cannot overwrite each other.
class WorkspaceCatalog {
public:
    // Fills a freshly created demo workspace (the sample content is another library's).
    using Seeder = std::function<void(WorkspaceStore&)>;

    static constexpr std::string_view kExtension = ".vxws";
    static constexpr std::string_view kDemoName = "Demo Plant";
    static constexpr std::string_view kFolderVariable = "EXPLORER_WORKSPACES_DIR";

    // $EXPLORER_WORKSPACES_DIR, else $XDG_DATA_HOME/explorer/workspaces, else
    // ~/.local/share/explorer/workspaces.
    static std::filesystem::path DefaultFolder();
    // Empty when the name can be a workspace's, else the reason it cannot.
    static std::string NameProblem(std::string_view name);
    static bool IsValidName(std::string_view name) { return NameProblem(name).empty(); }

    // author: who creates new workspaces (the owner of their root folders).
    WorkspaceCatalog(std::filesystem::path folder, ChangeAuthor author, Seeder demoSeeder = {},
                     SqliteOptions options = {});

    const std::filesystem::path& Folder() const { return folder_; }

    // The workspace names, sorted; makes the folder and the demo workspace when needed.
    std::vector<std::string> List();
    bool Exists(std::string_view name);
    // Throws STG_E_INVALIDNAME for a name that cannot be a workspace's.
    std::filesystem::path PathOf(std::string_view name) const;
    // Throws STG_E_FILENOTFOUND when there is no such workspace.
    std::unique_ptr<WorkspaceStore> Open(std::string_view name);
    // A new, empty workspace; throws STG_E_FILEALREADYEXISTS when the name is taken.
    std::unique_ptr<WorkspaceStore> Create(std::string_view name);
    // Creates "Demo Plant" when the folder holds no workspace.
    void EnsureDemo();
    // Creates "Demo Plant" beside the other workspaces; throws STG_E_FILEALREADYEXISTS
    // when it exists.
    void CreateDemo();

private:
    std::vector<std::string> Names() const;
    void Build(std::string_view name, const Seeder& seeder);

    std::filesystem::path folder_;
    ChangeAuthor author_;
    Seeder demoSeeder_;
    SqliteOptions options_;
};

} // namespace workspace_server
