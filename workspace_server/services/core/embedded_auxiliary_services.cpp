/*
 * Remembers the workspace the client passes in; SetWorkspace always answers S_OK.
 */
#include "workspace_server/services/core/embedded_auxiliary_services.h"

namespace workspace_server {

HRESULT EmbeddedAuxiliaryServices::SetWorkspace(const WorkspacePtr& workspace) {
    workspace_ = workspace;
    return S_OK;
}

} // namespace workspace_server
