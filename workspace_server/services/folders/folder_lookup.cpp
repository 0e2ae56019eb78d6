/*
 * Turns a requested OID into an object record, where 0 means the root folder, and checks what kind
 * of object it is. Find throws when no object exists; Folder tests the class, and Container asks
 * the folder store whether objects can be filed in it.
 */
#include "workspace_server/services/folders/folder_lookup.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/storage/storage_error.h"

namespace workspace_server {

namespace {

constexpr const char* kFolderClass = "FolderBase";

// Used in error messages, for example "The object \"Pumps\" (42)".
std::string Describe(const ObjectRecord& object) {
    return platform::Format("The object \"%s\" (%d)", object.name.c_str(), object.oid);
}

} // namespace

// The message names the OID as it was requested, so a missing root is reported as folder 0.
ObjectRecord FolderLookup::Find(Oid requested) {
    Oid oid = requested == 0 ? store_.RootFolder() : requested;
    std::optional<ObjectRecord> object = store_.Objects().Find(oid);
    if (!object) {
        ThrowServiceError(DB_E_NOTFOUND, platform::Format("There is no folder %d", requested));
    }
    return *object;
}

// If the class model has no "FolderBase" class, no object counts as a folder.
bool FolderLookup::IsFolder(const ObjectRecord& object) {
    const ClassInfo* folder = store_.Classes().Find(kFolderClass);
    return folder && store_.Classes().IsDerived(object.classId, folder->id);
}

ObjectRecord FolderLookup::Folder(Oid requested) {
    ObjectRecord object = Find(requested);
    if (!IsFolder(object)) {
        ThrowServiceError(E_INVALIDARG, Describe(object) + " is not a folder");
    }
    return object;
}

// Whether an object is a container is decided by the folder store, not by class, so a pipe
// qualifies here while Folder would reject it.
ObjectRecord FolderLookup::Container(Oid requested) {
    ObjectRecord object = Find(requested);
    if (!store_.Folders().IsContainer(object.oid)) {
        ThrowServiceError(E_INVALIDARG, Describe(object) + " is not a folder");
    }
    return object;
}

} // namespace workspace_server
