/*
 * Builds the Export Package dialog from a PackageExportSettings and reads the chosen settings back
 * from its widgets through Settings. The file row comes from AddPackageFileRow, which creates
 * file_ and browse_. Browse asks the UI host for a save file, starting from the current path, and
 * Check keeps OK enabled only while the trimmed path is non-empty.
 */
#include "workspace_server/packages/package_export_dialog.h"

#include "workspace_server/packages/package_file_dialogs.h"
#include "workspace_server/ui/ui_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace workspace_server {

PackageExportDialog::PackageExportDialog(const PackageExportSettings& settings, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Export Package"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    // AddPackageFileRow sets file_ and browse_ through its reference parameters, so the
    // connections below must come after this call.
    AddPackageFileRow(*this, *form, settings.packageFile, file_, browse_);

    cases_ = new QComboBox(this);
    cases_->setObjectName("cases");
    cases_->addItem(tr("Every case with values"));
    cases_->addItem(tr("The governing case only"));
    // Item 0 is every case and item 1 the governing case only; Settings maps the index back the
    // same way.
    cases_->setCurrentIndex(settings.governingCaseOnly ? 1 : 0);
    form->addRow(tr("&Cases:"), cases_);

    description_ = new QLineEdit(ToQString(settings.description), this);
    description_->setObjectName("description");
    form->addRow(tr("&Description:"), description_);
    layout->addLayout(form);

    history_ = new QCheckBox(tr("Include the change &history"), this);
    history_->setObjectName("history");
    history_->setChecked(settings.includeHistory);
    files_ = new QCheckBox(tr("Include the content of file&s"), this);
    files_->setObjectName("files");
    files_->setChecked(settings.includeFiles);
    folders_ = new QCheckBox(tr("Keep the f&older structure"), this);
    folders_->setObjectName("folders");
    folders_->setChecked(settings.folderStructure);
    layout->addWidget(history_);
    layout->addWidget(files_);
    layout->addWidget(folders_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    layout->addStretch(1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse_, &QPushButton::clicked, this, &PackageExportDialog::Browse);
    connect(file_, &QLineEdit::textChanged, this, &PackageExportDialog::Check);
    // The width is fixed at 480, with the height the layout asks for.
    resize(480, sizeHint().height());
    // Called once here because textChanged fires only on later edits, so OK starts disabled when
    // the given path is blank.
    Check();
}

PackageExportSettings PackageExportDialog::Settings() const {
    PackageExportSettings settings;
    settings.governingCaseOnly = cases_->currentIndex() == 1;
    settings.includeHistory = history_->isChecked();
    settings.includeFiles = files_->isChecked();
    settings.folderStructure = folders_->isChecked();
    // The path is trimmed, but the description is kept exactly as typed.
    settings.packageFile = ToUtf8String(file_->text().trimmed());
    settings.description = ToUtf8String(description_->text());
    return settings;
}

void PackageExportDialog::Browse() {
    // A cancelled choice leaves the path as it was.
    if (std::optional<std::string> chosen =
            ChoosePackageToWrite(ToUtf8String(file_->text().trimmed()))) {
        file_->setText(ToQString(*chosen));
    }
}

void PackageExportDialog::Check() {
    ok_->setEnabled(!file_->text().trimmed().isEmpty());
}

} // namespace workspace_server
