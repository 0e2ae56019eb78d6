/*
 * Lets a caller pick one case of a workspace in a modal list dialog. ShowSelection first loads
 * every case into model_ inside a read transaction, then resets the model and runs the dialog
 * outside that transaction. GetSelectedName reads the chosen name back afterwards. A cancelled
 * dialog clears the selection, so a later read finds nothing chosen.
 */
#include "workspace_server/ui/embedded_case_picker.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/dialog_owner.h"
#include "workspace_server/ui/indexed_choice.h"

namespace workspace_server {

HRESULT EmbeddedCasePicker::Initialise(std::int32_t) {
    model_.Restart();
    return S_OK;
}

HRESULT EmbeddedCasePicker::ShowSelection(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                                          bool& ok) {
    ok = false;
    // The load is a separate read transaction that finishes before the dialog opens, so no
    // transaction stays open while the user decides.
    HRESULT hr =
        RunServiceOperation("CasePicker::ShowSelection", workspace, TransactionKind::Read,
                            [&](ServiceContext& context) { model_.LoadAll(context.store); });
    if (Failed(hr)) {
        return hr;
    }
    return RunServiceOperation("CasePicker::ShowSelection", [&] {
        RequireWidgetApplication();
        model_.Restart();
        ChoiceDialog dialog(model_.List(), QObject::tr("Select Case"),
                            QObject::tr("Choose a case of the workspace:"),
                            ChoiceListView::Search::Hidden, OwnerWidget(ownerWindow));
        dialog.resize(420, 320);
        ok = RunModal(dialog);
        if (!ok) {
            model_.List().ClearSelection();
        }
    });
}

HRESULT EmbeddedCasePicker::GetSelectedName(std::int32_t index, std::string& caseName) {
    // The name is cleared first, so a failed lookup cannot hand back the name from an earlier
    // call.
    caseName.clear();
    return RunServiceOperation("CasePicker::GetSelectedName",
                               [&] { caseName = ItemAt(model_.SelectedNames(), index, 0); });
}

} // namespace workspace_server
