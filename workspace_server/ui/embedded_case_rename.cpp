#include "workspace_server/ui/embedded_case_rename.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/case_rename_dialog.h"
#include "workspace_server/ui/dialog_owner.h"

namespace workspace_server {

HRESULT EmbeddedCaseRename::Show(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                                 bool& ok) {
    ok = false;
    // Shown again after a confirmed showing, the dialog is where the user left it: the
    // caller found the new name refused, and the user puts it right.
    const bool again = accepted_;
    accepted_ = false;
    HRESULT hr =
        RunServiceOperation("CaseRename::Show", workspace, TransactionKind::Read,
                            [&](ServiceContext& context) { model_.Reload(context.store); });
    if (Failed(hr)) {
        return hr;
    }
    return RunServiceOperation("CaseRename::Show", [&] {
        RequireWidgetApplication();
        if (!again) {
            model_.Restart();
        }
        CaseRenameDialog dialog(model_, OwnerWidget(ownerWindow));
        ok = accepted_ = RunModal(dialog);
    });
}

HRESULT EmbeddedCaseRename::GetOldName(std::string& name) {
    name = accepted_ ? model_.OldName() : std::string();
    return S_OK;
}

HRESULT EmbeddedCaseRename::GetNewName(std::string& name) {
    name = accepted_ ? model_.NewName() : std::string();
    return S_OK;
}

} // namespace workspace_server
