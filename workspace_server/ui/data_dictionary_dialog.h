#pragma once

#include "workspace_server/services/core/data_dictionary.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

namespace workspace_server {

// "Data Dictionary — <master>": the classes as a tree by derivation and, for the chosen
// class, its attributes with their definitions. It only reads.
class DataDictionaryDialog : public QDialog {
    Q_OBJECT

public:
    // The attribute list's columns, in order.
    enum Column { Name, DisplayName, DataType, Multiplicity, Dimension, Enumeration, DefinedBy };

    DataDictionaryDialog(const DataDictionary& dictionary, QWidget* parent = nullptr);

    QTreeWidget* ClassTree() const { return classes_; }
    QTreeWidget* AttributeList() const { return attributes_; }

private:
    void AddClass(QTreeWidgetItem* parent, const std::string& name);
    void ShowAttributesOf(QTreeWidgetItem* classItem);

    const DataDictionary& dictionary_;
    QTreeWidget* classes_ = nullptr;
    QTreeWidget* attributes_ = nullptr;
};

} // namespace workspace_server
