/*
 * Lists the MDI area's subwindows by title, and each item carries its window under Qt::UserRole;
 * the active window starts selected. Activate, or a double-click, brings the first selected window
 * forward and accepts the dialog. Close Window(s) closes every selected window and then refills
 * the list so that closed entries drop out. OK only rejects and leaves the windows as they are.
 */
#include "shell/windows_dlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

CWindowsDlg::CWindowsDlg(QMdiArea& area, QWidget* parent) : QDialog(parent), area_(area) {
    setWindowTitle("Windows");
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* activate = buttons->addButton("&Activate", QDialogButtonBox::AcceptRole);
    QPushButton* close = buttons->addButton("&Close Window(s)", QDialogButtonBox::ActionRole);
    buttons->addButton("OK", QDialogButtonBox::RejectRole);
    connect(activate, &QPushButton::clicked, this, &CWindowsDlg::ActivateSelected);
    connect(close, &QPushButton::clicked, this, &CWindowsDlg::CloseSelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &CWindowsDlg::ActivateSelected);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    Fill();
}

void CWindowsDlg::Fill() {
    list_->clear();
    for (QMdiSubWindow* window : area_.subWindowList()) {
        auto* item = new QListWidgetItem(window->windowTitle(), list_);
        // The window is stored as QObject* and cast back with qobject_cast in the handlers, which
        // skip an item whose data is not a subwindow.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(window)));
        if (window == area_.activeSubWindow()) {
            item->setSelected(true);
        }
    }
}

void CWindowsDlg::ActivateSelected() {
    QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    auto* window =
        qobject_cast<QMdiSubWindow*>(selected.front()->data(Qt::UserRole).value<QObject*>());
    if (window) {
        area_.setActiveSubWindow(window);
    }
    // The dialog accepts even when the cast failed, so it closes whenever anything was selected.
    accept();
}

void CWindowsDlg::CloseSelected() {
    for (QListWidgetItem* item : list_->selectedItems()) {
        if (auto* window =
                qobject_cast<QMdiSubWindow*>(item->data(Qt::UserRole).value<QObject*>())) {
            window->close();
        }
    }
    Fill();
}
