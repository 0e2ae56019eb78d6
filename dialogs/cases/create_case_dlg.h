#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

// "Create Case": asks for the name of a new case; OK stays disabled while the name is empty.
class CreateCaseDlg : public QDialog {
    Q_OBJECT

public:
    explicit CreateCaseDlg(QWidget* parent = nullptr);

    std::string CaseName() const;
    QLineEdit* NameEdit() const { return nameEdit_; }
    QPushButton* OkButton() const { return okButton_; }

private:
    QLineEdit* nameEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
};
