#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

// "Add Tool": asks for the program of a new tool, typed or chosen with "&Browse...".
class CToolAddDlg : public QDialog {
    Q_OBJECT

public:
    explicit CToolAddDlg(QWidget* parent = nullptr);

    std::string Command() const;
    QLineEdit* CommandEdit() const { return command_; }
    QPushButton* BrowseButton() const { return browse_; }

    // The file dialog's filter: programs on this system carry no extension.
    static constexpr const char* kProgramFilter =
        "All files (*);;Scripts (*.sh *.py *.pl);;Desktop entries (*.desktop)";

private:
    void OnBrowse();

    QLineEdit* command_ = nullptr;
    QPushButton* browse_ = nullptr;
};
