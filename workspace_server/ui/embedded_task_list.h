#pragma once

#include "server/desktop_components.h"

namespace workspace_server {

// The task list of the embedded server: shows the "Todo List" dialog with the claims
// and check-outs of the user running it in the workspace it was handed.
class EmbeddedTaskList : public IVXTaskList {
public:
    HRESULT SetWorkspace(const WorkspacePtr& workspace) override;
    HRESULT Show(std::int32_t ownerWindow) override;

private:
    WorkspacePtr workspace_;
};

} // namespace workspace_server
