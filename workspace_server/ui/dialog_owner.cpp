/*
 * Helpers for showing server dialogs: finding a client's owner window, refusing to run without a
 * widget application, and running a dialog modally.
 */
#include "workspace_server/ui/dialog_owner.h"

#include "workspace_server/services/core/service_operation.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace workspace_server {

QWidget* OwnerWidget(std::int32_t ownerWindow) {
    if (ownerWindow == 0) {
        return nullptr;
    }
    // The handle is made unsigned before widening, so a negative int32 becomes its 32-bit id
    // instead of a sign-extended one.
    return QWidget::find(static_cast<WId>(static_cast<std::uint32_t>(ownerWindow)));
}

void RequireWidgetApplication() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ThrowServiceError(E_UNEXPECTED, "The workspace server cannot show a dialog in a process "
                                        "without a user interface");
    }
}

bool RunModal(QDialog& dialog) {
    RequireWidgetApplication();
    // With an owner, only that window is blocked; without one, the whole application is.
    dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace workspace_server
