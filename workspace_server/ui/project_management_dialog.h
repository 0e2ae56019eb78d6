#pragma once

#include "workspace_server/services/core/project_settings.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace workspace_server {

// "Project Management": the workspace's name (read only), its description, whether
// reference data management is restricted, and its exchange: the shared hub folder (typed
// or chosen with "Browse...") and the workspace's discipline. OK copies the edits into the
// settings given.
class ProjectManagementDialog : public QDialog {
    Q_OBJECT

public:
    ProjectManagementDialog(ProjectSettings& settings, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return name_; }
    QPlainTextEdit* DescriptionEdit() const { return description_; }
    QCheckBox* RestrictedBox() const { return restricted_; }
    QLineEdit* HubFolderEdit() const { return hubFolder_; }
    QPushButton* BrowseButton() const { return browse_; }
    QLineEdit* DisciplineEdit() const { return discipline_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

    void accept() override;

private:
    void UpdateOk();
    void BrowseHubFolder();

    ProjectSettings& settings_;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QCheckBox* restricted_ = nullptr;
    QLineEdit* hubFolder_ = nullptr;
    QPushButton* browse_ = nullptr;
    QLineEdit* discipline_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

} // namespace workspace_server
