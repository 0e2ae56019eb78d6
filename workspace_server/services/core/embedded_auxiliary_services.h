#pragma once

#include "server/auxiliary_services.h"

namespace workspace_server {

// The auxiliary services of the embedded server: the client hands it the workspace
// object when it opens a workspace and calls nothing else, so it only remembers it.
class EmbeddedAuxiliaryServices : public IVXAuxiliaryServices {
public:
    HRESULT SetWorkspace(const WorkspacePtr& workspace) override;

    const WorkspacePtr& Workspace() const { return workspace_; }

private:
    WorkspacePtr workspace_;
};

} // namespace workspace_server
