/*
 * Resolves a request's OID to a pipe object and throws a service error for an unknown OID or a
 * non-pipe.
 */
#include "workspace_server/services/plant_breakdown/pipe_lookup.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/storage/storage_error.h"

namespace workspace_server {

ObjectRecord RequirePipe(WorkspaceStore& store, Oid oid) {
    std::optional<ObjectRecord> object = store.Objects().Find(oid);
    if (!object) {
        ThrowServiceError(DB_E_NOTFOUND, platform::Format("There is no object %d.", oid));
    }
    // Existence is checked first, so an unknown OID reports DB_E_NOTFOUND rather than
    // E_INVALIDARG. IsDerived lets subclasses of Pipe through.
    if (!store.Classes().IsDerived(object->className, kPipeClassName)) {
        ThrowServiceError(E_INVALIDARG, platform::Format("The object \"%s\" (%d) is not a pipe",
                                                         object->name.c_str(), object->oid));
    }
    return *object;
}

} // namespace workspace_server
