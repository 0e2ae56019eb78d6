/*
 * Decides claims by comparing an object's claimedBy with the user these rules were built for, and
 * turns another user's claim into an E_ACCESSDENIED service error.
 */
#include "workspace_server/services/objects/claim_rules.h"

#include "platform/hresult.h"
#include "workspace_server/services/core/service_operation.h"

namespace workspace_server {

bool ClaimRules::IsClaimedByOther(const ObjectRecord& object) const {
    // An unclaimed object counts as claimed neither by another user nor by this one; users are
    // compared as exact strings.
    return object.IsClaimed() && object.claimedBy != user_;
}

bool ClaimRules::IsClaimedByUser(const ObjectRecord& object) const {
    return object.IsClaimed() && object.claimedBy == user_;
}

void ClaimRules::RequireNotClaimedByOther(const ObjectRecord& object,
                                          std::string_view action) const {
    if (IsClaimedByOther(object)) {
        // Example message: The object "P-101" is claimed by <holder>; it cannot be deleted.
        ThrowServiceError(E_ACCESSDENIED, "The object \"" + object.name + "\" is claimed by " +
                                              object.claimedBy + "; it cannot be " +
                                              std::string(action));
    }
}

} // namespace workspace_server
