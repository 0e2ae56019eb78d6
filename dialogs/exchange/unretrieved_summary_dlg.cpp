/*
 * Shows the server's summary of unretrieved data in two trees, folders above and documents below.
 * The constructor builds the controls and then gives OnInitDialog a callable that fetches the
 * server's reply. ShowReply gives it a fixed string instead, so both take one path: reset the
 * summary, parse inside the dialog handler, then fill both models and expand them. The dialog is
 * sized to its layout only after the first fill.
 */
#include "dialogs/exchange/unretrieved_summary_dlg.h"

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

CMFCUnRetDialog::CMFCUnRetDialog(ExchangeContext context, QWidget* parent)
    : QDialog(parent), context_(std::move(context)) {
    BuildControls();
    // The server call runs inside this callable. It is therefore made only when OnInitDialog
    // invokes it under the dialog handler, and a failing result is thrown inside that handler's
    // scope.
    OnInitDialog([this] {
        std::string reply;
        platform::ThrowIfFailed(
            context_.Services().GetUnretrievedDataSummary(context_.workspace, reply));
        return reply;
    });
    FitToLayoutAndTitle(*this);
}

void CMFCUnRetDialog::BuildControls() {
    setWindowTitle("Unretrieved Data Summary");
    folderTree_ = summary_widgets::NewTree(*this, folderModel_);
    documentTree_ = summary_widgets::NewTree(*this, documentModel_);
    // The ampersands give Alt+F and Alt+D mnemonics, and setBuddy sends the focus to the matching
    // tree.
    auto* folderLabel = new QLabel("&Folders", this);
    auto* documentLabel = new QLabel("&Documents", this);
    folderLabel->setBuddy(folderTree_);
    documentLabel->setBuddy(documentTree_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel);
    // Both trees get stretch 1, so extra height is shared equally between folders and documents.
    layout->addWidget(folderTree_, 1);
    layout->addWidget(documentLabel);
    layout->addWidget(documentTree_, 1);
    layout->addWidget(summary_widgets::NewOkButton(*this, ok_));
}

void CMFCUnRetDialog::ShowReply(const std::string& reply) {
    // Capturing `reply` by reference is enough, because OnInitDialog calls the lambda before it
    // returns.
    OnInitDialog([&] { return reply; });
}

void CMFCUnRetDialog::OnInitDialog(const std::function<std::string()>& reply) {
    // Cleared first, so each reply is read into an empty summary.
    summary_ = {};
    RunDialogHandler("CMFCUnRetDialog::OnInitDialog", [&](VXComException&) {
        platform::WaitCursor wait;
        // The wait cursor covers fetching and parsing only; filling the models below runs after it
        // is gone.
        ParseUnretrievedDataXML(reply());
    });
    // What was read before a failure is shown too.
    summary_tree::ShowUnretrievedFolders(summary_, *folderModel_);
    summary_tree::ShowUpdatedDocuments(summary_, exchange_icons::SummaryIcons(), *documentModel_);
    folderTree_->expandAll();
    documentTree_->expandAll();
}

void CMFCUnRetDialog::ParseUnretrievedDataXML(const std::string& reply) {
    RunTracedStep("CMFCUnRetDialog::ParseUnretrievedDataXML", [&](VXComException& scope) {
        // A fresh icon chooser is built for each parse from the summary bases and the context's
        // isDerived flag.
        CClassIconChooser icons(exchange_icons::SummaryBases(), context_.isDerived);
        exchange_summaries::ParseUnretrieved(reply, icons, summary_, scope);
    });
}
