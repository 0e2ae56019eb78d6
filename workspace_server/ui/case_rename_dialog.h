#pragma once

#include "workspace_server/ui/case_rename_model.h"
#include "workspace_server/ui/choice_dialog.h"

class QLineEdit;

namespace workspace_server {

// "Rename Case": the workspace's cases and the new name of the chosen one. Choosing a
// case puts its name in the new name field, ready to be overtyped; OK is enabled while
// the new name holds text and differs from the old. Opened with a case chosen already (a
// name the server refused), it starts in the new name field.
class CaseRenameDialog : public ChoiceDialog {
    Q_OBJECT

public:
    CaseRenameDialog(CaseRenameModel& model, QWidget* parent = nullptr);

    QLineEdit* NewNameEdit() const { return newName_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnCaseChosen();

    CaseRenameModel& model_;
    QLineEdit* newName_ = nullptr;
};

} // namespace workspace_server
