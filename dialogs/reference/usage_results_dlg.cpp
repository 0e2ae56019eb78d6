/*
 * Shows a usage report read-only with Print and Close. The report text is kept in text_, so
 * OnPrint sends exactly that text, under the dialog's title, to the client tools' PrintReport for
 * the stored workspace.
 */
#include "dialogs/reference/usage_results_dlg.h"

#include "dialogs/common/dialog_handler.h"
#include "foundation/com_exception.h"
#include "platform/com_error.h"
#include "platform/ui_host.h"
#include "server/client_tools.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
constexpr const char* kTitle = "Enumeration Option Usage Results";
}

CUsageResultsDlg::CUsageResultsDlg(WorkspacePtr workspace, const std::string& report,
                                   QWidget* parent)
    : QDialog(parent), workspace_(std::move(workspace)), text_(report) {
    setWindowTitle(kTitle);
    report_ = new QTextEdit(this);
    report_->setReadOnly(true);
    report_->setPlainText(QString::fromStdString(report));
    print_ = new QPushButton("&Print", this);
    close_ = new QPushButton("&Close", this);
    close_->setDefault(true);
    connect(print_, &QPushButton::clicked, this, &CUsageResultsDlg::OnPrint);
    // Close accepts the dialog; it carries no choice and only ends the display.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(report_);
    layout->addLayout(buttons);
    resize(420, 300);
}

void CUsageResultsDlg::OnPrint() {
    // Failures, a missing client tools instance included, go through RunDialogHandler's scope
    // instead of escaping the slot.
    RunDialogHandler("CUsageResultsDlg::OnPrint", [&](VXComException& scope) {
        std::shared_ptr<IVXClientTools> tools = CreateClientTools();
        if (!tools) {
            scope.Raise(VX_HERE, E_FAIL, "Can't create VXClientTools instance");
        }
        // The wait cursor lasts until PrintReport returns, since it is destroyed at the end of the
        // lambda.
        platform::WaitCursor wait;
        platform::ThrowIfFailed(tools->PrintReport(workspace_, kTitle, text_));
    });
}
