#pragma once

#include "workspace_server/model/object_record.h"

namespace workspace_server {

class WorkspaceStore;

// Folder OIDs as folder requests give them, where 0 names the workspace's root folder.
// An unknown OID is DB_E_NOTFOUND; an object of the wrong kind is E_INVALIDARG.
class FolderLookup {
public:
    explicit FolderLookup(WorkspaceStore& store) : store_(store) {}

    // A folder: an object of a class derived from "FolderBase".
    ObjectRecord Folder(Oid requested);
    // Anything objects are filed in: a folder or a pipe.
    ObjectRecord Container(Oid requested);
    bool IsFolder(const ObjectRecord& object);

private:
    ObjectRecord Find(Oid requested);

    WorkspaceStore& store_;
};

} // namespace workspace_server
