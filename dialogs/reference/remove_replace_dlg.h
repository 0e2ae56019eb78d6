#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Choose Remove / Replace Option": how an extension option goes away: its usage cleared,
// replaced by another option of the enumeration, or replaced by a new option.
class CRemoveReplaceDlg : public QDialog {
    Q_OBJECT

public:
    CRemoveReplaceDlg(const std::string& option, const std::vector<std::string>& otherOptions,
                      QWidget* parent = nullptr);

    // Empty for a plain removal, else the option that takes the removed one's place.
    std::string Replacement() const;

    QRadioButton* RemoveButton() const { return remove_; }
    QRadioButton* ReplaceExistingButton() const { return replaceExisting_; }
    QRadioButton* ReplaceNewButton() const { return replaceNew_; }
    QComboBox* ExistingOptions() const { return existing_; }
    QLineEdit* NewOptionEdit() const { return newOption_; }
    QPushButton* OkButton() const { return ok_; }

private:
    void UpdateControls();

    QRadioButton* remove_ = nullptr;
    QRadioButton* replaceExisting_ = nullptr;
    QRadioButton* replaceNew_ = nullptr;
    QComboBox* existing_ = nullptr;
    QLineEdit* newOption_ = nullptr;
    QPushButton* ok_ = nullptr;
};
