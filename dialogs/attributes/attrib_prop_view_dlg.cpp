/*
 * Lists each element child of the attribute's Properties as a Name and Value row; with no
 * Properties child the list stays empty, and the name column is sized to its contents.
 */
#include "dialogs/attributes/attrib_prop_view_dlg.h"

#include <QTreeWidget>
#include <QVBoxLayout>

CAttribPropViewDlg::CAttribPropViewDlg(const pugi::xml_node& attribute, QWidget* parent)
    : QWidget(parent) {
    list_ = new QTreeWidget(this);
    list_->setObjectName("properties");
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({"Name", "Value"});
    for (const pugi::xml_node& property : attribute.child("Properties").children()) {
        if (property.type() == pugi::node_element) {
            new QTreeWidgetItem(list_, {QString::fromUtf8(property.attribute("Name").value()),
                                        QString::fromUtf8(property.attribute("Value").value())});
        }
    }
    list_->resizeColumnToContents(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
}
