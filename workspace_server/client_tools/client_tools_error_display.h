#pragma once

#include "platform/error_display.h"

namespace workspace_server {

// The client tools component's error display: the error document in a modal dialog
// over the owner window.
class ClientToolsErrorDisplay : public virtual IVXErrorDisplay {
public:
    // The two variants are reserved. E_UNEXPECTED in a process without a user interface.
    HRESULT ErrorDisplay(const std::string& errorDocument, const platform::Variant& reserved1,
                         const platform::Variant& reserved2, std::int32_t ownerWindow) override;
};

} // namespace workspace_server
