#pragma once

#include <QWidget>
#include <string>

class QLabel;
class QPushButton;

// The "History View" page: who changed the value last, and "&History..." for every change.
class CAttribHistViewDlg : public QWidget {
    Q_OBJECT

public:
    explicit CAttribHistViewDlg(const std::string& historyReply, QWidget* parent = nullptr);

    // The latest change of the reply in the four texts, or "Attribute History Unavailable".
    void PopulateHistory(const std::string& historyReply);

    QLabel* UserText() const { return user_; }
    QLabel* ApplicationText() const { return application_; }
    QLabel* ComputerText() const { return computer_; }
    QLabel* TimeText() const { return time_; }
    QPushButton* HistoryButton() const { return historyButton_; }

signals:
    void HistoryRequested();

private:
    QLabel* user_ = nullptr;
    QLabel* application_ = nullptr;
    QLabel* computer_ = nullptr;
    QLabel* time_ = nullptr;
    QPushButton* historyButton_ = nullptr;
};
