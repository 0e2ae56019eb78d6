/*
 * Adds four read-only rows to a form: object, class, owner and claim holder. Each value is a
 * plain-text label that the user can select with the mouse.
 */
#include "workspace_server/ui/claim_subject_form.h"

#include "workspace_server/ui/ui_text.h"

#include <QFormLayout>
#include <QLabel>

namespace workspace_server {

namespace {

QLabel* Value(const QString& text, const char* objectName, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The object names let code find each value label.
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

void AddClaimSubjectRows(QFormLayout& form, const ClaimSubject& subject, QWidget* parent) {
    // The holder reads "Nobody" when the object is unclaimed, "You" with the user's name when the
    // asking user holds it, and otherwise the holder's name.
    QString holder = !subject.IsClaimed() ? QObject::tr("Nobody")
                     : subject.IsClaimedByUser()
                         ? QObject::tr("You (%1)").arg(ToQString(subject.user))
                         : ToQString(subject.claimedBy);
    form.addRow(QObject::tr("Object:"), Value(ToQString(subject.name), "objectName", parent));
    form.addRow(QObject::tr("Class:"),
                Value(ToQString(subject.classDisplayName), "className", parent));
    form.addRow(QObject::tr("Owner:"), Value(ToQString(subject.owner), "owner", parent));
    form.addRow(QObject::tr("Claimed by:"), Value(holder, "claimedBy", parent));
}

} // namespace workspace_server
