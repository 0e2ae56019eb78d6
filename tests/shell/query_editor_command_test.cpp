/*
 * Drives the query editor command through a demo main window. The fixture installs a Qt UI
 * dispatcher before the frame is built, opens editors through the frame's command, fills and
 * submits them through their widgets, and reads the results from the statistics label, the reply
 * box and the frame's error display. Background runs are awaited by spinning the event loop, so
 * their completions reach the editor on the main thread. Later tests close, reopen or destroy the
 * workspace and frame while a query runs, and check that the editors cancel, rebind or go with the
 * frame.
 */
#include "dialogs/query/busy_indicator.h"
#include "dialogs/query/query_editor.h"
#include "dialogs/query/response_file.h"
#include "platform/xml.h"
#include "shell/command_ids.h"
#include "shell/explorer_app.h"
#include "shell/qt_ui_dispatcher.h"
#include "tests/shell/demo_frame_test.h"
#include "tests/support/scoped_env.h"
#include "views/folder/tree/folder_bar.h"
#include "views/folder/tree/folder_tree.h"
#include "views/folder/tree/folder_tree_model.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

namespace ids = command_ids;
namespace fs = std::filesystem;

constexpr const char* kPumpQuery = "<Query Class=\"CentrifugalPump\"/>";

// The demo open in a main window whose background work reaches it through the event loop,
// as in the application.
class QueryEditorCommandTest : public test_support::DemoFrameTest {
protected:
    // The dispatcher is registered before DemoFrameTest::SetUp, so the frame and anything it
    // starts can reach it from the beginning.
    void SetUp() override {
        platform::SetUiDispatcher(&dispatcher);
        DemoFrameTest::SetUp();
    }
    void TearDown() override {
        DemoFrameTest::TearDown();
        // Frame teardown can post events. They are delivered here while the dispatcher is still
        // registered, and only then is it cleared.
        QCoreApplication::sendPostedEvents();
        platform::SetUiDispatcher(nullptr);
    }

    CQueryEditor* OpenEditor() {
        // Counts the editors before running the command, so each call can check that exactly one
        // was added. It returns the newest editor, or null after recording a failure if the list
        // is empty.
        const std::size_t before = frame->QueryEditors().Editors().size();
        EXPECT_TRUE(frame->RunCommand(ids::kQueryEditor));
        std::vector<CQueryEditor*> editors = frame->QueryEditors().Editors();
        EXPECT_EQ(editors.size(), before + 1);
        return editors.empty() ? nullptr : editors.back();
    }
    static void Submit(CQueryEditor& editor, const std::string& request, bool asynchronous) {
        editor.QueryBox()->setPlainText(QString::fromStdString(request));
        // True runs the request in the background and returns at once. False finishes before click
        // returns, which is why the synchronous tests read the statistics right after Submit.
        editor.AsynchronousBox()->setChecked(asynchronous);
        editor.SubmitButton()->click();
    }
    static std::string Statistics(const CQueryEditor& editor) {
        return editor.Statistics()->text().toStdString();
    }
    QAction* ToolbarAction(int id) const {
        for (QToolBar* toolbar : frame->findChildren<QToolBar*>()) {
            for (QAction* action : toolbar->actions()) {
                // Toolbar actions carry their command id in data(). Actions without data are
                // skipped, and null is returned when no toolbar holds the id.
                if (action->data().isValid() && action->data().toInt() == id) {
                    return action;
                }
            }
        }
        return nullptr;
    }
    void CloseWorkspace() { frame->RunCommand(ids::kCloseWorkspace); }

    QtUiDispatcher dispatcher;
};

