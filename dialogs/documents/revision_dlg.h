#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

// Asks for the revision level and the issue reason before documents are issued. The
// fields are shown when the dialog opens and filled from the edits only on OK, which is
// enabled exactly while both edits hold text.
class CRevisionDlg : public QDialog {
    Q_OBJECT

public:
    explicit CRevisionDlg(QWidget* parent = nullptr);

    std::string revisionLevel;
    std::string issueReason;

    QLineEdit* RevisionLevelEdit() const { return revisionLevelEdit_; }
    QLineEdit* IssueReasonEdit() const { return issueReasonEdit_; }
    QPushButton* OkButton() const { return okButton_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool BothFilled() const;
    void UpdateOk();

    QLineEdit* revisionLevelEdit_ = nullptr;
    QLineEdit* issueReasonEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
};
