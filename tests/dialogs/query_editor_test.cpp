/*
 * Drives the query editor window over the demo workspace of a recording session, through its boxes
 * and buttons. A manual clock fixes the elapsed time each test sees in the statistics label. The
 * fixture's user records wait cursors, file requests, messages and opened documents. Background
 * requests finish only as the UI dispatcher's posted work runs, so tests pump it with
 * WaitUntilIdle; synchronous ones finish inside Submit. The data folder lies in the test's
 * temporary directory, so response pages land there.
 */
#include "dialogs/query/busy_indicator.h"
#include "dialogs/query/query_editor.h"
#include "platform/text.h"
#include "platform/ui_dispatcher.h"
#include "tests/document/session_fixture.h"
#include "tests/support/case_name.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

namespace fs = std::filesystem;

// A request the demo answers with pumps; P-101A and P-102B appear in its reply.
constexpr const char* kPumpQuery = "<Query Class=\"CentrifugalPump\"/>";
// A request cut short, which the server rejects as not well-formed.
constexpr const char* kUnreadableRequest = "<Query";
// A change rather than a query, so its reply comes back as an event for the session.
constexpr const char* kNewFolderChange =
    "<Change><NewFolder Parent=\"0\" Name=\"Query Editor Folder\"/></Change>";

std::string Text(const QLabel* label) {
    return label->text().toStdString();
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A query editor on the demo workspace of a recording session, with a clock that moves
// only when told and a data folder of its own.
class QueryEditorTest : public test_support::SessionFixture {
protected:
    // The editor gets the fixture's clock, so elapsed times move only through Advance. It has no
    // parent, so TearDown deletes it.
    void SetUp() override {
        SessionFixture::SetUp();
        OpenDemo();
        editor = new CQueryEditor(frame->session.CurrentWorkspace(), nullptr, clock);
    }
    // The QPointer is null once the window has deleted itself on close, and deleting null does
    // nothing. Posted work is drained after the editor is gone and before the session is torn
    // down.
    void TearDown() override {
        delete editor.data();
        platform::DefaultUiDispatcher().RunPosted();
        SessionFixture::TearDown();
    }

    void Submit(const std::string& request, bool asynchronous) {
        editor->QueryBox()->setPlainText(QString::fromStdString(request));
        editor->AsynchronousBox()->setChecked(asynchronous);
        editor->OnSubmit();
    }
    // Runs what background work posts until the editor is idle, or five seconds pass.
    bool WaitUntilIdle() {
        // 250 turns of up to 20 ms each cap the wait at about five seconds.
        for (int turn = 0; turn < 250 && editor->IsRunning(); ++turn) {
            platform::DefaultUiDispatcher().WaitAndRunPosted(std::chrono::milliseconds(20));
        }
        return !editor->IsRunning();
    }
    std::string Reply() const { return editor->ReplyBox()->toPlainText().toStdString(); }
    // Builds the expected statistics text; the size is the shown reply's length in UTF-16 units.
    std::string ExecutedText(const std::string& time) const {
        return platform::Format("Executed in %s, Response Size %zu (chars)", time.c_str(),
                                platform::Utf16Length(Reply()));
    }
    // Idle means no request running, the busy animation stopped and Stop disabled.
    void ExpectIdle() const {
        EXPECT_FALSE(editor->IsRunning());
        EXPECT_FALSE(editor->Animation()->IsRunning());
        EXPECT_FALSE(editor->StopButton()->isEnabled());
    }

    // The clock starts at 5000, not zero, so an elapsed time has to be a difference of readings.
    std::shared_ptr<ManualTickClock> clock = std::make_shared<ManualTickClock>(5000);
    // Points the user data folder at this test's directory for the whole test.
    test_support::ScopedEnv data{"XDG_DATA_HOME", (dir / "data").string()};
    QPointer<CQueryEditor> editor;
};

// Also checks that the window deletes itself on close, which the closing test relies on.
TEST_F(QueryEditorTest, ShowsItsTitleMenusAndControls) {
    EXPECT_EQ(editor->windowTitle(), "Corvane Halvorn V12 - Quorin - Query Editor");
    EXPECT_TRUE(editor->testAttribute(Qt::WA_DeleteOnClose));
    QStringList menus;
    for (QAction* menu : editor->menuBar()->actions()) {
        menus << menu->text();
        for (QAction* entry : menu->menu()->actions()) {
            if (!entry->isSeparator()) {
                menus << "  " + entry->text();
            }
        }
    }
    EXPECT_EQ(menus, (QStringList{"&File", "  &Open Query...", "  &Save Query...",
                                  "  Close &Window", "&View", "  View Response As &Web Page"}));
    EXPECT_EQ(editor->SubmitButton()->text(), "&Submit");
    EXPECT_EQ(editor->StopButton()->text(), "Stop");
    EXPECT_EQ(editor->AsynchronousBox()->text(), "Asynchronously");
    bool captioned = false;
    for (QLabel* label : editor->findChildren<QLabel*>()) {
        captioned = captioned || label->text() == "Command Statistics:-";
    }
    EXPECT_TRUE(captioned);
    for (QPlainTextEdit* box : {editor->QueryBox(), editor->ReplyBox()}) {
        EXPECT_TRUE(QFontInfo(box->font()).fixedPitch());
        EXPECT_EQ(box->font().pointSize(), 10);
    }
    EXPECT_TRUE(editor->ReplyBox()->isReadOnly());
    EXPECT_TRUE(editor->SubmitButton()->isEnabled());
    ExpectIdle();
}

// An empty request does nothing: no wait cursor, statistics untouched, nothing running.
TEST_F(QueryEditorTest, AnEmptyQueryDoesNothing) {
    editor->Statistics()->setText("before");
    const int waitCursors = user.waitCursorShown;
    Submit("", true);
    EXPECT_EQ(Text(editor->Statistics()), "before");
    EXPECT_EQ(user.waitCursorShown, waitCursors);
    ExpectIdle();
}

// The wait cursor is shown once and taken down again. The clock never moves, so the time reads 0
// ms, and a query's reply raises no session event.
TEST_F(QueryEditorTest, ASynchronousQueryShowsTheReplyUnderTheWaitCursor) {
    const int waitCursors = user.waitCursorShown;
    Submit(kPumpQuery, false);
    EXPECT_EQ(user.waitCursorShown, waitCursors + 1);
    EXPECT_EQ(user.waitCursorDepth, 0);
    EXPECT_THAT(Reply(), HasSubstr("P-101A"));
    EXPECT_EQ(Text(editor->Statistics()), ExecutedText("0 ms"));
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_TRUE(frame->serverEvents.empty()) << "a query's reply is no event";
    ExpectIdle();
}

// Submit returns with the request still running. The 1500 ticks advanced meanwhile read as
// 1.500000 s, and the end signal fires on the editor's own thread.
TEST_F(QueryEditorTest, ABackgroundQueryLeavesTheWindowFreeAndCompletesOnItsThread) {
    QThread* completedOn = nullptr;
    QObject::connect(
        editor, &CQueryEditor::RequestEnded, editor,
        [&] { completedOn = QThread::currentThread(); }, Qt::DirectConnection);
    Submit(kPumpQuery, true);
    EXPECT_TRUE(editor->IsRunning()) << "the submit waited for the reply";
    EXPECT_EQ(Text(editor->Statistics()), "Awaiting response");
    EXPECT_TRUE(editor->Animation()->IsRunning());
    EXPECT_TRUE(editor->StopButton()->isEnabled());
    EXPECT_EQ(user.waitCursorDepth, 0);

    clock->Advance(1500);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(completedOn, editor->thread());
    EXPECT_THAT(Reply(), HasSubstr("P-101A"));
    EXPECT_EQ(Text(editor->Statistics()), ExecutedText("1.500000 s"));
    ExpectIdle();
}

// The second submit supersedes the first, so only one end signal fires. The extra 100 ms gives the
// superseded reply time to arrive, so a count still at one shows it was dropped. P-102B tells the
// newest reply apart from the first request's, which has a limit of one.
TEST_F(QueryEditorTest, OfTwoQuickSubmitsOnlyTheNewestIsShown) {
    QSignalSpy ended(editor.data(), &CQueryEditor::RequestEnded);
    Submit("<Query Class=\"CentrifugalPump\" Limit=\"1\"/>", true);
    Submit(kPumpQuery, true);
    ASSERT_TRUE(WaitUntilIdle());
    platform::DefaultUiDispatcher().WaitAndRunPosted(std::chrono::milliseconds(100));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_THAT(Reply(), HasSubstr("P-102B")) << "the first, shorter reply is shown";
}

// Stop ends the request at once: 250 ticks read as Cancelled after 250 ms, and the end signal
// fires once. A late cancelled reply neither fires it again nor fills the reply box, and a
// following synchronous change still runs.
TEST_F(QueryEditorTest, StopCancelsTheRunningQueryAndLocksNothing) {
    QSignalSpy ended(editor.data(), &CQueryEditor::RequestEnded);
    Submit(kPumpQuery, true);
    clock->Advance(250);
    editor->StopButton()->click();
    EXPECT_EQ(Text(editor->Statistics()), "Cancelled after 250 ms");
    ExpectIdle();
    EXPECT_EQ(ended.count(), 1);
    platform::DefaultUiDispatcher().WaitAndRunPosted(std::chrono::milliseconds(100));
    EXPECT_EQ(ended.count(), 1) << "the cancelled query's reply arrived";
    EXPECT_TRUE(Reply().empty());

    Submit(kNewFolderChange, false);
    EXPECT_THAT(Reply(), HasSubstr("Query Editor Folder")) << ShownErrors();
}

// The tick before submit does not count, so only the 999 after it appear. The server's error is
// shown exactly once and raises no event.
TEST_F(QueryEditorTest, AFailedQueryShowsTheServersMessageOnceAndGoesIdle) {
    clock->Advance(1);
    Submit(kUnreadableRequest, true);
    clock->Advance(999);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Text(editor->Statistics()), "Failed after 999 ms");
    ExpectIdle();
    ASSERT_EQ(ErrorsShown(), 1u) << ShownErrors();
    EXPECT_THAT(ShownErrors(), HasSubstr("Desc=\"The request is not well-formed"));
    EXPECT_TRUE(frame->serverEvents.empty());
}

