/*
 * Lets the user tick the commands for the standard toolbar. Each available command becomes a
 * checkable list row that carries its id, and ChosenCommands later collects the ticked ids.
 */
#include "shell/toolbar_customize_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

CToolbarCustomizeDlg::CToolbarCustomizeDlg(const std::vector<std::pair<int, QString>>& available,
                                           const std::vector<int>& chosen, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Customize");
    list_ = new QListWidget(this);
    for (const auto& [id, text] : available) {
        // All ampersands are removed from the shown text, so "&Open" shows as "Open". The command
        // id is kept in the item's user data.
        auto* item = new QListWidgetItem(QString(text).remove('&'), list_);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An id in `chosen` that is not among `available` has no row, so it drops out of the
        // result.
        bool on = std::find(chosen.begin(), chosen.end(), id) != chosen.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Commands on the &Standard Toolbar:", this));
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(360, 480);
}

std::vector<int> CToolbarCustomizeDlg::ChosenCommands() const {
    std::vector<int> commands;
    // The result follows the list's order, which is the order of `available`, not the previous
    // toolbar order.
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->checkState() == Qt::Checked) {
            commands.push_back(list_->item(row)->data(Qt::UserRole).toInt());
        }
    }
    return commands;
}
