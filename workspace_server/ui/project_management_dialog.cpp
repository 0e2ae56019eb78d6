/*
 * Implements the Project Management dialog over a ProjectSettings held by reference. The
 * constructor fills the widgets from the settings. UpdateOk keeps OK enabled only while the edits
 * fit the store's byte limits and the hub folder is empty or absolute. accept writes the edits
 * back. Cancel leaves the settings untouched, and the settings object must outlive the dialog.
 */
#include "workspace_server/ui/project_management_dialog.h"

#include "platform/ui_host.h"
#include "workspace_server/ui/ui_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

namespace workspace_server {

ProjectManagementDialog::ProjectManagementDialog(ProjectSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setWindowTitle(tr("Project Management"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(ToQString(settings.name), this);
    name_->setObjectName("name");
    // The name is shown but never written back by accept.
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
    auto* exchange = new QFormLayout;
    hubFolder_ = new QLineEdit(ToQString(settings.exchangeHubFolder), this);
    hubFolder_->setObjectName("hubFolder");
    browse_ = new QPushButton(tr("Bro&wse..."), this);
    browse_->setObjectName("browseHubFolder");
    auto* hubRow = new QHBoxLayout;
    hubRow->addWidget(hubFolder_);
    hubRow->addWidget(browse_);
    // A row of a layout takes no buddy by itself: the label is given the folder box.
    auto* hubLabel = new QLabel(tr("Exchange &hub folder:"), this);
    hubLabel->setBuddy(hubFolder_);
    exchange->addRow(hubLabel, hubRow);
    discipline_ = new QLineEdit(ToQString(settings.discipline), this);
    discipline_->setObjectName("discipline");
    // setMaxLength counts characters while the store's limit is in bytes, so multi-byte text can
    // still exceed it; UpdateOk checks the UTF-8 size as well.
    discipline_->setMaxLength(static_cast<int>(ProjectSettingsStore::kMaxDisciplineBytes));
    exchange->addRow(tr("D&iscipline:"), discipline_);
    layout->addLayout(exchange);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Every editable text re-runs UpdateOk; the check box has no limit and is not connected.
    connect(description_, &QPlainTextEdit::textChanged, this, &ProjectManagementDialog::UpdateOk);
    connect(hubFolder_, &QLineEdit::textChanged, this, &ProjectManagementDialog::UpdateOk);
    connect(discipline_, &QLineEdit::textChanged, this, &ProjectManagementDialog::UpdateOk);
    connect(browse_, &QPushButton::clicked, this, &ProjectManagementDialog::BrowseHubFolder);
    // Called once, so OK already reflects settings that arrive too long or with a relative hub
    // folder.
    UpdateOk();
    resize(460, 380);
}

// The store refuses what would not fit and a relative hub folder; OK stays off rather than
// failing after the fact.
void ProjectManagementDialog::UpdateOk() {
    // Trimmed before measuring, matching how accept trims it before saving.
    std::string hub = ToUtf8String(hubFolder_->text().trimmed());
    // Sizes are UTF-8 bytes, not characters: ten "é" characters count as 20 bytes. The discipline
    // is measured untrimmed, so trailing spaces count against its limit even though accept trims
    // them. An empty hub folder is allowed; otherwise std::filesystem must judge it absolute, so
    // "shared/hub" disables OK.
    bool fits =
        ToUtf8String(description_->toPlainText()).size() <=
            ProjectSettingsStore::kMaxDescriptionBytes &&
        hub.size() <= ProjectSettingsStore::kMaxHubFolderBytes &&
        ToUtf8String(discipline_->text()).size() <= ProjectSettingsStore::kMaxDisciplineBytes &&
        (hub.empty() || std::filesystem::path(hub).is_absolute());
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(fits);
}

void ProjectManagementDialog::BrowseHubFolder() {
    std::optional<std::string> folder = platform::CurrentUiHost().ChooseFolder(
        "Exchange Hub Folder", ToUtf8String(hubFolder_->text()));
    // No value means the chooser was dismissed, and the typed text stays.
    if (folder) {
        // setText fires textChanged, so UpdateOk re-checks the chosen folder.
        hubFolder_->setText(ToQString(*folder));
    }
}

void ProjectManagementDialog::accept() {
    // accept can be reached by a direct call as well as by the button, so it repeats the OK state
    // rather than saving edits UpdateOk rejected.
    if (!buttons_->button(QDialogButtonBox::Ok)->isEnabled()) {
        return;
    }
    // The description is stored as typed; the hub folder and discipline are stored trimmed.
    settings_.description = ToUtf8String(description_->toPlainText());
    settings_.managementRestricted = restricted_->isChecked();
    settings_.exchangeHubFolder = ToUtf8String(hubFolder_->text().trimmed());
    settings_.discipline = ToUtf8String(discipline_->text().trimmed());
    // Called last, once settings_ already holds the edits.
    QDialog::accept();
}

} // namespace workspace_server
