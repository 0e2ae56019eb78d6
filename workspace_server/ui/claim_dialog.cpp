/*
 * Builds the Claim Object dialog from a ClaimModel. It shows the subject rows, an optional note,
 * an explanation chosen by who holds the claim, and two radio buttons for the object or a copy.
 * The buttons start from the model's choice, and toggling writes the new choice straight into the
 * model. The caller therefore reads the result from the model after the dialog is accepted.
 */
#include "workspace_server/ui/claim_dialog.h"

#include "workspace_server/ui/claim_subject_form.h"
#include "workspace_server/ui/ui_text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace workspace_server {

namespace {

QString Explanation(const ClaimSubject& subject) {
    // There are three cases: another user holds the claim, the asking user holds it, or nobody
    // does.
    if (subject.IsClaimedByOther()) {
        return QObject::tr("%1 holds the claim on this object, so you can only claim a copy of it.")
            .arg(ToQString(subject.claimedBy));
    }
    if (subject.IsClaimedByUser()) {
        return QObject::tr("You hold the claim on this object already.");
    }
    return QObject::tr("Claiming takes the object into your scope so that you can change it.");
}

} // namespace

ClaimDialog::ClaimDialog(ClaimModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    const ClaimSubject& subject = model_.Subject();
    setWindowTitle(tr("Claim Object"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    AddClaimSubjectRows(*form, subject, this);
    layout->addLayout(form);
    if (!model_.Note().empty()) {
        auto* note = new QLabel(ToQString(model_.Note()), this);
        note->setObjectName("note");
        // Plain text makes the note show as written, never as markup.
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    auto* explanation = new QLabel(Explanation(subject), this);
    explanation->setObjectName("explanation");
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    auto* choice = new QGroupBox(tr("Claim"), this);
    auto* choiceLayout = new QVBoxLayout(choice);
    claimObject_ = new QRadioButton(tr("Claim the &object"), choice);
    claimCopy_ = new QRadioButton(tr("Claim a &copy"), choice);
    claimObject_->setObjectName("claimObject");
    claimCopy_->setObjectName("claimCopy");
    // The object button is disabled while another user holds the object, matching SetChoice's
    // refusal.
    claimObject_->setEnabled(model_.CanClaimObject());
    (model_.GetChoice() == ClaimModel::Choice::Object ? claimObject_ : claimCopy_)
        ->setChecked(true);
    choiceLayout->addWidget(claimObject_);
    choiceLayout->addWidget(claimCopy_);
    layout->addWidget(choice);
    // One connection covers both buttons: they share a group box and are exclusive, so checking
    // the copy unchecks the object and fires this with false. It is connected after the initial
    // check, so opening the dialog does not write to the model.
    connect(claimObject_, &QRadioButton::toggled, this, [this](bool checked) {
        model_.SetChoice(checked ? ClaimModel::Choice::Object : ClaimModel::Choice::Copy);
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addStretch(1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The width is fixed at 420 pixels, and the height is what the layout needs.
    resize(420, sizeHint().height());
}

void ClaimDialog::showEvent(QShowEvent* event) {
    // Once shown, the checked button takes the focus, so the arrow keys move straight between the
    // two choices.
    QDialog::showEvent(event);
    (claimObject_->isChecked() ? claimObject_ : claimCopy_)->setFocus(Qt::OtherFocusReason);
}

} // namespace workspace_server
