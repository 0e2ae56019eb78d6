#pragma once

#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/connect_model.h"

class QPushButton;

namespace workspace_server {

// "Open Workspace": the workspaces of the workspaces folder, with buttons to add a new
// empty workspace and the demo workspace. What was added is made when the user opens a
// workspace; Cancel leaves the folder as it was.
class ConnectDialog : public ChoiceDialog {
    Q_OBJECT

public:
    ConnectDialog(ConnectModel& model, const QString& folder, QWidget* parent = nullptr);

    QPushButton* NewButton() const { return new_; }
    QPushButton* DemoButton() const { return demo_; }

    void accept() override;

private:
    void OnNewWorkspace();
    void OnDemo();
    void ShowAdded();
    void ShowFolderAgain();

    ConnectModel& model_;
    QPushButton* new_ = nullptr;
    QPushButton* demo_ = nullptr;
};

} // namespace workspace_server
