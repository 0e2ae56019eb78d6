#pragma once

#include "workspace_server/model/object_record.h"

#include <string>
#include <vector>

namespace workspace_server {

class EmbeddedWorkspace;
class WorkspaceStore;
struct ServiceContext;

// Deleting a folder with its contents: the folder goes, and with it every object filed
// in it (sub-folders, pipes and their contents alike, all the way down) that is filed
// nowhere outside what goes. An object also filed in a folder that stays survives, and
// so does everything inside it.
//
// The root folder and the folders the workspace generates at its top ("Equipment by
// Type", "Information by Status") are never deleted; an object claimed by another user
// stops the deletion.
class FolderDeletion {
public:
    // Deletes as the context's user; a deletion of many objects is announced to the
    // context workspace's sinks.
    explicit FolderDeletion(ServiceContext& context);

    static bool CanDelete(WorkspaceStore& store, const ObjectRecord& folder);

    void Delete(const ObjectRecord& folder);
    // What Delete would delete, the folder first.
    std::vector<Oid> Plan(const ObjectRecord& folder);

private:
    WorkspaceStore& store_;
    std::string user_;
    EmbeddedWorkspace& workspace_;
};

} // namespace workspace_server