// With the workspace closed, the submit itself fails. The window shows the failure at once, goes
// idle, shows one error and leaves no wait cursor up.
TEST_F(QueryEditorTest, AFailedSubmitLeavesTheWindowIdle) {
    std::dynamic_pointer_cast<workspace_server::EmbeddedWorkspace>(
        frame->session.CurrentWorkspace())
        ->Close();
    Submit(kPumpQuery, true);
    EXPECT_THAT(Text(editor->Statistics()), StartsWith("Failed after "));
    ExpectIdle();
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_THAT(ShownErrors(), HasSubstr("Desc=\"The workspace is not open"));
    EXPECT_EQ(user.waitCursorDepth, 0);
}

// A change's reply is an Event document and also reaches the session as one server event.
TEST_F(QueryEditorTest, AChangeIsAnEventForTheSession) {
    Submit(kNewFolderChange, true);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_THAT(Reply(), StartsWith("<Event>"));
    EXPECT_EQ(frame->serverEvents, std::vector<std::string>{"Event"});
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

// Removing the workspace cancels the running request and disables Submit until a workspace is set
// again.
TEST_F(QueryEditorTest, WithoutAWorkspaceItCancelsAndCannotSubmit) {
    Submit(kPumpQuery, true);
    editor->SetWorkspace(nullptr);
    EXPECT_THAT(Text(editor->Statistics()), StartsWith("Cancelled after "));
    EXPECT_FALSE(editor->SubmitButton()->isEnabled());
    EXPECT_EQ(editor->Workspace(), nullptr);
    ExpectIdle();
    editor->SetWorkspace(frame->session.CurrentWorkspace());
    EXPECT_TRUE(editor->SubmitButton()->isEnabled());
}

// Close deletes the window through a deferred delete, which sendPostedEvents runs at once. The
// still-running request must then end without showing any error.
TEST_F(QueryEditorTest, ClosingWithARunningQueryDestroysTheWindowAndNothingArrives) {
    Submit(kPumpQuery, true);
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    platform::DefaultUiDispatcher().WaitAndRunPosted(std::chrono::milliseconds(100));
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

// Control+Return in the focused query box submits; the reply is in before keyClick returns, and
// the key adds no line to the query.
TEST_F(QueryEditorTest, ControlEnterSubmits) {
    editor->QueryBox()->setPlainText(kPumpQuery);
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->QueryBox()->setFocus();
    QTest::keyClick(editor->QueryBox(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Text(editor->Statistics()), ExecutedText("0 ms"));
    EXPECT_EQ(editor->QueryBox()->toPlainText().toStdString(), kPumpQuery)
        << "the key went into the query";
}

// Save asks with the vxq filter, adds the extension to the bare name and writes the LF text as
// typed. A second editor opening it sees a trailing newline, because loading ends every line, and
// its title names the file stem.
TEST_F(QueryEditorTest, QueriesAreSavedAndOpenedAsFiles) {
    const std::string query = "<Query Class=\"CentrifugalPump\">\n  <Select/>\n</Query>";
    editor->QueryBox()->setPlainText(QString::fromStdString(query));
    user.fileAnswers.push_back((dir / "pumps").string());
    editor->OnSaveQuery();
    ASSERT_EQ(user.fileRequests.size(), 1u);
    EXPECT_EQ(user.fileRequests.front().filter, "VX Script files(*.vxq)");
    EXPECT_EQ(Contents(dir / "pumps.vxq"), query) << "saved with its extension, as typed";

    CQueryEditor second(frame->session.CurrentWorkspace());
    user.fileAnswers.push_back((dir / "pumps.vxq").string());
    second.OnOpenQuery();
    EXPECT_EQ(second.QueryBox()->toPlainText().toStdString(), query + "\n");
    EXPECT_EQ(second.windowTitle(), "Query Editor - pumps");
}

// A file that cannot be read leaves the text and title alone and tells the user, naming the file.
TEST_F(QueryEditorTest, AFileThatCannotBeOpenedChangesNothing) {
    editor->QueryBox()->setPlainText("kept");
    user.fileAnswers.push_back((dir / "missing.vxq").string());
    editor->OnOpenQuery();
    EXPECT_EQ(editor->QueryBox()->toPlainText(), "kept");
    EXPECT_EQ(editor->windowTitle(), "Corvane Halvorn V12 - Quorin - Query Editor");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_THAT(user.messages.front().text, HasSubstr("missing.vxq"));
}

TEST_F(QueryEditorTest, AnEmptyResponseIsNotShownAsAPage) {
    editor->OnViewResponseAsWebPage();
    EXPECT_EQ(user.MessageTexts(), std::vector<std::string>{"Response is empty!"});
    EXPECT_TRUE(user.openedDocuments.empty());
}

// The demo's reply has no XML declaration, so the page gets the first htm name in the data folder,
// with the reply escaped.
TEST_F(QueryEditorTest, TheResponseOpensAsAPageFromTheDataFolder) {
    Submit(kPumpQuery, false);
    editor->OnViewResponseAsWebPage();
    ASSERT_EQ(user.openedDocuments.size(), 1u) << ShownErrors();
    const fs::path page = user.openedDocuments.front();
    EXPECT_EQ(page.parent_path(), dir / "data" / "VXQueryEditorTmp");
    EXPECT_EQ(page.filename(), "VXQResponse0.htm");
    EXPECT_THAT(Contents(page), HasSubstr("&lt;"));
}

// A file where the data folder belongs makes the page impossible to create, so one error is shown
// and nothing opens.
TEST_F(QueryEditorTest, NoTemporaryFileIsReported) {
    std::ofstream(dir / "data") << "a file where the data folder should be";
    Submit(kPumpQuery, false);
    editor->OnViewResponseAsWebPage();
    EXPECT_TRUE(user.openedDocuments.empty());
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_THAT(ShownErrors(), HasSubstr("Unable to create temporary file"));
}

} // namespace