TEST_F(QueryEditorCommandTest, EnabledInMenuAndToolbarExactlyWhileAWorkspaceIsOpen) {
    QAction* button = ToolbarAction(ids::kQueryEditor);
    ASSERT_NE(button, nullptr);
    // UpdateIdleState refreshes command enabling. The toolbar button's state is checked only after
    // it has run, both before and after the workspace closes.
    frame->UpdateIdleState();
    EXPECT_TRUE(frame->CommandStatus(ids::kQueryEditor).enabled);
    EXPECT_TRUE(button->isEnabled());
    CloseWorkspace();
    frame->UpdateIdleState();
    EXPECT_FALSE(frame->CommandStatus(ids::kQueryEditor).enabled);
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(QueryEditorCommandTest, EachChoiceOpensAnotherModelessEditorThatGoesWhenClosed) {
    QPointer<CQueryEditor> first = OpenEditor();
    QPointer<CQueryEditor> second = OpenEditor();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    for (CQueryEditor* editor : {first.data(), second.data()}) {
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->isWindow());
        EXPECT_FALSE(editor->isModal());
        EXPECT_EQ(editor->Workspace(), frame->Session().CurrentWorkspace());
    }
    first->close();
    // Closing schedules the editor's deletion. Flushing deferred deletes carries it out now, so
    // the QPointer reads null and the frame's list keeps only the second editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(frame->QueryEditors().Editors(), std::vector<CQueryEditor*>{second.data()});
}

TEST_F(QueryEditorCommandTest, ABackgroundQueryCompletesThroughTheEventLoop) {
    CQueryEditor* editor = OpenEditor();
    QThread* completedOn = nullptr;
    // A direct connection runs the lambda on whichever thread emits RequestEnded. This is how the
    // test learns that the completion was delivered on the application's main thread.
    QObject::connect(
        editor, &CQueryEditor::RequestEnded, editor,
        [&] { completedOn = QThread::currentThread(); }, Qt::DirectConnection);
    Submit(*editor, kPumpQuery, true);
    EXPECT_EQ(Statistics(*editor), "Awaiting response");
    // Spins the event loop for up to 5000 ms until the background request has finished.
    QTRY_VERIFY_WITH_TIMEOUT(!editor->IsRunning(), 5000);
    EXPECT_EQ(completedOn, QCoreApplication::instance()->thread());
    EXPECT_THAT(Statistics(*editor), StartsWith("Executed in "));
    EXPECT_THAT(editor->ReplyBox()->toPlainText().toStdString(), HasSubstr("P-101A"));
    EXPECT_TRUE(display->shown->empty()) << "the frame took a query's reply for an event";
}

TEST_F(QueryEditorCommandTest, AFailedQueryShowsOneDialogNotASecondFromTheFrame) {
    CQueryEditor* editor = OpenEditor();
    Submit(*editor, "<Query Class=\"NoSuchClass\"/>", false);
    EXPECT_THAT(Statistics(*editor), StartsWith("Failed after "));
    // Exactly one error is expected, the editor's own; the frame must not add a second one.
    EXPECT_EQ(display->shown->size(), 1u);
}

TEST_F(QueryEditorCommandTest, AFolderMadeByAChangeRequestAppearsInTheFolderTree) {
    CQueryEditor* editor = OpenEditor();
    Submit(*editor, "<Change><NewFolder Parent=\"0\" Name=\"Made by a query\"/></Change>", true);
    QTRY_VERIFY_WITH_TIMEOUT(!editor->IsRunning(), 5000);
    ASSERT_TRUE(display->shown->empty()) << display->shown->front();

    pugi::xml_document reply;
    // The reply is an XML document whose root holds a Folder element. Its ID is looked up in the
    // folder tree model to prove that the tree picked up the new folder.
    ASSERT_TRUE(platform::LoadXml(editor->ReplyBox()->toPlainText().toStdString(), reply));
    pugi::xml_node folder = reply.document_element().child("Folder");
    ASSERT_TRUE(folder);
    EXPECT_STREQ(folder.attribute("Name").value(), "Made by a query");
    QModelIndex item = frame->FolderBar().Tree().Model().IndexOf(folder.attribute("ID").as_int());
    ASSERT_TRUE(item.isValid());
    EXPECT_EQ(item.data().toString(), "Made by a query");
}

