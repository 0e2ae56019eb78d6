/*
 * Builds the Import Package dialog: the shared file row and a choice of what happens when an
 * imported name is already taken. File and NameClash read the choices back. Browse asks the UI
 * host for an open file, starting from the current path, and Check keeps OK enabled only while the
 * trimmed path is non-empty.
 */
#include "workspace_server/packages/package_import_dialog.h"

#include "workspace_server/packages/package_file_dialogs.h"
#include "workspace_server/ui/ui_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace workspace_server {

PackageImportDialog::PackageImportDialog(const std::string& file, PackageNameClash clash,
                                         QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Import Package"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    // Sets file_ and browse_, which the connections below need.
    AddPackageFileRow(*this, *form, file, file_, browse_);

    nameClash_ = new QComboBox(this);
    nameClash_->setObjectName("nameClash");
    nameClash_->addItem(tr("Give the imported object a free name, e.g. \"P-101A (2)\""));
    nameClash_->addItem(tr("Keep the name of the package"));
    // Item 1 is kPackageKeepNames, and any other clash value selects item 0, renaming; NameClash
    // maps the index back the same way.
    nameClash_->setCurrentIndex(clash == kPackageKeepNames ? 1 : 0);
    form->addRow(tr("When a &name is taken:"), nameClash_);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    layout->addStretch(1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse_, &QPushButton::clicked, this, &PackageImportDialog::Browse);
    connect(file_, &QLineEdit::textChanged, this, &PackageImportDialog::Check);
    resize(480, sizeHint().height());
    // Sets the initial OK state, since textChanged covers only later edits.
    Check();
}

std::string PackageImportDialog::File() const {
    return ToUtf8String(file_->text().trimmed());
}

PackageNameClash PackageImportDialog::NameClash() const {
    return nameClash_->currentIndex() == 1 ? kPackageKeepNames : kPackageRenameClashes;
}

void PackageImportDialog::Browse() {
    // Starts from the trimmed path; a cancelled choice keeps that path.
    if (std::optional<std::string> chosen = ChoosePackageToRead(File())) {
        file_->setText(ToQString(*chosen));
    }
}

void PackageImportDialog::Check() {
    ok_->setEnabled(!file_->text().trimmed().isEmpty());
}

} // namespace workspace_server
