/*
 * Builds a small modal prompt for a case name: a line edit above OK and Cancel, with OK as the
 * default button and enabled only while the edit holds text. After the dialog is accepted,
 * CaseName returns the typed text as UTF-8.
 */
#include "dialogs/cases/create_case_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CreateCaseDlg::CreateCaseDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Create Case");
    nameEdit_ = new QLineEdit(this);
    auto* buttons = new QDialogButtonBox(this);
    okButton_ = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    okButton_->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Case Name", this));
    layout->addWidget(nameEdit_);
    layout->addWidget(buttons);
    // OK starts disabled because textChanged fires only on a change. Without this, the empty edit
    // at construction would leave OK enabled.
    okButton_->setEnabled(false);
    connect(nameEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { okButton_->setEnabled(!text.isEmpty()); });
}

std::string CreateCaseDlg::CaseName() const {
    return nameEdit_->text().toUtf8().toStdString();
}
