#pragma once

#include "foundation/tick_clock.h"
#include "server/data_service_caller.h"
#include "server/workspace.h"

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class CBusyIndicator;

// A free-standing window in which the user sends a request to the workspace's data service,
// at once or in the background, and reads the reply with its time and size. Modeless: the
// main frame opens as many as the user asks for, and each deletes itself when closed. A
// background request never blocks the window; the Stop button, a new submit or closing the
// window cancels it.
class CQueryEditor : public QMainWindow, public IVXDataServiceCallOwner {
    Q_OBJECT

public:
    explicit CQueryEditor(WorkspacePtr workspace, QWidget* parent = nullptr,
                          std::shared_ptr<const TickClock> clock = SystemTickClock::Instance());
    ~CQueryEditor() override;

    // The workspace the next request goes to. None, when the workspace closes, cancels the
    // running request and disables Submit until a workspace is given again.
    void SetWorkspace(WorkspacePtr workspace);
    const WorkspacePtr& Workspace() const { return workspace_; }

    void OnSubmit();
    void OnStop();
    void OnComplete(const VXDataServiceCallPtr& call) override;
    void OnOpenQuery();
    void OnSaveQuery();
    void OnViewResponseAsWebPage();
    bool IsRunning() const { return caller_.IsRunning(); }

    QPlainTextEdit* QueryBox() const { return queryBox_; }
    QPlainTextEdit* ReplyBox() const { return replyBox_; }
    QCheckBox* AsynchronousBox() const { return asynchronous_; }
    QPushButton* SubmitButton() const { return submit_; }
    QPushButton* StopButton() const { return stop_; }
    QLabel* Statistics() const { return statistics_; }
    CBusyIndicator* Animation() const { return animation_; }

signals:
    // A request ended: its reply is shown, or its failure or cancellation.
    void RequestEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildControls();
    // Back to idle with the statistics text; the animation stops.
    void EndRequest(const std::string& statistics);
    std::string ElapsedText() const;
    void UpdateButtons();

    WorkspacePtr workspace_;
    CDataServiceCaller caller_;
    std::shared_ptr<const TickClock> clock_;
    std::uint32_t startTick_ = 0;
    std::string response_; // the reply shown, as the server gave it
    QPlainTextEdit* queryBox_ = nullptr;
    QPlainTextEdit* replyBox_ = nullptr;
    QCheckBox* asynchronous_ = nullptr;
    QPushButton* submit_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLabel* statistics_ = nullptr;
    CBusyIndicator* animation_ = nullptr;
};
