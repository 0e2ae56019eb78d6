/*
 * Lets the user choose datasheets of the workspace given by SetWorkspace. Show fails with
 * E_UNEXPECTED until a workspace is set. Otherwise it reloads the datasheets in a read transaction
 * on every call, then runs the searchable dialog outside that transaction. GetSelectedDatasheets
 * reads the chosen ids, and there are none after a cancel.
 */
#include "workspace_server/ui/embedded_datasheet_selector.h"

#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/dialog_owner.h"

namespace workspace_server {

HRESULT EmbeddedDatasheetSelector::SetWorkspace(const WorkspacePtr& workspace) {
    workspace_ = workspace;
    return S_OK;
}

HRESULT EmbeddedDatasheetSelector::Show(std::int32_t ownerWindow, bool& ok) {
    ok = false;
    if (!workspace_) {
        // The error goes through RunServiceOperation, so it comes back as an HRESULT like the
        // other failures of Show.
        return RunServiceOperation("DatasheetSelector::Show", [] {
            ThrowServiceError(E_UNEXPECTED, "The datasheet selector was given no workspace");
        });
    }
    HRESULT hr = RunServiceOperation("DatasheetSelector::Show", workspace_, TransactionKind::Read,
                                     [&](ServiceContext& context) { model_.Load(context.store); });
    if (Failed(hr)) {
        return hr;
    }
    // The dialog runs outside the read transaction: the user may take their time.
    return RunServiceOperation("DatasheetSelector::Show", [&] {
        RequireWidgetApplication();
        // The model is reset before each showing, so the dialog does not open with a selection
        // from an earlier run.
        model_.Restart();
        ChoiceDialog dialog(model_.List(), QObject::tr("Select Datasheet"),
                            QObject::tr("Choose one or more datasheets:"),
                            ChoiceListView::Search::Shown, OwnerWidget(ownerWindow));
        dialog.resize(720, 480);
        ok = RunModal(dialog);
        if (!ok) {
            model_.List().ClearSelection();
        }
    });
}

HRESULT EmbeddedDatasheetSelector::GetSelectedDatasheets(std::vector<std::int32_t>& oids) {
    // The ids come straight from the model's selection, which a cancel has cleared.
    oids = model_.SelectedOids();
    return S_OK;
}

} // namespace workspace_server
