#pragma once

#include <QWidget>
#include <pugixml.hpp>

class QTreeWidget;

// The "Property View" page: the attribute's properties, one "Name", "Value" row each.
class CAttribPropViewDlg : public QWidget {
    Q_OBJECT

public:
    // `attribute` is the properties reply's `Attribute` element.
    explicit CAttribPropViewDlg(const pugi::xml_node& attribute, QWidget* parent = nullptr);

    QTreeWidget* PropertyList() const { return list_; }

private:
    QTreeWidget* list_ = nullptr;
};
