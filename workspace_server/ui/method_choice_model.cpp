/*
 * Builds the choice list of catalog methods that apply to one object, keyed by method name. Load
 * fills it, Restart resets it before each dialog, and SelectedMethod reads the result.
 */
#include "workspace_server/ui/method_choice_model.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/methods/method_catalog.h"
#include "workspace_server/services/methods/method_runner.h"

namespace workspace_server {

MethodChoiceModel::MethodChoiceModel() : list_({"Method", "Kind", "Description"}) {}

void MethodChoiceModel::Load(WorkspaceStore& store, const MethodCatalog& catalog, Oid oid) {
    // The object's name and class display name are kept for the dialog's prompt.
    ObjectRecord object = MethodSubject(store, oid);
    objectName_ = object.name;
    classDisplayName_ = store.Classes().Get(object.classId).displayName;
    list_.Clear();
    for (BuiltInMethod* method : catalog.ApplicableTo(store.Classes(), object.className)) {
        // Any kind other than MethodKind::Method is shown as "Rule".
        const char* kind = method->Kind() == MethodKind::Method ? "Method" : "Rule";
        // Key and first column are both the method name, so the name is exactly what
        // SelectedMethod returns.
        list_.Add({method->Name(), {method->Name(), kind, method->Description()}});
    }
}

void MethodChoiceModel::Restart() {
    list_.SetFilter("");
    list_.ClearSelection();
}

std::string MethodChoiceModel::SelectedMethod() const {
    std::vector<std::string> names = list_.SelectedKeys();
    // Only the first selected key counts; with nothing chosen the result is an empty text.
    return names.empty() ? std::string() : names.front();
}

} // namespace workspace_server
