#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Choose Remove/Rename Option For Display Component ...": remove the display component and
// clear its usage, or rename it. A new name that is taken is refused and the dialog stays.
class CRemoveRenameDlg : public QDialog {
    Q_OBJECT

public:
    using NameTaken = std::function<bool(const std::string&)>;

    CRemoveRenameDlg(const std::string& component, NameTaken nameTaken, QWidget* parent = nullptr);

    // Empty for a removal, else the new name.
    std::string Replacement() const;

    QRadioButton* RemoveButton() const { return remove_; }
    QRadioButton* RenameButton() const { return rename_; }
    QLineEdit* NewNameEdit() const { return newName_; }
    QPushButton* OkButton() const { return ok_; }

    void accept() override;

private:
    void UpdateControls();

    NameTaken nameTaken_;
    QRadioButton* remove_ = nullptr;
    QRadioButton* rename_ = nullptr;
    QLineEdit* newName_ = nullptr;
    QPushButton* ok_ = nullptr;
};
