#pragma once

#include <QDialog>
#include <string>

class QTreeWidget;

// A read-only list of the "Property" rows (Name, Value) of a properties reply: the object
// properties, or an attribute's properties with the changes of its history below them.
class CPropertyListDlg : public QDialog {
    Q_OBJECT

public:
    CPropertyListDlg(const QString& caption, const std::string& propertiesReply,
                     const std::string& historyReply = {}, QWidget* parent = nullptr);

private:
    void AddProperties(const std::string& reply);
    void AddHistory(const std::string& reply);

    QTreeWidget* list_ = nullptr;
};
