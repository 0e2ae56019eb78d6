#pragma once

#include "server/workspace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>

namespace workspace_server {
class EmbeddedWorkspace;
}
class IVXFolderServices;

namespace reliability {

// One user's interleaved edits of a workspace that another user edits at the same time:
// values of the pumps and vessels in a random case, and folder changes (a new folder in
// the root folder, which both users file into). Every change the server accepted is logged, one
// line each:
//   E <oid> <case> <value>      an attribute edit ("Service" in that case)
//   F <name>                    a new folder in the root folder
//   B <ms> ms: <message>        a change refused as busy, after waiting so long
// A change refused for another reason is logged "X <ms> ms: <message>".
class ClientEdits {
public:
    ClientEdits(std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace, std::string user,
                std::uint64_t seed, std::ostream& log);

    void Run(int count);

private:
    void EditValue(int index);
    void NewFolder(int index);
    // Makes the change and logs the line when the server accepts it.
    void Outcome(const std::function<HRESULT()>& change, const std::string& line);

    std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace_;
    WorkspacePtr handle_;
    std::shared_ptr<IVXFolderServices> folders_;
    std::string user_;
    std::mt19937_64 random_;
    std::ostream& log_;
};

} // namespace reliability
