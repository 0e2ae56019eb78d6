/*
 * Shows one security object's owner, restricted flag and user list, and passes the user's edits
 * back to that object. SetSecurity reads all values first and puts them into the widgets only when
 * every read succeeded. Otherwise, and at construction, ShowUnavailable clears everything.
 * Toggling the restricted box writes straight to the security object, and UpdateEnabling then
 * works out which widgets are usable from security_, canChange_ and the box.
 */
#include "dialogs/objects/security_ctrl.h"

#include "dialogs/objects/security_users_model.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/com_error.h"
#include "server/security_components.h"

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QSignalBlocker>
#include <QVBoxLayout>

CVXCSecurityCtrl::CVXCSecurityCtrl(QWidget* parent) : QWidget(parent) {
    owner_ = new QLabel(this);
    restricted_ = new QCheckBox(
        tr("&Restricted: only the owner and the users checked below may change this object"), this);
    usersLabel_ = new QLabel(tr("&Users who may change it:"), this);
    users_ = new QListView(this);
    model_ = new CSecurityUsersModel(this);
    users_->setModel(model_);
    usersLabel_->setBuddy(users_);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(owner_);
    layout->addWidget(restricted_);
    layout->addWidget(usersLabel_);
    layout->addWidget(users_, 1);
    layout->addWidget(note_);
    connect(restricted_, &QCheckBox::toggled, this, &CVXCSecurityCtrl::OnRestrictedToggled);
    // The control starts in the unavailable state until SetSecurity gives it an object.
    ShowUnavailable();
}

void CVXCSecurityCtrl::ShowUnavailable() {
    security_.reset();
    canChange_ = false;
    owner_->setText(tr("Owner: unknown"));
    note_->setText(tr("The security settings of this object are not available."));
    {
        // Blocked so that clearing the box does not run OnRestrictedToggled.
        const QSignalBlocker quiet(restricted_);
        restricted_->setChecked(false);
    }
    model_->Load(nullptr);
    UpdateEnabling();
}

void CVXCSecurityCtrl::SetSecurity(std::shared_ptr<IVXSecurity> security) {
    if (!security) {
        ShowUnavailable();
        return;
    }
    std::string owner;
    bool canChange = false;
    bool restricted = false;
    // Values go into locals. The model load runs in the same scope, so a failing user read also
    // counts as a failure.
    const HRESULT hr = RunCommandInScope("CVXCSecurityCtrl::SetSecurity", [&](VXComException&) {
        platform::ThrowIfFailed(security->GetOwner(owner));
        platform::ThrowIfFailed(security->CanChange(canChange));
        platform::ThrowIfFailed(security->GetRestricted(restricted));
        model_->Load(security);
    });
    if (Failed(hr)) {
        // ShowUnavailable empties the model too, so no user list from an earlier object is left
        // showing.
        ShowUnavailable();
        return;
    }
    security_ = std::move(security);
    canChange_ = canChange;
    owner_->setText(tr("Owner: %1").arg(QString::fromStdString(owner)));
    note_->setText(canChange ? QString()
                             : tr("Only the owner, %1, may change these settings.")
                                   .arg(QString::fromStdString(owner)));
    {
        // Blocked so that showing the stored value is not written back to the security object.
        const QSignalBlocker quiet(restricted_);
        restricted_->setChecked(restricted);
    }
    model_->SetEditable(canChange);
    UpdateEnabling();
}

void CVXCSecurityCtrl::OnRestrictedToggled(bool restricted) {
    if (!security_) {
        return;
    }
    const HRESULT hr =
        RunCommandInScope("CVXCSecurityCtrl::OnRestrictedToggled", [&](VXComException&) {
            platform::ThrowIfFailed(security_->SetRestricted(restricted));
        });
    // A refused change puts the box back without signalling again, so the control keeps matching
    // the security object.
    if (Failed(hr)) {
        const QSignalBlocker quiet(restricted_);
        restricted_->setChecked(!restricted);
    }
    UpdateEnabling();
}

// The users matter only while changes are restricted; read-only users still see them.
void CVXCSecurityCtrl::UpdateEnabling() {
    // Only a user who may change the settings can toggle the box; for others it is disabled but
    // still shows the setting.
    restricted_->setEnabled(security_ && canChange_);
    const bool listed = security_ && restricted_->isChecked();
    usersLabel_->setEnabled(listed);
    users_->setEnabled(listed);
}
