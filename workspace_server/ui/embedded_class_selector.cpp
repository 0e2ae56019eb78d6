/*
 * Lets a caller choose one or more classes from the workspace's classes in a modal dialog with a
 * search box. The setters only pass the root class, the current class and the creatable-only flag
 * to model_. Load reads the classes inside a read transaction, and Show loads first if the model
 * has nothing loaded. Selected counts and names are read from model_ afterwards, and a cancel
 * clears the selection.
 */
#include "workspace_server/ui/embedded_class_selector.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/dialog_owner.h"
#include "workspace_server/ui/indexed_choice.h"
#include "workspace_server/ui/ui_text.h"

namespace workspace_server {

namespace {

// With a current class set, the prompt is "The current class is X. Choose a class for it:".
// Otherwise, with a tree root, it is "Choose a class of the kind Y:". With neither, it is just
// "Choose a class:". The current class wins when both are set, and the wording turns plural when
// several classes may be chosen.
QString Prompt(const ClassSelectorModel& model) {
    QString what = model.List().Multiple() ? QObject::tr("Choose one or more classes")
                                           : QObject::tr("Choose a class");
    if (!model.CurrentDisplayName().empty()) {
        return QObject::tr("The current class is %1. %2 for it:")
            .arg(ToQString(model.CurrentDisplayName()), what);
    }
    if (!model.TreeRootDisplayName().empty()) {
        return QObject::tr("%1 of the kind %2:").arg(what, ToQString(model.TreeRootDisplayName()));
    }
    return what + ":";
}

} // namespace

HRESULT EmbeddedClassSelector::SetRootClass(const std::string& className) {
    model_.SetRootClass(className);
    return S_OK;
}

HRESULT EmbeddedClassSelector::SetCurrentClass(const std::string& className) {
    model_.SetCurrentClass(className);
    return S_OK;
}

HRESULT EmbeddedClassSelector::SetFlag(bool flag) {
    // The interface's single flag restricts the offer to creatable classes.
    model_.SetCreatableOnly(flag);
    return S_OK;
}

HRESULT EmbeddedClassSelector::Load(const WorkspacePtr& workspace) {
    return RunServiceOperation(
        "ClassSelector::Load", workspace, TransactionKind::Read,
        [&](ServiceContext& context) { model_.Load(context.store.Classes()); });
}

HRESULT EmbeddedClassSelector::GetOfferedCount(std::int32_t& count) {
    // Reports 0 until a load has succeeded; it does not load on its own.
    count = model_.IsLoaded() ? model_.OfferedCount() : 0;
    return S_OK;
}

HRESULT EmbeddedClassSelector::Show(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                                    bool& ok) {
    ok = false;
    // Whether to load is decided by the model, so classes loaded by an earlier successful Load are
    // reused.
    if (!model_.IsLoaded()) {
        HRESULT hr = Load(workspace);
        if (Failed(hr)) {
            return hr;
        }
    }
    return RunServiceOperation("ClassSelector::Show", [&] {
        RequireWidgetApplication();
        model_.Restart();
        ChoiceDialog dialog(model_.List(), QObject::tr("Select Class"), Prompt(model_),
                            ChoiceListView::Search::Shown, OwnerWidget(ownerWindow));
        ok = RunModal(dialog);
        if (!ok) {
            model_.List().ClearSelection();
        }
    });
}

HRESULT EmbeddedClassSelector::GetSelectedCount(std::int32_t& count) {
    // Read straight from the list, so this is 0 after a cancel.
    count = static_cast<std::int32_t>(model_.List().Selected().size());
    return S_OK;
}

HRESULT EmbeddedClassSelector::GetSelectedClassName(std::int32_t index, std::string& className) {
    className.clear();
    return RunServiceOperation("ClassSelector::GetSelectedClassName",
                               [&] { className = ItemAt(model_.SelectedNames(), index, 1); });
}

} // namespace workspace_server
