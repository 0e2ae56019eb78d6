/*
 * Builds a user's task list. Load collects the objects the user has claimed and the files the user
 * has checked out, each with the object's name and the class display name. ReadTaskList runs Load
 * in a read transaction for the author of the service context.
 */
#include "workspace_server/services/objects/task_list.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"

namespace workspace_server {

namespace {

// Falls back to the stored class name when the class is not found or its display name is empty.
std::string ClassDisplayName(WorkspaceStore& store, const ObjectRecord& object) {
    const ClassInfo* info = store.Classes().Find(object.classId);
    return info && !info->displayName.empty() ? info->displayName : object.className;
}

} // namespace

TaskList TaskList::Load(WorkspaceStore& store, const std::string& user) {
    TaskList list;
    for (const ObjectRecord& object : store.Objects().ClaimedBy(user)) {
        list.claimedObjects.push_back(
            {object.oid, object.name, ClassDisplayName(store, object), object.claimedAt, {}});
    }
    for (const StoredFile& file : store.Files().CheckedOutBy(user)) {
        // A file row always belongs to an object: deleting the object deletes its file.
        ObjectRecord object = store.Objects().Get(file.oid);
        // The time is the file's check-out time, not the object's claim time, and the file's
        // working copy is kept with the entry.
        list.checkedOutFiles.push_back({object.oid, object.name, ClassDisplayName(store, object),
                                        file.checkedOutAt, file.workingCopy});
    }
    return list;
}

HRESULT ReadTaskList(const WorkspacePtr& workspace, TaskList& list) {
    // Cleared first, so a failed operation leaves an empty list rather than one from an earlier
    // call.
    list = {};
    return RunServiceOperation("TaskList::Read", workspace, TransactionKind::Read,
                               [&](ServiceContext& context) {
                                   list = TaskList::Load(context.store, context.author.user);
                               });
}

} // namespace workspace_server
