#pragma once

#include <QDialog>
#include <string>

class QPushButton;
class QTextEdit;

// "Enumeration Option Usage Results": the usage report, read-only, with Print and Close.
class CUsageResultsDlg : public QDialog {
    Q_OBJECT

public:
    explicit CUsageResultsDlg(const std::string& report, QWidget* parent = nullptr);

    QTextEdit* Report() const { return report_; }
    QPushButton* PrintButton() const { return print_; }
    QPushButton* CloseButton() const { return close_; }

private:
    void OnPrint();

    std::string text_;
    QTextEdit* report_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
};
