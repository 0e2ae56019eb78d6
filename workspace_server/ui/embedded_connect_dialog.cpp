/*
 * Shows the catalog's workspaces in a modal connect dialog and returns the name the user chose.
 * The model is built and loaded fresh on each call. ok is true only when the dialog is accepted
 * with a non-empty name.
 */
#include "workspace_server/ui/embedded_connect_dialog.h"

#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/connect_dialog.h"
#include "workspace_server/ui/connect_model.h"
#include "workspace_server/ui/dialog_owner.h"
#include "workspace_server/ui/ui_text.h"

namespace workspace_server {

HRESULT EmbeddedConnectDialog::Choose(WorkspaceCatalog& catalog, std::int32_t ownerWindow,
                                      std::string& chosen, bool& ok) {
    chosen.clear();
    ok = false;
    return RunServiceOperation("ConnectDialog::Choose", [&] {
        RequireWidgetApplication();
        ConnectModel model(catalog);
        model.Load();
        ConnectDialog dialog(model, ToQString(catalog.Folder().string()), OwnerWidget(ownerWindow));
        if (RunModal(dialog)) {
            chosen = model.ChosenName();
            // If the dialog is accepted with no name chosen, ok stays false and chosen stays
            // empty.
            ok = !chosen.empty();
        }
    });
}

} // namespace workspace_server
