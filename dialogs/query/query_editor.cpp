/*
 * A window where the user types a query, submits it to the workspace through caller_, and reads
 * the reply. OnSubmit resets the display, starts the indicator and the tick count, and calls
 * Submit. A synchronous request finishes inside that call and an asynchronous one later; either
 * way, OnComplete or a failure ends in EndRequest, which sets the statistics, stops the indicator
 * and updates the buttons. Stop, a change of workspace and closing the window cancel a running
 * call.
 */
#include "dialogs/query/query_editor.h"

#include "dialogs/query/busy_indicator.h"
#include "dialogs/query/query_file.h"
#include "dialogs/query/query_time_text.h"
#include "dialogs/query/response_file.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/com_error.h"
#include "platform/text.h"
#include "platform/ui_host.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <filesystem>

namespace {

constexpr const char* kTitle = "Corvane Halvorn V12 - Quorin - Query Editor";
constexpr const char* kQueryFilter = "VX Script files(*.vxq)";
constexpr const char* kQueryExtension = ".vxq";
// The main window, owner of the error display.
constexpr std::int32_t kMainWindow = 1;

// Gives both text boxes the same fixed-width 10 point font; `reply` makes the box read-only.
QPlainTextEdit* TextBox(bool reply) {
    auto* box = new QPlainTextEdit;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    box->setFont(font);
    box->setReadOnly(reply);
    // A reply often comes as one long line; a query is laid out by its writer.
    box->setLineWrapMode(reply ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    return box;
}

// `format` takes the path and then the error, each as %s.
void ShowFileError(const char* format, const std::string& path, const std::string& error) {
    platform::CurrentUiHost().ShowMessage({platform::Format(format, path.c_str(), error.c_str()),
                                           "", platform::MessageIcon::Error,
                                           platform::MessageButtons::Ok});
}

} // namespace

CQueryEditor::CQueryEditor(WorkspacePtr workspace, QWidget* parent,
                           std::shared_ptr<const TickClock> clock)
    : QMainWindow(parent), workspace_(std::move(workspace)), caller_(*this),
      clock_(std::move(clock)) {
    // The window deletes itself on close, so closeEvent is its last chance to cancel a call.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);
    BuildMenus();
    BuildControls();
    UpdateButtons();
    resize(720, 600);
}

CQueryEditor::~CQueryEditor() = default;

void CQueryEditor::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    connect(file->addAction("&Open Query..."), &QAction::triggered, this,
            &CQueryEditor::OnOpenQuery);
    connect(file->addAction("&Save Query..."), &QAction::triggered, this,
            &CQueryEditor::OnSaveQuery);
    file->addSeparator();
    connect(file->addAction("Close &Window"), &QAction::triggered, this, &QWidget::close);
    QMenu* view = menuBar()->addMenu("&View");
    connect(view->addAction("View Response As &Web Page"), &QAction::triggered, this,
            &CQueryEditor::OnViewResponseAsWebPage);
}

void CQueryEditor::BuildControls() {
    queryBox_ = TextBox(false);
    replyBox_ = TextBox(true);
    asynchronous_ = new QCheckBox("Asynchronously");
    submit_ = new QPushButton("&Submit");
    stop_ = new QPushButton("Stop");
    animation_ = new CBusyIndicator;
    statistics_ = new QLabel;
    statistics_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(submit_, &QPushButton::clicked, this, &CQueryEditor::OnSubmit);
    connect(stop_, &QPushButton::clicked, this, &CQueryEditor::OnStop);
    // Ctrl+Return and keypad Ctrl+Enter both submit, but only while Submit is enabled.
    for (QKeyCombination keys : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] {
            if (submit_->isEnabled()) {
                OnSubmit();
            }
        });
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(asynchronous_);
    buttons->addStretch();
    buttons->addWidget(animation_);
    buttons->addWidget(submit_);
    buttons->addWidget(stop_);
    auto* statistics = new QHBoxLayout;
    statistics->addWidget(new QLabel("Command Statistics:-"));
    statistics->addWidget(statistics_, 1);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(queryBox_, 1);
    layout->addLayout(buttons);
    layout->addLayout(statistics);
    layout->addWidget(replyBox_, 2);
    setCentralWidget(central);
    queryBox_->setFocus();
}

void CQueryEditor::SetWorkspace(WorkspacePtr workspace) {
    // A running call is cancelled only when the workspace really changes; setting the same one
    // leaves it running.
    if (workspace != workspace_ && caller_.Cancel()) {
        EndRequest("Cancelled after " + ElapsedText());
    }
    workspace_ = std::move(workspace);
    UpdateButtons();
}

void CQueryEditor::UpdateButtons() {
    // Submit depends only on having a workspace, and Stop only on a running call.
    submit_->setEnabled(workspace_ != nullptr);
    stop_->setEnabled(caller_.IsRunning());
}

std::string CQueryEditor::ElapsedText() const {
    // The ticks since the last submit, turned into text by QueryTimeText.
    return QueryTimeText(clock_->Ticks() - startTick_);
}

