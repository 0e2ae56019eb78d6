/*
 * Implements the object selector component. The setters only store what the caller passes, and
 * only the class changes what is offered. Show loads the objects of that class inside a read
 * transaction, then shows a searchable choice dialog outside it. GetSelection reports the chosen
 * objects as XML listing their OIDs, so it gives an empty Select element until Show has run and
 * been accepted.
 */
#include "workspace_server/ui/embedded_object_selector.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/dialog_owner.h"
#include "workspace_server/ui/ui_text.h"

namespace workspace_server {

HRESULT EmbeddedObjectSelector::SetClass(const std::string& className) {
    className_ = className;
    return S_OK;
}

HRESULT EmbeddedObjectSelector::SetSecondText(const std::string& text) {
    classView_ = text;
    return S_OK;
}

HRESULT EmbeddedObjectSelector::SetInteger(std::int32_t value) {
    integer_ = value;
    return S_OK;
}

HRESULT EmbeddedObjectSelector::SetSecondInteger(std::int32_t value) {
    secondInteger_ = value;
    return S_OK;
}

HRESULT EmbeddedObjectSelector::SetThirdText(const std::string& text) {
    thirdText_ = text;
    return S_OK;
}

HRESULT EmbeddedObjectSelector::Show(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                                     bool& ok) {
    // Set first, so every failure return leaves the caller with a dialog reported as not accepted.
    ok = false;
    // An empty class falls back to kDefaultClass, so SetClass("") and never calling SetClass offer
    // the same objects.
    std::string className = className_.empty() ? kDefaultClass : className_;
    std::string classDisplayName;
    HRESULT hr = RunServiceOperation(
        "ObjectSelector::Show", workspace, TransactionKind::Read, [&](ServiceContext& context) {
            model_.LoadOfClass(context.store, className);
            // The display name is read while the transaction is open, because the prompt is built
            // after it closes.
            classDisplayName = context.store.Classes().Get(className).displayName;
        });
    // A load failure, such as E_INVALIDARG for an unknown class, returns before any window opens.
    if (Failed(hr)) {
        return hr;
    }
    // The dialog runs outside the read transaction: the user may take their time.
    return RunServiceOperation("ObjectSelector::Show", [&] {
        RequireWidgetApplication();
        // Clears search text and selection left over from an earlier Show on this same component.
        model_.Restart();
        ChoiceDialog dialog(
            model_.List(), QObject::tr("Select Object"),
            QObject::tr("Choose an object of the kind %1:").arg(ToQString(classDisplayName)),
            ChoiceListView::Search::Shown, OwnerWidget(ownerWindow));
        ok = RunModal(dialog);
        // On cancel the selection is dropped, so GetSelection then returns a Select element with
        // no Option.
        if (!ok) {
            model_.List().ClearSelection();
        }
    });
}

HRESULT EmbeddedObjectSelector::GetSelection(std::string& selection) {
    selection = model_.SelectionText();
    return S_OK;
}

} // namespace workspace_server
