#pragma once

#include "workspace_server/ui/case_choice_model.h"

#include <string>

namespace workspace_server {

// The case rename dialog's data and choice: the case to rename and its new name. The
// rename can be confirmed only while the new name holds text and differs from the old.
class CaseRenameModel {
public:
    CaseRenameModel() = default;

    CaseChoiceModel& Cases() { return cases_; }
    const CaseChoiceModel& Cases() const { return cases_; }

    // Chooses a case and starts its new name from its old one.
    bool ChooseCase(const std::string& name);
    // After the user chose a case in the list: start the new name from the old one.
    void StartNewNameFromChoice() { newName_ = OldName(); }
    void SetNewName(std::string name) { newName_ = std::move(name); }
    const std::string& TypedName() const { return newName_; }

    std::string OldName() const { return cases_.SelectedName(); }
    // The typed name without the spaces around it.
    std::string NewName() const;
    bool CanAccept() const;
    // Reads the workspace's cases again; the chosen case, while it is still there, and the
    // typed name stay.
    void Reload(WorkspaceStore& store);
    // Back to the state a dialog opens in: nothing chosen, no new name.
    void Restart();

private:
    CaseChoiceModel cases_;
    std::string newName_;
};

} // namespace workspace_server