void CQueryEditor::EndRequest(const std::string& statistics) {
    statistics_->setText(QString::fromStdString(statistics));
    animation_->Stop();
    UpdateButtons();
    // Emitted on every ending: success, failure or cancel.
    emit RequestEnded();
}

void CQueryEditor::OnSubmit() {
    const std::string query = queryBox_->toPlainText().toStdString();
    // An empty query or a missing workspace does nothing, so the previous reply and statistics
    // stay.
    if (query.empty() || !workspace_) {
        return;
    }
    VXComException scope("CQueryEditor::OnSubmit");
    {
        platform::WaitCursor wait;
        statistics_->setText("Awaiting response");
        replyBox_->clear();
        // Cleared so that viewing the response as a web page finds nothing until a new reply
        // arrives.
        response_.clear();
        const bool asynchronous = asynchronous_->isChecked();
        animation_->Start();
        // Taken just before Submit, so the elapsed time leaves out the resets above.
        startTick_ = clock_->Ticks();
        try {
            // A synchronous request has completed, and been shown, when this returns.
            caller_.Submit(workspace_, query, asynchronous);
        }
        VX_CATCH_ALL(scope)
        UpdateButtons();
    }
    // The failure is shown after the block, once the wait cursor is gone.
    if (Failed(scope.hr)) {
        EndRequest("Failed after " + ElapsedText());
        scope.Display(kMainWindow);
    }
}

void CQueryEditor::OnStop() {
    if (caller_.Cancel()) {
        EndRequest("Cancelled after " + ElapsedText());
    }
}

void CQueryEditor::OnComplete(const VXDataServiceCallPtr& call) {
    VXComException scope("CQueryEditor::OnComplete");
    std::string response;
    try {
        std::int32_t state = 0;
        platform::ThrowIfFailed(call->GetState(state));
        // A failed call raises with the server's code, or with E_FAIL when GetError gave a success
        // code, so the scope always records a failure.
        if (state == kDataServiceCallFailed) {
            HRESULT error = S_OK;
            platform::ThrowIfFailed(call->GetError(error));
            // GetError left the server's error document on the thread: the scope takes it.
            scope.Raise(VX_HERE, Failed(error) ? error : E_FAIL);
        }
        platform::ThrowIfFailed(call->GetResponse(response));
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        EndRequest("Failed after " + ElapsedText());
        scope.Display(kMainWindow);
        return;
    }
    response_ = std::move(response);
    replyBox_->setPlainText(QString::fromStdString(response_));
    EndRequest(platform::Format("Executed in %s, Response Size %zu (chars)", ElapsedText().c_str(),
                                platform::Utf16Length(response_)));
}

void CQueryEditor::OnOpenQuery() {
    std::optional<std::string> chosen =
        platform::CurrentUiHost().ChooseOpenFile({"", "", "", kQueryFilter});
    // Cancelling the file dialog changes nothing.
    if (!chosen) {
        return;
    }
    std::string error;
    std::optional<std::string> text = QueryFile::Read(*chosen, error);
    // A read failure keeps the current query and title.
    if (!text) {
        ShowFileError("Unable to read %s: %s", *chosen, error);
        return;
    }
    queryBox_->setPlainText(QString::fromStdString(*text));
    // The title takes the file's stem: opening list.vxq gives "Query Editor - list".
    setWindowTitle(QString::fromStdString(platform::Format(
        "Query Editor - %s", std::filesystem::path(*chosen).stem().string().c_str())));
}

void CQueryEditor::OnSaveQuery() {
    std::optional<std::string> chosen =
        platform::CurrentUiHost().ChooseSaveFile({"", "", "", kQueryFilter});
    if (!chosen) {
        return;
    }
    std::filesystem::path path(*chosen);
    // Only a name with no extension gets .vxq: "list" is saved as list.vxq, while "list.txt" is
    // kept as it is.
    if (!path.has_extension()) {
        path += kQueryExtension;
    }
    std::string error;
    if (!QueryFile::Write(path, queryBox_->toPlainText().toStdString(), error)) {
        ShowFileError("Unable to write %s: %s", path.string(), error);
    }
}

void CQueryEditor::OnViewResponseAsWebPage() {
    // This is also the case while a request is awaited, since OnSubmit clears response_.
    if (response_.empty()) {
        platform::CurrentUiHost().ShowMessage({"Response is empty!", "",
                                               platform::MessageIcon::Warning,
                                               platform::MessageButtons::Ok});
        return;
    }
    RunCommandInScope("CQueryEditor::OnViewResponseAsWebPage", [&](VXComException& scope) {
        // The reply is written to a file in ResponseFile's folder and opened by whatever program
        // handles its type.
        std::optional<std::filesystem::path> file =
            ResponseFile::Create(ResponseFile::Folder(), response_);
        if (!file) {
            scope.Raise(VX_HERE, E_FAIL, "Unable to create temporary file");
        }
        if (!platform::CurrentUiHost().OpenWithDefaultHandler(file->string())) {
            scope.Raise(VX_HERE, E_FAIL, "No program opens %s", file->string().c_str());
        }
    });
}

void CQueryEditor::closeEvent(QCloseEvent* event) {
    // The running call must not complete into a window that is going.
    caller_.Cancel();
    QMainWindow::closeEvent(event);
}
