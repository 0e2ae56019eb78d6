/*
 * Shows the object's claim details through AddClaimSubjectRows, then a question. Both the wording
 * of the question and whether Release works depend on subject.IsClaimedByOther(). Release accepts
 * the dialog and Cancel rejects it.
 */
#include "workspace_server/ui/unclaim_dialog.h"

#include "workspace_server/ui/claim_subject_form.h"
#include "workspace_server/ui/ui_text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace workspace_server {

UnclaimDialog::UnclaimDialog(const ClaimSubject& subject, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Unclaim Object"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    AddClaimSubjectRows(*form, subject, this);
    layout->addLayout(form);
    // For a claim held by someone else, the text names the holder instead of the object.
    QString question =
        subject.IsClaimedByOther()
            ? tr("The claim belongs to %1; only they can release it.")
                  .arg(ToQString(subject.claimedBy))
            : tr("Release your claim on %1? It returns to the workspace's scope, where "
                 "others can claim it.")
                  .arg(ToQString(subject.name));
    auto* text = new QLabel(question, this);
    text->setObjectName("question");
    // Plain text keeps user and object names from being read as rich-text markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    release_ = buttons->addButton(tr("&Release"), QDialogButtonBox::AcceptRole);
    // A foreign claim disables Release, leaving Cancel as the only working button. Release is made
    // the default only when enabled, so Enter never targets a disabled button.
    release_->setEnabled(!subject.IsClaimedByOther());
    release_->setDefault(release_->isEnabled());
    layout->addStretch(1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The width is fixed while the height follows the layout, so the wrapped question fits.
    resize(420, sizeHint().height());
}

} // namespace workspace_server
