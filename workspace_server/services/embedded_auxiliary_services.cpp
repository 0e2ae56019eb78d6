/*
 * Stores the workspace the client hands in and always reports success.
 */
#include "workspace_server/services/embedded_auxiliary_services.h"

namespace workspace_server {

HRESULT EmbeddedAuxiliaryServices::SetWorkspace(const WorkspacePtr& workspace) {
    workspace_ = workspace;
    return S_OK;
}

} // namespace workspace_server
