/*
 * Implements the revision prompt. Both edits' textChanged signals drive UpdateOk. showEvent
 * reloads the edits from the public fields each time the program shows the dialog. accept refuses
 * unless both edits hold text, and only then copies them back. Callers set the fields, call exec,
 * and read the fields after Accepted.
 */
#include "dialogs/documents/revision_dlg.h"

#include "dialogs/common/dialog_units.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

CRevisionDlg::CRevisionDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Corvane Halvorn Explorer V12");

    revisionLevelEdit_ = new QLineEdit(this);
    revisionLevelEdit_->setObjectName("revisionLevel");
    issueReasonEdit_ = new QLineEdit(this);
    issueReasonEdit_->setObjectName("issueReason");

    auto* buttons = new QDialogButtonBox(this);
    okButton_ = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    okButton_->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRevisionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRevisionDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter the revision level:", this));
    layout->addWidget(revisionLevelEdit_);
    layout->addWidget(new QLabel("Enter the issue reason:", this));
    layout->addWidget(issueReasonEdit_);
    layout->addStretch();
    layout->addWidget(buttons);

    connect(revisionLevelEdit_, &QLineEdit::textChanged, this, &CRevisionDlg::UpdateOk);
    connect(issueReasonEdit_, &QLineEdit::textChanged, this, &CRevisionDlg::UpdateOk);

    // For example, with an average character width of 7 and a font height of 16 pixels, 188 by 98
    // dialog units give 329 by 196 pixels.
    resize(DialogUnitsToPixels(*this, 188, 98));
    UpdateOk();
}

// Each opening starts from the fields, as the caller left them.
void CRevisionDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window.
    // Reloading then would overwrite what the user typed.
    if (event->spontaneous()) {
        return;
    }
    revisionLevelEdit_->setText(QString::fromStdString(revisionLevel));
    issueReasonEdit_->setText(QString::fromStdString(issueReason));
    UpdateOk();
    revisionLevelEdit_->setFocus();
}

void CRevisionDlg::accept() {
    // Guards calls to accept that do not pass through the disabled OK button.
    if (!BothFilled()) {
        return;
    }
    revisionLevel = revisionLevelEdit_->text().toStdString();
    issueReason = issueReasonEdit_->text().toStdString();
    QDialog::accept();
}

bool CRevisionDlg::BothFilled() const {
    return !revisionLevelEdit_->text().isEmpty() && !issueReasonEdit_->text().isEmpty();
}

void CRevisionDlg::UpdateOk() {
    okButton_->setEnabled(BothFilled());
}
