/*
 * Keeps the case chosen for renaming, through its CaseChoiceModel, and the typed new name.
 */
#include "workspace_server/ui/case_rename_model.h"

#include "workspace_server/ui/ui_text.h"

namespace workspace_server {

bool CaseRenameModel::ChooseCase(const std::string& name) {
    if (!cases_.List().SelectKey(name)) {
        return false;
    }
    StartNewNameFromChoice();
    return true;
}

std::string CaseRenameModel::NewName() const {
    // Trimmed through QString: "  Draft " becomes "Draft".
    return ToUtf8String(ToQString(newName_).trimmed());
}

bool CaseRenameModel::CanAccept() const {
    std::string oldName = OldName();
    std::string newName = NewName();
    // With the old name "Draft", typing " Draft " gives the new name "Draft", which is equal, so
    // the rename cannot be accepted.
    return !oldName.empty() && !newName.empty() && newName != oldName;
}

void CaseRenameModel::Reload(WorkspaceStore& store) {
    const std::string chosen = OldName();
    cases_.LoadAll(store);
    cases_.List().SelectKey(chosen);
}

void CaseRenameModel::Restart() {
    cases_.Restart();
    newName_.clear();
}

} // namespace workspace_server
