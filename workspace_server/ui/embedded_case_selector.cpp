/*
 * Collects object ids, loads the cases that apply to them, and lets the user choose one in a modal
 * dialog with the caller's title. Clear, AddObject and SetSingleObject each change what Load would
 * read, so each drops loaded_. Until a Load succeeds, GetCaseCount reports 0 and Show loads first.
 * The prompt follows the object count, and a cancel clears the selection, so GetSelectedCase then
 * finds none.
 */
#include "workspace_server/ui/embedded_case_selector.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/dialog_owner.h"
#include "workspace_server/ui/indexed_choice.h"
#include "workspace_server/ui/ui_text.h"

namespace workspace_server {

HRESULT EmbeddedCaseSelector::Clear(std::int32_t) {
    objects_.clear();
    loaded_ = false;
    return S_OK;
}

HRESULT EmbeddedCaseSelector::AddObject(std::int32_t oid) {
    // Duplicate ids are kept as given, and the count in Show's prompt includes them.
    objects_.push_back(oid);
    loaded_ = false;
    return S_OK;
}

HRESULT EmbeddedCaseSelector::SetSingleObject(bool single) {
    singleObject_ = single;
    loaded_ = false;
    return S_OK;
}

HRESULT EmbeddedCaseSelector::Load(const WorkspacePtr& workspace) {
    // loaded_ is dropped before reading, so a failed Load leaves the selector unloaded rather than
    // offering the cases of an earlier load.
    loaded_ = false;
    HRESULT hr = RunServiceOperation(
        "CaseSelector::Load", workspace, TransactionKind::Read,
        [&](ServiceContext& context) { model_.LoadFor(context.store, objects_, singleObject_); });
    loaded_ = Succeeded(hr);
    return hr;
}

HRESULT EmbeddedCaseSelector::GetCaseCount(std::int32_t& count) {
    count = loaded_ ? model_.Count() : 0;
    return S_OK;
}

HRESULT EmbeddedCaseSelector::SetTitle(const std::string& title) {
    // An empty title falls back to kDefaultTitle, so the dialog is not given a blank caption.
    title_ = title.empty() ? kDefaultTitle : title;
    return S_OK;
}

HRESULT EmbeddedCaseSelector::Show(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                                   bool& ok) {
    ok = false;
    // Cases from an earlier successful Load are reused as long as no setter has dropped loaded_
    // since then.
    if (!loaded_) {
        HRESULT hr = Load(workspace);
        if (Failed(hr)) {
            return hr;
        }
    }
    return RunServiceOperation("CaseSelector::Show", [&] {
        RequireWidgetApplication();
        model_.Restart();
        // With 1 object the prompt reads "Choose a case of the object:"; with 3 it reads "Choose a
        // case of the 3 objects:". Zero objects also take the plural form.
        QString prompt = objects_.size() == 1 ? QObject::tr("Choose a case of the object:")
                                              : QObject::tr("Choose a case of the %1 objects:")
                                                    .arg(static_cast<qulonglong>(objects_.size()));
        ChoiceDialog dialog(model_.List(), ToQString(title_), prompt,
                            ChoiceListView::Search::Hidden, OwnerWidget(ownerWindow));
        dialog.resize(420, 320);
        ok = RunModal(dialog);
        if (!ok) {
            model_.List().ClearSelection();
        }
    });
}

HRESULT EmbeddedCaseSelector::GetSelectedCase(std::int32_t index, std::string& caseName) {
    caseName.clear();
    return RunServiceOperation("CaseSelector::GetSelectedCase",
                               [&] { caseName = ItemAt(model_.SelectedNames(), index, 1); });
}

} // namespace workspace_server
