/*
 * Builds the tree and the OK button that the summary windows share, each parented to the dialog,
 * which owns them.
 */
#include "dialogs/exchange/summary_widgets.h"

#include "dialogs/common/dialog_units.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace summary_widgets {

QTreeView* NewTree(QDialog& dialog, QStandardItemModel*& model) {
    // The model is handed back through the reference so the caller can fill it with summary_tree.
    model = new QStandardItemModel(&dialog);
    auto* tree = new QTreeView(&dialog);
    tree->setModel(model);
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIconSize(QSize(16, 16));
    tree->setMinimumSize(DialogUnitsToPixels(dialog, 220, 110));
    return tree;
}

QDialogButtonBox* NewOkButton(QDialog& dialog, QPushButton*& ok) {
    ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    // Only accept is connected, since the box holds no reject button.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    return buttons;
}

} // namespace summary_widgets
