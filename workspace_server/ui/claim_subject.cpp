/*
 * Builds a ClaimSubject from the stored object record and its class, paired with the user who is
 * asking.
 */
#include "workspace_server/ui/claim_subject.h"

#include "workspace_server/model/workspace_store.h"

namespace workspace_server {

ClaimSubject ClaimSubject::Load(WorkspaceStore& store, Oid oid, std::string user) {
    ObjectRecord object = store.Objects().Get(oid);
    const ClassInfo* info = store.Classes().Find(object.classId);
    // When the class is unknown, the object's stored class name is used as the display name.
    return ClaimSubject{object.oid,       object.name,
                        object.className, info ? info->displayName : object.className,
                        object.owner,     object.claimedBy,
                        std::move(user)};
}

} // namespace workspace_server
