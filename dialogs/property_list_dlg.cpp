/*
 * Builds a read-only two-column list from two XML replies. It takes every Property element of the
 * first reply, at any depth, then one row for each Change child of the second reply's root. A
 * reply that does not load adds no rows, and an empty history reply is not parsed at all.
 */
#include "dialogs/property_list_dlg.h"

#include "platform/xml.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <pugixml.hpp>

namespace {

QString ToQt(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

CPropertyListDlg::CPropertyListDlg(const QString& caption, const std::string& propertiesReply,
                                   const std::string& historyReply, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    list_ = new QTreeWidget(this);
    list_->setColumnCount(2);
    list_->setHeaderLabels({tr("Property"), tr("Value")});
    list_->setRootIsDecorated(false);
    // The Property column fits its longest name; the Value column takes the rest.
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // There is only a Close button, wired to reject, since nothing here can be accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    AddProperties(propertiesReply);
    AddHistory(historyReply);
    resize(520, 420);
}

void CPropertyListDlg::AddProperties(const std::string& reply) {
    pugi::xml_document document;
    if (!platform::LoadXml(reply, document)) {
        return;
    }
    // The XPath matches Property elements at any depth, in document order.
    for (pugi::xpath_node node : document.select_nodes("//Property")) {
        new QTreeWidgetItem(list_, {ToQt(node.node().attribute("Name").value()),
                                    ToQt(node.node().attribute("Value").value())});
    }
}

void CPropertyListDlg::AddHistory(const std::string& reply) {
    pugi::xml_document document;
    // An empty history is the default and means no history rows, without an attempt to parse.
    if (reply.empty() || !platform::LoadXml(reply, document)) {
        return;
    }
    for (pugi::xml_node change : document.document_element().children("Change")) {
        // For example, a Change with DateTime "x", User "y" and NewValue "z" gives the row
        // "Changed x by y" | "z".
        new QTreeWidgetItem(list_, {tr("Changed %1 by %2")
                                        .arg(ToQt(change.attribute("DateTime").value()),
                                             ToQt(change.attribute("User").value())),
                                    ToQt(change.attribute("NewValue").value())});
    }
}
