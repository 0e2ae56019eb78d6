#pragma once

#include <string_view>

namespace workspace_server {

class WorkspaceStore;

// The rights a workspace grants every user of it, each kept as a workspace property that
// takes the right away when it says "0", "False" or "No" (any letter case). Without the
// property the right is granted.
class WorkspaceRights {
public:
    static bool Grants(WorkspaceStore& store, std::string_view property);
};

} // namespace workspace_server
