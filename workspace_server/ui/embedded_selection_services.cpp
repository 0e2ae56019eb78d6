/*
 * Implements the selection services component. SetWorkspace must come before Show, and
 * SetMultipleSelection sets whether one or several objects may be chosen. Show loads every
 * FolderItem object of that workspace and lets the user choose in a searchable dialog.
 * GetSelectedCount, GetSelectedOid and GetSelectedName then read the choice, with positions
 * counted from 0.
 */
#include "workspace_server/ui/embedded_selection_services.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/dialog_owner.h"
#include "workspace_server/ui/indexed_choice.h"

namespace workspace_server {

HRESULT EmbeddedSelectionServices::SetMultipleSelection(bool multiple) {
    model_.SetMultiple(multiple);
    return S_OK;
}

HRESULT EmbeddedSelectionServices::SetWorkspace(const WorkspacePtr& workspace) {
    workspace_ = workspace;
    return S_OK;
}

HRESULT EmbeddedSelectionServices::Show(std::int32_t ownerWindow, bool& ok) {
    // Set first, so a missing workspace or a failed load reports the dialog as not accepted.
    ok = false;
    if (!workspace_) {
        // The E_UNEXPECTED is thrown inside RunServiceOperation so it comes back as that
        // operation's HRESULT, like any other failure here.
        return RunServiceOperation("SelectionServices::Show", [] {
            ThrowServiceError(E_UNEXPECTED, "The selection services were given no workspace");
        });
    }
    HRESULT hr = RunServiceOperation(
        "SelectionServices::Show", workspace_, TransactionKind::Read,
        [&](ServiceContext& context) { model_.LoadOfClass(context.store, kOfferedClass); });
    if (Failed(hr)) {
        return hr;
    }
    return RunServiceOperation("SelectionServices::Show", [&] {
        RequireWidgetApplication();
        model_.Restart();
        // The flag given to SetMultipleSelection picks the plural or singular title and prompt.
        bool multiple = model_.List().Multiple();
        ChoiceDialog dialog(model_.List(),
                            multiple ? QObject::tr("Select Objects") : QObject::tr("Select Object"),
                            multiple ? QObject::tr("Choose one or more objects of the workspace:")
                                     : QObject::tr("Choose an object of the workspace:"),
                            ChoiceListView::Search::Shown, OwnerWidget(ownerWindow));
        ok = RunModal(dialog);
        // After cancel the count is 0 and every position is out of range.
        if (!ok) {
            model_.List().ClearSelection();
        }
    });
}

HRESULT EmbeddedSelectionServices::GetSelectedCount(std::int32_t& count) {
    count = static_cast<std::int32_t>(model_.List().Selected().size());
    return S_OK;
}

HRESULT EmbeddedSelectionServices::GetSelectedOid(std::int32_t index, std::string& oidText) {
    // Cleared first, so a bad position (E_INVALIDARG from ItemAt) leaves an empty text; with two
    // chosen objects, positions 0 and 1 work and 2 fails.
    oidText.clear();
    return RunServiceOperation("SelectionServices::GetSelectedOid",
                               [&] { oidText = ItemAt(model_.List().SelectedKeys(), index, 0); });
}

HRESULT EmbeddedSelectionServices::GetSelectedName(std::int32_t index, std::string& name) {
    // The name is the object's stored name, which is empty for an unnamed object even though the
    // list shows it as "OID - n".
    name.clear();
    return RunServiceOperation("SelectionServices::GetSelectedName",
                               [&] { name = ItemAt(model_.SelectedNames(), index, 0); });
}

} // namespace workspace_server
