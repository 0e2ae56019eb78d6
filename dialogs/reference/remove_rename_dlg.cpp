/*
 * Builds the remove-or-rename choice for a display component: two radio buttons, a name box and
 * OK/Cancel in one column. UpdateControls keeps the name box usable only while Rename is checked,
 * and keeps OK enabled unless Rename is checked with an empty name. accept then asks the NameTaken
 * callback about the new name and keeps the dialog open with a warning when it is taken.
 */
#include "dialogs/reference/remove_rename_dlg.h"

#include "dialogs/common/dialog_units.h"
#include "dialogs/reference/component_lists.h"
#include "platform/ui_host.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CRemoveRenameDlg::CRemoveRenameDlg(const std::string& component, NameTaken nameTaken,
                                   QWidget* parent)
    : QDialog(parent), nameTaken_(std::move(nameTaken)) {
    setWindowTitle("Choose Remove/Rename Option For Display Component " +
                   QString::fromStdString(component));
    remove_ = new QRadioButton("Remove and clear any existing usage", this);
    rename_ = new QRadioButton("Rename to new name", this);
    newName_ = new QLineEdit(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRemoveRenameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(remove_);
    layout->addWidget(rename_);
    layout->addWidget(newName_);
    layout->addWidget(buttons);
    // Remove is the starting choice, so once UpdateControls runs below, the name box starts
    // disabled and OK enabled.
    remove_->setChecked(true);
    // Only rename_'s toggle is watched: the two buttons share a parent, so any change of choice
    // toggles rename_.
    connect(rename_, &QRadioButton::toggled, this, &CRemoveRenameDlg::UpdateControls);
    connect(newName_, &QLineEdit::textChanged, this, &CRemoveRenameDlg::UpdateControls);
    UpdateControls();
    FitToLayoutAndTitle(*this);
}

void CRemoveRenameDlg::UpdateControls() {
    newName_->setEnabled(rename_->isChecked());
    // Rename checked with "" disables OK; with Remove checked, OK is enabled whatever the box
    // holds.
    ok_->setEnabled(!rename_->isChecked() || !newName_->text().isEmpty());
}

std::string CRemoveRenameDlg::Replacement() const {
    // Text typed while Remove is checked is ignored.
    return rename_->isChecked() ? newName_->text().toStdString() : std::string();
}

void CRemoveRenameDlg::accept() {
    // Only a rename is checked against taken names; a refused name keeps the dialog open with
    // focus back in the name box.
    if (rename_->isChecked() && nameTaken_(Replacement())) {
        platform::CurrentUiHost().ShowMessage({kComponentNameExists, "",
                                               platform::MessageIcon::Warning,
                                               platform::MessageButtons::Ok});
        newName_->setFocus();
        return;
    }
    QDialog::accept();
}
