#pragma once

#include "platform/hresult.h"
#include "server/workspace.h"
#include "workspace_server/model/model_types.h"

#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// One thing the user holds: a claimed object or a checked-out file.
struct TaskListEntry {
    Oid oid = 0;
    std::string name;
    std::string classDisplayName;
    std::string since;       // when it was claimed or checked out, as the workspace stamps it
    std::string workingCopy; // checked-out files only
};

// What the user holds in a workspace: claimed objects by name, checked-out files by OID.
struct TaskList {
    std::vector<TaskListEntry> claimedObjects;
    std::vector<TaskListEntry> checkedOutFiles;

    // Reads the user's claims and check-outs from the store.
    static TaskList Load(WorkspaceStore& store, const std::string& user);
};

// The task list of the user running the server, read in one read transaction.
HRESULT ReadTaskList(const WorkspacePtr& workspace, TaskList& list);

} // namespace workspace_server