TEST_F(QueryEditorCommandTest, ClosingTheWorkspaceCancelsEveryEditorsQueryUntilTheNextOpens) {
    QPointer<CQueryEditor> running = OpenEditor();
    QPointer<CQueryEditor> idle = OpenEditor();
    Submit(*running, kPumpQuery, true);
    ASSERT_TRUE(running->IsRunning());

    CloseWorkspace();
    EXPECT_THAT(Statistics(*running), StartsWith("Cancelled after "));
    for (CQueryEditor* editor : {running.data(), idle.data()}) {
        EXPECT_FALSE(editor->IsRunning());
        EXPECT_FALSE(editor->Animation()->IsRunning());
        EXPECT_FALSE(editor->SubmitButton()->isEnabled());
        EXPECT_EQ(editor->Workspace(), nullptr) << "an editor kept the closed workspace";
    }
    // Gives any completion still on its way 100 ms to arrive. The status must stay cancelled and
    // no error may appear.
    QTest::qWait(100);
    EXPECT_THAT(Statistics(*running), StartsWith("Cancelled after "));
    EXPECT_TRUE(display->shown->empty()) << display->shown->front();

    // Opening a workspace again rebinds every open editor to it. This re-enables submit, even on
    // the editor whose query was cancelled.
    frame->Session().OpenAtStartup(std::string("Demo Plant"));
    for (CQueryEditor* editor : {running.data(), idle.data()}) {
        EXPECT_TRUE(editor->SubmitButton()->isEnabled());
        EXPECT_EQ(editor->Workspace(), frame->Session().CurrentWorkspace());
    }
    Submit(*idle, kPumpQuery, false);
    EXPECT_THAT(Statistics(*idle), StartsWith("Executed in "));
}

TEST_F(QueryEditorCommandTest, OpeningAnotherWorkspaceOverTheOpenOneMovesTheEditors) {
    CQueryEditor* editor = OpenEditor();
    Submit(*editor, kPumpQuery, true);
    WorkspacePtr before = frame->Session().CurrentWorkspace();
    // Opening over an open workspace cancels the running query. It also moves the editor to the
    // new workspace object, which differs from the saved pointer.
    frame->Session().OpenAtStartup(std::string("Demo Plant"));
    EXPECT_THAT(Statistics(*editor), StartsWith("Cancelled after "));
    EXPECT_NE(editor->Workspace(), before);
    EXPECT_EQ(editor->Workspace(), frame->Session().CurrentWorkspace());
}

TEST_F(QueryEditorCommandTest, TheFrameGoesWithItsEditorsWhileTheyRun) {
    QPointer<CQueryEditor> editor = OpenEditor();
    Submit(*editor, kPumpQuery, true);
    // Destroying the frame takes its editors with it, even while one of them is running.
    frame.reset();
    EXPECT_TRUE(editor.isNull());
    QTest::qWait(100); // a completion on its way finds nobody
}

class ExplorerStartTest : public test_support::DemoWorkspaceTest {
protected:
    // Points XDG_DATA_HOME into the test directory, so the reply folder and the files created in
    // it belong to this test alone.
    test_support::ScopedEnv data{"XDG_DATA_HOME", (dir / "data").string()};
};

TEST_F(ExplorerStartTest, RemovesTheQueryRepliesOfYesterday) {
    const fs::path folder = ResponseFile::Folder();
    fs::create_directories(folder);
    std::ofstream(folder / "VXQResponse0.htm") << "old";
    std::ofstream(folder / "VXQResponse1.xml") << "new";
    // Backdates one file by 25 hours. Start-up must remove only that file and keep the fresh one.
    fs::last_write_time(folder / "VXQResponse0.htm",
                        fs::file_time_type::clock::now() - std::chrono::hours(25));

    CZOVezazuzeApp explorer({"Demo Plant"});
    ASSERT_TRUE(explorer.InitInstance());
    EXPECT_FALSE(fs::exists(folder / "VXQResponse0.htm"));
    EXPECT_TRUE(fs::exists(folder / "VXQResponse1.xml"));
    explorer.ExitInstance();
}

} // namespace
