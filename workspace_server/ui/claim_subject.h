#pragma once

#include "workspace_server/model/model_types.h"

#include <string>

namespace workspace_server {

class WorkspaceStore;

// What the claim and unclaim dialogs show of an object: what it is, who owns it and
// who holds its claim, seen by the user who runs the dialog.
struct ClaimSubject {
    Oid oid = 0;
    std::string name;
    std::string className;
    std::string classDisplayName;
    std::string owner;
    std::string claimedBy; // empty when nobody holds a claim
    std::string user;      // who is asking

    // Reads the object; an unknown OID is DB_E_NOTFOUND.
    static ClaimSubject Load(WorkspaceStore& store, Oid oid, std::string user);

    bool IsClaimed() const { return !claimedBy.empty(); }
    bool IsClaimedByUser() const { return IsClaimed() && claimedBy == user; }
    bool IsClaimedByOther() const { return IsClaimed() && claimedBy != user; }
};

} // namespace workspace_server
