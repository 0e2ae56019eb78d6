#pragma once

#include "workspace_server/services/core/project_settings.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;

namespace workspace_server {

// "Project Management": the workspace's name (read only), its description and whether
// reference data management is restricted. OK copies the edits into the settings given.
class ProjectManagementDialog : public QDialog {
    Q_OBJECT

public:
    ProjectManagementDialog(ProjectSettings& settings, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return name_; }
    QPlainTextEdit* DescriptionEdit() const { return description_; }
    QCheckBox* RestrictedBox() const { return restricted_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

    void accept() override;

private:
    void UpdateOk();

    ProjectSettings& settings_;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QCheckBox* restricted_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

} // namespace workspace_server
