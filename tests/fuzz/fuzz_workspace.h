#pragma once

#include "workspace_server/services/core/service_operation.h"

#include <functional>

namespace fuzz {

// A copy of the demo workspace, opened once per process through the embedded server's
// own workspace object.
workspace_server::WorkspaceStore& DemoStore();

// Runs the work in a write transaction that is always rolled back, so no input leaves
// anything behind for the next one. A service failure (StorageError) is an answer, not a
// finding; any other exception escaping a request is one.
void RunRolledBack(const std::function<void(workspace_server::ServiceContext&)>& work);

// The same for work that needs no workspace.
void RunExpectingServiceErrors(const std::function<void()>& work);

} // namespace fuzz
