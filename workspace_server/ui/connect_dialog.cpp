#include "workspace_server/ui/connect_dialog.h"

#include "platform/ui_host.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/ui/new_workspace_dialog.h"
#include "workspace_server/ui/ui_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace workspace_server {

ConnectDialog::ConnectDialog(ConnectModel& model, const QString& folder, QWidget* parent)
    : ChoiceDialog(model.List(), tr("Open Workspace"),
                   tr("Choose the workspace to open.\nWorkspaces folder: %1").arg(folder),
                   ChoiceListView::Search::Shown, parent),
      model_(model) {
    OkButton()->setText(tr("&Open"));
    // The buttons that add to the list sit under it, apart from Open and Cancel.
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    new_ = new QPushButton(tr("&New Workspace..."), row);
    demo_ = new QPushButton(tr("Create &Demo Workspace"), row);
    new_->setObjectName("newWorkspace");
    demo_->setObjectName("createDemo");
    for (QPushButton* button : {new_, demo_}) {
        button->setAutoDefault(false);
        rowLayout->addWidget(button);
    }
    rowLayout->addStretch(1);
    AddBelowList(row);
    demo_->setEnabled(model_.CanAddDemo());
    connect(new_, &QPushButton::clicked, this, &ConnectDialog::OnNewWorkspace);
    connect(demo_, &QPushButton::clicked, this, &ConnectDialog::OnDemo);
    resize(560, 420);
}

void ConnectDialog::OnNewWorkspace() {
    NewWorkspaceDialog dialog(
        [this](const std::string& name) { return model_.NewNameProblem(name); }, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (model_.AddNewWorkspace(dialog.Name()).empty()) {
        ShowAdded();
    }
}

void ConnectDialog::OnDemo() {
    if (model_.AddDemo()) {
        ShowAdded();
    }
}

void ConnectDialog::ShowAdded() {
    if (QLineEdit* search = List()->SearchBox()) {
        // Clearing the search shows every row; the model keeps the new row chosen.
        QSignalBlocker blocker(search);
        search->clear();
    }
    List()->Reload();
    demo_->setEnabled(model_.CanAddDemo());
    UpdateOk();
}

// After a failed creation the folder is what counts: what was made is there, what
// failed is not asked for any more, and the user chooses again.
void ConnectDialog::ShowFolderAgain() {
    std::string wanted = model_.ChosenName();
    try {
        model_.Load();
    } catch (const StorageError&) {
        return; // the message shown already says what is wrong with the folder
    }
    model_.List().SelectKey(wanted);
    ShowAdded();
}

void ConnectDialog::accept() {
    if (!OkButton()->isEnabled()) {
        return;
    }
    try {
        model_.Commit();
    } catch (const StorageError& error) {
        platform::CurrentUiHost().ShowMessage({error.what(), "Open Workspace",
                                               platform::MessageIcon::Error,
                                               platform::MessageButtons::Ok});
        ShowFolderAgain();
        return;
    }
    ChoiceDialog::accept();
}

} // namespace workspace_server
