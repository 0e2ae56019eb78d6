/*
 * Tests what the main frame does when its workspace is closed and opened again: which views stay,
 * what the status bar, command states, cached class names and a top-level menu look like
 * afterwards, and whether a folder view shows a folder filed by a second frame without a refresh.
 * Each test starts with a frame that has opened the "Demo Plant" workspace of the demo catalog
 * prepared by the base fixture. Close runs the close command and then delivers deferred deletions,
 * so closed windows are gone before a test counts the views.
 */
#include "foundation/settings_store.h"
#include "platform/settings_backend.h"
#include "shell/command_ids.h"
#include "shell/folder_child_frame.h"
#include "shell/main_frame.h"
#include "tests/support/demo_workspace_test.h"
#include "views/folder/folder_view.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace ids = command_ids;

// Gives the kind of each view in the order Views lists them, so a test can compare the whole set
// of open views with one vector.
std::vector<ViewKind> Kinds(const CMainFrame& frame) {
    std::vector<ViewKind> kinds;
    for (CExplorerView* view : frame.Views()) {
        kinds.push_back(view->Kind());
    }
    return kinds;
}

class MainFrameWorkspaceTest : public test_support::DemoWorkspaceTest {
protected:
    void SetUp() override {
        DemoWorkspaceTest::SetUp();
        frame = OpenFrame();
    }
    void TearDown() override {
        // The frame is destroyed before the base fixture tears down what it set up.
        frame.reset();
        DemoWorkspaceTest::TearDown();
    }
    // Static so a test can open a second, independent frame on the same workspace, as the
    // outside-change test does.
    static std::unique_ptr<CMainFrame> OpenFrame() {
        auto opened = std::make_unique<CMainFrame>();
        opened->Session().OpenAtStartup(std::string("Demo Plant"));
        // EXPECT and not ASSERT, since gtest's ASSERT macros only work in functions returning
        // void; a failure is reported but the frame is still returned.
        EXPECT_EQ(opened->Session().workspaceName, "Demo Plant");
        return opened;
    }
    void Close() {
        frame->RunCommand(ids::kCloseWorkspace);
        // Closed windows go at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::int32_t OidOf(const std::string& name) {
        // The lookup goes through the catalog's own copy of the workspace, not through the frame;
        // with several matches the first one's OID is used, and -1 stands for no match.
        auto found = catalog->Open("Demo Plant")->Objects().FindByName(name);
        return found.empty() ? -1 : found.front().oid;
    }

    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrameWorkspaceTest, ClosingTheWorkspaceClosesItsObjectWindowsAndClearsTheStatus) {
    frame->OpenView(kFolderViewKind, 0);
    frame->OpenView(kAttributesViewKind, OidOf("P-101A"));
    frame->OpenView(kPipeViewKind, OidOf("P-101A"));
    frame->SetStatusText("Pumps in service: shows every pump whose status is In service");
    Close();
    // Only the folder view is left; both views opened on P-101A went with the workspace.
    EXPECT_EQ(Kinds(*frame), std::vector<ViewKind>{kFolderViewKind});
    EXPECT_EQ(frame->StatusPane(0)->text(), "Ready");

    // Nothing of the closed workspace is there when the next one opens.
    frame->Session().OpenAtStartup(std::string("Demo Plant"));
    EXPECT_EQ(Kinds(*frame), std::vector<ViewKind>{kFolderViewKind});
}

TEST_F(MainFrameWorkspaceTest, ViewsOpenOnlyWithAWorkspace) {
    for (int id : {ids::kOpenFolderView, ids::kOpenFilterView}) {
        EXPECT_TRUE(frame->CommandStatus(id).enabled) << id;
    }
    Close();
    for (int id : {ids::kOpenFolderView, ids::kOpenFilterView}) {
        EXPECT_FALSE(frame->CommandStatus(id).enabled) << id;
    }
}

TEST_F(MainFrameWorkspaceTest, ClassNamesOfAClosedWorkspaceAreForgotten) {
    // OIDs start at 1 in every workspace: a name kept from the last one would be wrong.
    frame->Session().StoreClassName(5, "CentrifugalPump");
    ASSERT_EQ(frame->Session().CachedClassName(5), "CentrifugalPump");
    Close();
    // After Close the cache holds no name for OID 5.
    EXPECT_FALSE(frame->Session().CachedClassName(5));
    // Stored again after the close, so the next check shows that opening empties the cache on its
    // own, not only closing.
    frame->Session().StoreClassName(5, "CentrifugalPump");
    frame->Session().OpenAtStartup(std::string("Demo Plant"));
    EXPECT_FALSE(frame->Session().CachedClassName(5)) << "opening starts with no class names";
}

TEST_F(MainFrameWorkspaceTest, TheFrameworkMenuStandsExactlyWhileTheWorkspaceHasAFramework) {
    CMainFrame fresh;
    EXPECT_FALSE(fresh.TopLevelMenu("&VuzirAvavo")) << "no workspace, no framework";
    EXPECT_FALSE(frame->TopLevelMenu("&VuzirAvavo")) << "the demo has none";

    // What opening a workspace with a framework does.
    frame->Session().integrationMode = 2;
    // The menu is shown by hand here, with the mode set on the session first.
    frame->ShowFrameworkMenu();
    EXPECT_TRUE(frame->TopLevelMenu("&VuzirAvavo"));
    Close();
    EXPECT_FALSE(frame->TopLevelMenu("&VuzirAvavo"));
    frame->Session().OpenAtStartup(std::string("Demo Plant"));
    EXPECT_FALSE(frame->TopLevelMenu("&VuzirAvavo"));
    // A second nonzero mode after the close checks that the menu Close removed can be added again.
    frame->Session().integrationMode = 4;
    frame->ShowFrameworkMenu();
    EXPECT_TRUE(frame->TopLevelMenu("&VuzirAvavo")) << "it comes back after a close";
}

TEST_F(MainFrameWorkspaceTest, AChangeByAnotherExplorerShowsWithoutRefresh) {
    frame->OpenView(kFolderViewKind, 0);
    auto* view = dynamic_cast<CVXFolderView*>(frame->ActiveView());
    ASSERT_TRUE(view);
    const std::int32_t files = OidOf("Files");
    // The view is pointed at the Files folder so its rows are that folder's contents.
    view->OnUpdate(update_kinds::kShowFolder, UpdateHint{files, "", {}});
    auto shows = [&](const std::string& name) {
        for (const FolderRow& row : view->Rows()) {
            if (row.name == name) {
                return true;
            }
        }
        return false;
    };
    ASSERT_FALSE(shows("Vendor Drawings"));

    // A second Explorer on the same workspace file files a new folder there.
    std::unique_ptr<CMainFrame> other = OpenFrame();
    // The document works through the second frame, so the new folder reaches the first frame only
    // as a change made outside it.
    CZOVezazuzeDoc document(*other);
    ASSERT_GT(document.NewFolder("Folder", "Vendor Drawings", files), 0);

    // The macro keeps processing events and retrying until the row appears; three poll intervals
    // give the first frame time for at least one poll that sees the new folder.
    QTRY_VERIFY_WITH_TIMEOUT(shows("Vendor Drawings"), 3 * CMainFrame::kOutsideChangesPollMs);
}

} // namespace
