/*
 * Files objects into containers and takes them out. Both operations first resolve the container
 * through FolderLookup and require the user's write right on it. Removal additionally requires the
 * user to own each object that is actually filed in the container.
 */
#include "workspace_server/services/folders/folder_membership.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/folders/folder_lookup.h"
#include "workspace_server/services/objects/write_rights.h"

#include <vector>

namespace workspace_server {

// Only the container is checked here; ordering, duplicates and cycles are left to the folder
// store.
void FolderMembership::Add(Oid folder, std::span<const Oid> oids) {
    ObjectRecord target = ChangeableContainer(folder);
    store_.Folders().Add(target.oid, oids);
}

void FolderMembership::Remove(Oid folder, std::span<const Oid> oids) {
    ObjectRecord source = ChangeableContainer(folder);
    // Every object is checked before the first is taken out, so the message names the
    // first one that stops the removal.
    std::vector<Oid> filed;
    for (Oid oid : oids) {
        ObjectRecord object = store_.Objects().Get(oid);
        if (store_.Folders().Contains(source.oid, oid)) {
            RequireOwner(object);
            filed.push_back(oid);
        }
    }
    // Reached only once every filed object has passed the owner check.
    for (Oid oid : filed) {
        store_.Folders().Remove(source.oid, oid);
    }
}

ObjectRecord FolderMembership::ChangeableContainer(Oid folder) {
    ObjectRecord container = FolderLookup(store_).Container(folder);
    WriteRights(store_, user_).Require(container);
    return container;
}

// The owner is compared as an exact string against the user.
void FolderMembership::RequireOwner(const ObjectRecord& object) const {
    if (object.owner != user_) {
        ThrowServiceError(E_ACCESSDENIED,
                          platform::Format("Only the owner of \"%s\" (OID %d), %s, may remove it "
                                           "from a folder",
                                           object.name.c_str(), object.oid, object.owner.c_str()));
    }
}

} // namespace workspace_server
