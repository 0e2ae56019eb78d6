#include "workspace_server/ui/project_management_dialog.h"

#include "workspace_server/ui/ui_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace workspace_server {

ProjectManagementDialog::ProjectManagementDialog(ProjectSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setWindowTitle(tr("Project Management"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(ToQString(settings.name), this);
    name_->setObjectName("name");
    name_->setReadOnly(true);
    form->addRow(tr("Workspace:"), name_);
    description_ = new QPlainTextEdit(ToQString(settings.description), this);
    description_->setObjectName("description");
    form->addRow(tr("&Description:"), description_);
    layout->addLayout(form);
    restricted_ = new QCheckBox(tr("&Restrict component and enumeration management"), this);
    restricted_->setObjectName("restricted");
    restricted_->setChecked(settings.managementRestricted);
    layout->addWidget(restricted_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(description_, &QPlainTextEdit::textChanged, this, &ProjectManagementDialog::UpdateOk);
    UpdateOk();
    resize(460, 320);
}

// The store refuses longer descriptions; OK stays off rather than failing after the fact.
void ProjectManagementDialog::UpdateOk() {
    bool fits = ToUtf8String(description_->toPlainText()).size() <=
                ProjectSettingsStore::kMaxDescriptionBytes;
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(fits);
}

void ProjectManagementDialog::accept() {
    if (!buttons_->button(QDialogButtonBox::Ok)->isEnabled()) {
        return;
    }
    settings_.description = ToUtf8String(description_->toPlainText());
    settings_.managementRestricted = restricted_->isChecked();
    QDialog::accept();
}

} // namespace workspace_server
