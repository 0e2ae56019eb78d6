#pragma once

#include "workspace_server/model/object_record.h"

#include <string>
#include <string_view>

namespace workspace_server {

// A claim takes an object into one user's scope for editing: while another user holds
// it, this user may not claim, release or delete it.
class ClaimRules {
public:
    explicit ClaimRules(std::string user) : user_(std::move(user)) {}

    bool IsClaimedByOther(const ObjectRecord& object) const;
    bool IsClaimedByUser(const ObjectRecord& object) const;
    // E_ACCESSDENIED naming the holder when another user holds the object; `action`
    // completes "it cannot be ..." ("deleted").
    void RequireNotClaimedByOther(const ObjectRecord& object, std::string_view action) const;

private:
    std::string user_;
};

} // namespace workspace_server
