#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace workspace_server {

// "New Workspace": asks the name of a new, empty workspace. The name is checked as it
// is typed; OK is enabled only for a name that can be a new workspace's, and the label
// under the field says what is wrong with any other.
class NewWorkspaceDialog : public QDialog {
    Q_OBJECT

public:
    // `problemOf` answers why a name cannot be taken, or an empty text.
    NewWorkspaceDialog(std::function<std::string(const std::string&)> problemOf,
                       QWidget* parent = nullptr);

    // The typed name without the spaces around it.
    std::string Name() const;
    QLineEdit* NameEdit() const { return name_; }
    QLabel* ProblemLabel() const { return problem_; }
    QPushButton* OkButton() const { return ok_; }

private:
    void Check();

    std::function<std::string(const std::string&)> problemOf_;
    QLineEdit* name_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace workspace_server
