#pragma once

#include "workspace_server/services/core/embedded_connector.h"

namespace workspace_server {

// The connect dialog of the embedded server (see ConnectDialog).
class EmbeddedConnectDialog : public IVXConnectDialog {
public:
    HRESULT Choose(WorkspaceCatalog& catalog, std::int32_t ownerWindow, std::string& chosen,
                   bool& ok) override;
};

} // namespace workspace_server
