/*
 * Shows every change from a history reply as one row of a five-column list, in reply order, inside
 * a dialog that OK and Cancel both simply close.
 */
#include "dialogs/attributes/attribute_history_dlg.h"

#include "dialogs/attributes/attribute_history_reply.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CAttributeHistoryDlg::CAttributeHistoryDlg(const std::string& historyReply, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Attribute History");
    list_ = new QTreeWidget(this);
    list_->setObjectName("history");
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({"New Value", "User", "Application", "Computer", "Date/Time"});
    // With the last column not stretched, the fixed widths below hold as set; together they take
    // 550 pixels of the 600-pixel-wide dialog.
    list_->header()->setStretchLastSection(false);
    const int widths[] = {100, 100, 100, 100, 150};
    for (int column = 0; column < 5; ++column) {
        list_->setColumnWidth(column, widths[column]);
    }
    const std::vector<AttributeChange> changes = ReadAttributeHistory(historyReply);
    for (const AttributeChange& change : changes) {
        new QTreeWidgetItem(list_, {QString::fromStdString(change.newValue),
                                    QString::fromStdString(change.user),
                                    QString::fromStdString(change.application),
                                    QString::fromStdString(change.computer),
                                    QString::fromStdString(change.dateTime)});
    }
    if (changes.empty()) {
        // A reply with no entries, or one that cannot be read, gives a single row with the
        // unavailable text in the first column.
        new QTreeWidgetItem(list_, {kAttributeHistoryUnavailable});
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(600, 300);
}
