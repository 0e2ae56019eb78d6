#pragma once

#include "workspace_server/model/object_record.h"

#include <span>
#include <string>

namespace workspace_server {

class WorkspaceStore;

// Filing objects in folders and taking them out. Only an object's owner may take it out
// of a folder; taking it out never deletes it, even from its last folder. A change of a
// folder's members is a change of the folder: it needs the write right on the folder.
class FolderMembership {
public:
    FolderMembership(WorkspaceStore& store, std::string user)
        : store_(store), user_(std::move(user)) {}

    // Appends the objects to the folder (0: the root) in order; objects filed there
    // already stay where they are. Unknown objects are DB_E_NOTFOUND, a folder filed in
    // itself or below itself E_INVALIDARG.
    void Add(Oid folder, std::span<const Oid> oids);
    // Takes the objects out of the folder (0: the root); an object that is not filed
    // there is left alone. E_ACCESSDENIED for an object of another owner.
    void Remove(Oid folder, std::span<const Oid> oids);
    // E_ACCESSDENIED, naming the object, unless the user owns it.
    void RequireOwner(const ObjectRecord& object) const;
    // The container (0: the root) whose members the user is about to change; E_ACCESSDENIED
    // without the write right on it.
    ObjectRecord ChangeableContainer(Oid folder);

private:
    WorkspaceStore& store_;
    std::string user_;
};

} // namespace workspace_server
