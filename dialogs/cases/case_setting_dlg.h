#pragma once

#include "document/case_order.h"

#include <QDialog>
#include <string>
#include <vector>

class CWorkspaceSession;
class QCheckBox;
class QListWidget;
class QPushButton;

// "Case Settings": which of the open workspace's cases the attributes view shows, and in
// which order. The choice is kept per user and workspace; OK saves it.
class CCaseSettingDlg : public QDialog {
    Q_OBJECT

public:
    explicit CCaseSettingDlg(CWorkspaceSession& session, QWidget* parent = nullptr);

    QListWidget* CaseList() const { return caseList_; }
    QCheckBox* ShowAllCheck() const { return showAll_; }
    QPushButton* UpButton() const { return upButton_; }
    QPushButton* DownButton() const { return downButton_; }

    // OK: refuses to show no case at all, else saves and closes.
    void accept() override;

private:
    void OnInitDialog();
    // The workspace's cases in the server's order; false when they cannot be read.
    bool ParseCaseInformation(std::vector<CaseSetting>& cases);
    void AddLine(const CaseSetting& line);
    void MoveSelected(int step);
    std::vector<CaseSetting> Lines() const;
    bool SaveCaseData();

    CWorkspaceSession& session_;
    std::string workspaceName_;
    QListWidget* caseList_ = nullptr;
    QCheckBox* showAll_ = nullptr;
    QPushButton* upButton_ = nullptr;
    QPushButton* downButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
};
