#pragma once

#include "workspace_server/model/object_record.h"

#include <string>

namespace workspace_server {

class WorkspaceStore;

// Who may change an object. Every user may change an unrestricted object; a restricted
// one only its owner and the users given the write right (ObjectSecurityStore). Each
// write path of the services asks before it changes anything, so a refusal changes
// nothing.
class WriteRights {
public:
    WriteRights(WorkspaceStore& store, std::string user) : store_(store), user_(std::move(user)) {}

    bool MayChange(const ObjectRecord& object);
    // E_ACCESSDENIED naming the object unless the user may change it.
    void Require(const ObjectRecord& object);
    // As above for an object given by OID; DB_E_NOTFOUND when there is none.
    ObjectRecord Require(Oid oid);
    // What a change of an object's values needs: no other user's claim on it (claims
    // keep an object in one user's hands while they edit it) and the write right.
    void RequireValuesChangeable(const ObjectRecord& object);
    ObjectRecord RequireValuesChangeable(Oid oid);

private:
    WorkspaceStore& store_;
    std::string user_;
};

} // namespace workspace_server
