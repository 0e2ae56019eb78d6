#pragma once

#include "server/workspace.h"

#include <QDialog>
#include <string>

class QPushButton;
class QTextEdit;

// "Enumeration Option Usage Results": the usage report, read-only, with Print (through the
// client tools, as documents print) and Close.
class CUsageResultsDlg : public QDialog {
    Q_OBJECT

public:
    CUsageResultsDlg(WorkspacePtr workspace, const std::string& report, QWidget* parent = nullptr);

    QTextEdit* Report() const { return report_; }
    QPushButton* PrintButton() const { return print_; }
    QPushButton* CloseButton() const { return close_; }

private:
    void OnPrint();

    WorkspacePtr workspace_;
    std::string text_;
    QTextEdit* report_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
};
