/*
 * Offers the workspace's class views as a list for the caller's own dialog to host; no dialog is
 * shown here. Initialise keeps the settings path and loads the views in a read transaction.
 * GetCount, GetName and Select then work on 0-based positions in that list, and
 * GetSelectedClassView reads back the choice. CreatePicker builds a widget on the same
 * model_.List(), so choices made in the widget and through Select land in one selection.
 */
#include "workspace_server/ui/embedded_class_view_selector.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/choice_list_view.h"
#include "workspace_server/ui/indexed_choice.h"

namespace workspace_server {

HRESULT EmbeddedClassViewSelector::Initialise(const WorkspacePtr& workspace,
                                              const std::string& settingsPath) {
    settingsPath_ = settingsPath;
    return RunServiceOperation(
        "ClassViewSelector::Initialise", workspace, TransactionKind::Read,
        [&](ServiceContext& context) { model_.Load(context.store.Classes()); });
}

HRESULT EmbeddedClassViewSelector::GetCount(std::int32_t& count) {
    count = model_.Count();
    return S_OK;
}

HRESULT EmbeddedClassViewSelector::GetName(std::int32_t index, std::string& name) {
    name.clear();
    return RunServiceOperation("ClassViewSelector::GetName", [&] {
        // Positions run from 0 to Count-1: with 3 views, both 3 and -1 are E_INVALIDARG.
        if (index < 0 || index >= model_.Count()) {
            ThrowServiceError(E_INVALIDARG,
                              "There is no class view at position " + std::to_string(index));
        }
        name = model_.NameAt(index);
    });
}

HRESULT EmbeddedClassViewSelector::Select(std::int32_t index) {
    return RunServiceOperation("ClassViewSelector::Select", [&] {
        // -1 is the only index that clears the choice; any other position the list refuses is
        // E_INVALIDARG.
        if (index == -1) {
            model_.List().ClearSelection();
        } else if (!model_.List().Select(index)) {
            ThrowServiceError(E_INVALIDARG,
                              "There is no class view at position " + std::to_string(index));
        }
    });
}

HRESULT EmbeddedClassViewSelector::GetSelectedClassView(std::string& name) {
    name = model_.SelectedName();
    return S_OK;
}

ChoiceListView* EmbeddedClassViewSelector::CreatePicker(QWidget* parent) {
    // The widget is given parent, so Qt deletes it along with a non-null parent.
    return new ChoiceListView(model_.List(), ChoiceListView::Search::Hidden, parent);
}

} // namespace workspace_server
