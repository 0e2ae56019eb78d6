/*
 * Shows the workspace's unreleased document summary in a read-only tree. Opening fetches the
 * summary from the server and, like ShowReply, passes it through OnInitDialog. OnInitDialog parses
 * it into summary_ under the dialog handler and then rebuilds the tree from whatever was read.
 */
#include "dialogs/exchange/unreleased_summary_dlg.h"

#include "dialogs/common/dialog_handler.h"
#include "dialogs/common/dialog_units.h"
#include "dialogs/exchange/exchange_icons.h"
#include "dialogs/exchange/summary_tree.h"
#include "dialogs/exchange/summary_widgets.h"
#include "foundation/com_exception.h"
#include "platform/com_error.h"
#include "platform/ui_host.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

CMFCUnRelDialog::CMFCUnRelDialog(ExchangeContext context, QWidget* parent)
    : QDialog(parent), context_(std::move(context)) {
    BuildControls();
    OnInitDialog([this] {
        std::string reply;
        platform::ThrowIfFailed(
            context_.Services().GetUnreleasedDataSummary(context_.workspace, reply));
        return reply;
    });
    FitToLayoutAndTitle(*this);
}

void CMFCUnRelDialog::BuildControls() {
    setWindowTitle("Unreleased Document Summary");
    tree_ = summary_widgets::NewTree(*this, model_);
    auto* label = new QLabel("&Documents", this);
    label->setBuddy(tree_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(tree_, 1);
    layout->addWidget(summary_widgets::NewOkButton(*this, ok_));
}

void CMFCUnRelDialog::ShowReply(const std::string& reply) {
    OnInitDialog([&] { return reply; });
}

void CMFCUnRelDialog::OnInitDialog(const std::function<std::string()>& reply) {
    // The parser only adds to summary_, so it is cleared first; otherwise a second reply would be
    // shown on top of the first.
    summary_ = {};
    // The result is not needed: the tree is rebuilt either way, and summary_.complete decides
    // whether it may say there is nothing.
    RunDialogHandler("CMFCUnRelDialog::OnInitDialog", [&](VXComException&) {
        platform::WaitCursor wait;
        ParseUnreleasedDataXML(reply());
    });
    // What was read before a failure is shown too.
    summary_tree::ShowUnreleased(summary_, exchange_icons::SummaryIcons(), *model_);
    tree_->expandAll();
}

void CMFCUnRelDialog::ParseUnreleasedDataXML(const std::string& reply) {
    RunTracedStep("CMFCUnRelDialog::ParseUnreleasedDataXML", [&](VXComException& scope) {
        // Entries are parsed straight into summary_, so a raise part way keeps what came before
        // it.
        CClassIconChooser icons(exchange_icons::SummaryBases(), context_.isDerived);
        exchange_summaries::ParseUnreleased(reply, icons, summary_, scope);
    });
}
