/*
 * Shows an error document in a modal dialog. The document text is parsed, the dialog is parented
 * to the widget for the given window handle, and the call returns only after the dialog closes,
 * all inside one service operation.
 */
#include "workspace_server/client_tools/client_tools_error_display.h"

#include "workspace_server/client_tools/error_display_dialog.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/dialog_owner.h"

namespace workspace_server {

HRESULT ClientToolsErrorDisplay::ErrorDisplay(const std::string& errorDocument,
                                              const platform::Variant&, const platform::Variant&,
                                              std::int32_t ownerWindow) {
    return RunServiceOperation("ClientTools::ErrorDisplay", [&] {
        // Checked first, so no document is parsed and no dialog is built in a process without
        // widgets.
        RequireWidgetApplication();
        ErrorDisplayDialog dialog(ErrorDocumentReader::Read(errorDocument),
                                  OwnerWidget(ownerWindow));
        RunModal(dialog);
    });
}

} // namespace workspace_server
