/*
 * Decides whether the user given at construction may change an object. The owner always may,
 * anyone may when the object's security is not restricted, and otherwise only a user listed among
 * its writers. The Require variants throw a service error where MayChange would return false.
 */
#include "workspace_server/services/objects/write_rights.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/objects/claim_rules.h"

#include <algorithm>

namespace workspace_server {

bool WriteRights::MayChange(const ObjectRecord& object) {
    if (object.owner == user_) {
        return true;
    }
    ObjectSecurity security = store_.Security().Get(object.oid);
    // binary_search only finds a user if the writers list is kept sorted.
    return !security.isRestricted ||
           std::binary_search(security.writers.begin(), security.writers.end(), user_);
}

void WriteRights::Require(const ObjectRecord& object) {
    if (!MayChange(object)) {
        ThrowServiceError(E_ACCESSDENIED, "You have no right to change \"" + object.name +
                                              "\": only its owner, " + object.owner +
                                              ", and the users given the right may");
    }
}

ObjectRecord WriteRights::Require(Oid oid) {
    ObjectRecord object = store_.Objects().Get(oid);
    Require(object);
    return object;
}

void WriteRights::RequireValuesChangeable(const ObjectRecord& object) {
    // The claim is checked first, so a user who fails both checks is told about the other user's
    // claim.
    ClaimRules(user_).RequireNotClaimedByOther(object, "changed");
    Require(object);
}

ObjectRecord WriteRights::RequireValuesChangeable(Oid oid) {
    ObjectRecord object = store_.Objects().Get(oid);
    RequireValuesChangeable(object);
    return object;
}

} // namespace workspace_server
