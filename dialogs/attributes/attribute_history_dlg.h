#pragma once

#include <QDialog>
#include <string>

class QTreeWidget;

// "Attribute History": every change of an attribute value, one row each in reply order.
class CAttributeHistoryDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAttributeHistoryDlg(const std::string& historyReply, QWidget* parent = nullptr);

    QTreeWidget* ChangeList() const { return list_; }

private:
    QTreeWidget* list_ = nullptr;
};
