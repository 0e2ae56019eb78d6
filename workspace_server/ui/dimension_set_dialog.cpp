/*
 * Lets the user pick one unit set from a list and writes its name into the caller's string only on
 * accept. The set equal to that string on entry starts as current. OK follows whether any item is
 * current, and double-clicking an item also accepts.
 */
#include "workspace_server/ui/dimension_set_dialog.h"

#include "workspace_server/ui/ui_text.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace workspace_server {

DimensionSetDialog::DimensionSetDialog(const std::vector<std::string>& unitSets,
                                       std::string& chosen, QWidget* parent)
    : QDialog(parent), chosen_(chosen) {
    setWindowTitle(tr("Dimension Set"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&Show values in the unit set:"), this);
    layout->addWidget(label);
    list_ = new QListWidget(this);
    list_->setObjectName("unitSets");
    label->setBuddy(list_);
    layout->addWidget(list_);
    for (const std::string& set : unitSets) {
        auto* item = new QListWidgetItem(ToQString(set), list_);
        // If no set matches, nothing is current and OK starts disabled.
        if (set == chosen) {
            list_->setCurrentItem(item);
        }
    }
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto updateOk = [this] {
        buttons_->button(QDialogButtonBox::Ok)->setEnabled(list_->currentItem() != nullptr);
    };
    connect(list_, &QListWidget::currentItemChanged, this, updateOk);
    // The current item was set before this connect, so the initial state of OK has to be set
    // directly.
    updateOk();
    resize(300, 260);
}

void DimensionSetDialog::accept() {
    // Guards a double-click or any other route to accept while no item is current; chosen_ then
    // stays as it was.
    if (!list_->currentItem()) {
        return;
    }
    chosen_ = ToUtf8String(list_->currentItem()->text());
    QDialog::accept();
}

} // namespace workspace_server
