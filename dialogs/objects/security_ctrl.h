#pragma once

#include <QWidget>
#include <memory>

class CSecurityUsersModel;
class IVXSecurity;
class QCheckBox;
class QLabel;
class QListView;

// The security editor of one object: its owner, whether changes are restricted to the
// owner and the users checked in the list, and those users. Everything is read-only
// unless the security object says the user may change the settings (the owner). Changes
// go to the security object; the dialog that holds the control applies them.
class CVXCSecurityCtrl : public QWidget {
    Q_OBJECT

public:
    explicit CVXCSecurityCtrl(QWidget* parent = nullptr);

    // Shows the settings of the security object; null, or a failing read (reported),
    // leaves the control showing that the settings are not available.
    void SetSecurity(std::shared_ptr<IVXSecurity> security);

    QLabel* OwnerLabel() const { return owner_; }
    QCheckBox* RestrictedBox() const { return restricted_; }
    QListView* UsersView() const { return users_; }
    QLabel* NoteLabel() const { return note_; }

private:
    void ShowUnavailable();
    void OnRestrictedToggled(bool restricted);
    void UpdateEnabling();

    QLabel* owner_ = nullptr;
    QCheckBox* restricted_ = nullptr;
    QLabel* usersLabel_ = nullptr;
    QListView* users_ = nullptr;
    QLabel* note_ = nullptr;
    CSecurityUsersModel* model_ = nullptr;
    std::shared_ptr<IVXSecurity> security_;
    bool canChange_ = false;
};
