/*
 * Lets the user pick a method to run on one object, and runs a method through MethodRunner.
 * SetObject stores the object and forgets any earlier choice. Show needs that object: it loads the
 * object's methods with catalog_ in a read transaction and, on OK, keeps the chosen method in
 * chosen_ for GetSelectedMethod. RunMethod takes its own object and method and does not depend on
 * Show.
 */
#include "workspace_server/ui/embedded_method_selector.h"

#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/methods/method_runner.h"
#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/dialog_owner.h"
#include "workspace_server/ui/ui_text.h"

namespace workspace_server {

HRESULT EmbeddedMethodSelector::SetObject(std::int32_t oid) {
    oid_ = oid;
    chosen_.clear();
    return S_OK;
}

HRESULT EmbeddedMethodSelector::Show(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                                     bool& ok) {
    ok = false;
    // Cleared on every Show, so a cancel or a failure leaves no method from an earlier showing.
    chosen_.clear();
    // Show needs SetObject first; without it the result is E_UNEXPECTED and no dialog opens.
    if (!oid_) {
        return RunServiceOperation("MethodSelector::Show", [] {
            ThrowServiceError(E_UNEXPECTED, "No object was given to run a method on");
        });
    }
    HRESULT hr = RunServiceOperation(
        "MethodSelector::Show", workspace, TransactionKind::Read,
        [&](ServiceContext& context) { model_.Load(context.store, catalog_, *oid_); });
    if (Failed(hr)) {
        return hr;
    }
    return RunServiceOperation("MethodSelector::Show", [&] {
        RequireWidgetApplication();
        model_.Restart();
        // For an object "Pump 1" of class "Pump", the prompt reads: Choose a method to run on
        // "Pump 1" (Pump):
        QString prompt =
            QObject::tr("Choose a method to run on \"%1\" (%2):")
                .arg(ToQString(model_.ObjectName()), ToQString(model_.ClassDisplayName()));
        ChoiceDialog dialog(model_.List(), QObject::tr(kTitle), prompt,
                            ChoiceListView::Search::Hidden, OwnerWidget(ownerWindow));
        dialog.resize(620, 300);
        ok = RunModal(dialog);
        if (ok) {
            // The choice is copied out on OK, so it stays in chosen_ whatever later happens to the
            // model's selection.
            chosen_ = model_.SelectedMethod();
        } else {
            model_.List().ClearSelection();
        }
    });
}

HRESULT EmbeddedMethodSelector::GetSelectedMethod(std::string& method) {
    method = chosen_;
    return S_OK;
}

HRESULT EmbeddedMethodSelector::RunMethod(const WorkspacePtr& workspace, std::int32_t oid,
                                          const std::string& method, std::int32_t, std::int32_t,
                                          platform::Variant& result) {
    // The two integer arguments are not used; the method's result comes back through result.
    return MethodRunner(catalog_).Run(workspace, oid, method, result);
}

} // namespace workspace_server
