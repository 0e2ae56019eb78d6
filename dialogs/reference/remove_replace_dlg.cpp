/*
 * Builds the remove-or-replace choice for an enumeration option: three radio buttons, the combo of
 * the other options under the second, a text box under the third, then OK/Cancel. UpdateControls
 * enables each input only while its button is checked, and disables OK only for a new option with
 * no text. Replacement reads whichever input the checked button owns. OK is wired to the plain
 * QDialog::accept, so no name is checked before the dialog closes.
 */
#include "dialogs/reference/remove_replace_dlg.h"

#include "dialogs/common/dialog_units.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CRemoveReplaceDlg::CRemoveReplaceDlg(const std::string& option,
                                     const std::vector<std::string>& otherOptions, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Choose Remove/Replace Option For Option " + QString::fromStdString(option));
    remove_ = new QRadioButton("Remove and clear any existing usage", this);
    replaceExisting_ = new QRadioButton("Remove and replace with an existing option", this);
    replaceNew_ = new QRadioButton("Remove and replace with new option", this);
    existing_ = new QComboBox(this);
    // The combo lists otherOptions in the given order; with none it stays empty, and choosing
    // replace-with-existing then gives an empty Replacement, the same as a plain removal.
    for (const std::string& other : otherOptions) {
        existing_->addItem(QString::fromStdString(other));
    }
    newOption_ = new QLineEdit(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // This order places each input directly under its radio button.
    for (QWidget* widget : std::initializer_list<QWidget*>{remove_, replaceExisting_, existing_,
                                                           replaceNew_, newOption_}) {
        layout->addWidget(widget);
    }
    layout->addWidget(buttons);
    remove_->setChecked(true);
    // All three buttons are watched: a switch between remove and replace-existing never toggles
    // replaceNew_, yet it must still enable or disable the combo.
    for (QRadioButton* button : {remove_, replaceExisting_, replaceNew_}) {
        connect(button, &QRadioButton::toggled, this, &CRemoveReplaceDlg::UpdateControls);
    }
    connect(newOption_, &QLineEdit::textChanged, this, &CRemoveReplaceDlg::UpdateControls);
    UpdateControls();
    FitToLayoutAndTitle(*this);
}

void CRemoveReplaceDlg::UpdateControls() {
    existing_->setEnabled(replaceExisting_->isChecked());
    newOption_->setEnabled(replaceNew_->isChecked());
    // OK is off only when replace-new is chosen with an empty box; a replace-existing choice is
    // never checked here.
    ok_->setEnabled(!replaceNew_->isChecked() || !newOption_->text().isEmpty());
}

std::string CRemoveReplaceDlg::Replacement() const {
    if (replaceExisting_->isChecked()) {
        return existing_->currentText().toStdString();
    }
    if (replaceNew_->isChecked()) {
        return newOption_->text().toStdString();
    }
    return {};
}
