/*
 * Tests the main frame's session state, command status, menus, views and toolbar over a copy of
 * the demo workspace with a scripted user. Each test gets a fresh CMainFrame, made after the
 * workspace fixture is set up and destroyed before it is torn down, and most tests open the demo
 * first through the session's startup path. Components such as the case picker, the engineering
 * framework and the connect dialog are replaced for one scope with ScopedComponentRegistration.
 * Views are checked through their captions after objects are renamed directly in the catalog.
 */
#include "foundation/com_exception.h"
#include "foundation/reply_cache.h"
#include "foundation/settings_store.h"
#include "platform/component_registry.h"
#include "platform/scripted_ui_host.h"
#include "platform/settings_backend.h"
#include "server/case_components.h"
#include "server/component_names.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/toolbar_settings.h"
#include "tests/support/demo_seed.h"
#include "tests/support/demo_workspace_test.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_selectors.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workspace_fixture.h"
#include "views/common/explorer_view.h"
#include "workspace_server/services/core/embedded_connector.h"
#include "workspace_server/services/embedded_server.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

namespace ids = command_ids;

using test_support::ScriptedCasePicker;

class MainFrameTest : public test_support::DemoWorkspaceTest {
protected:
    // Renames the demo object behind the window's back: a view that shows the new name
    // afterwards was refreshed.
    void RenameBehindTheWindow(const std::string& name, const std::string& newName) {
        auto store = catalog->Open("Demo Plant");
        store->Objects().Rename(store->Objects().FindByName(name).front().oid, newName,
                                test_support::DemoAuthor());
    }
    // Takes the first match without checking that one exists, so the name must be present in the
    // demo data.
    std::int32_t OidOf(const std::string& name) {
        return catalog->Open("Demo Plant")->Objects().FindByName(name).front().oid;
    }

    void SetUp() override {
        DemoWorkspaceTest::SetUp();
        frame = std::make_unique<CMainFrame>();
    }
    // The frame is destroyed before the base fixture's teardown, the reverse of the order in
    // SetUp.
    void TearDown() override {
        frame.reset();
        DemoWorkspaceTest::TearDown();
    }
    // Opens the demo by name through the startup path and stops the test if the session did not
    // take that name.
    void OpenDemo() {
        frame->Session().OpenAtStartup(std::string("Demo Plant"));
        ASSERT_EQ(frame->Session().workspaceName, "Demo Plant");
    }

    std::unique_ptr<CMainFrame> frame;
};

// Before a workspace opens, only opening one is enabled. Afterwards opening is disabled and each
// workspace command in the list is enabled.
TEST_F(MainFrameTest, WorkspaceCommandsFollowTheSession) {
    const int whenOpen[] = {
        ids::kCloseWorkspace, ids::kRefreshWorkspace,     ids::kCaseGlobal,   ids::kCaseDelete,
        ids::kCaseRename,     ids::kCaseSetGlobalDefault, ids::kGlobalMethod, ids::kRule};
    EXPECT_TRUE(frame->CommandStatus(ids::kOpenWorkspace).enabled);
    for (int id : whenOpen) {
        EXPECT_FALSE(frame->CommandStatus(id).enabled) << id;
    }
    OpenDemo();
    EXPECT_FALSE(frame->CommandStatus(ids::kOpenWorkspace).enabled);
    for (int id : whenOpen) {
        EXPECT_TRUE(frame->CommandStatus(id).enabled) << id;
    }
    // Management, dimension, view and help commands are all enabled once a workspace is open.
    for (int id : {ids::kProjectManagement, ids::kHvddManagement, ids::kDimensionSet,
                   ids::kDimensionUnits}) {
        EXPECT_TRUE(frame->CommandStatus(id).enabled) << id;
    }
    for (int id : {ids::kOpenFolderView, ids::kOpenFilterView, ids::kFolderTreeView,
                   ids::kFilterTreeView, ids::kFixedColumnScrolling, ids::kAbout}) {
        EXPECT_TRUE(frame->CommandStatus(id).enabled) << id;
    }
}

// The demo has no exchange hub: it has no engineering framework behind it.
TEST_F(MainFrameTest, FrameworkCommandsNeedAHub) {
    OpenDemo();
    // The demo reports integration mode 1, and in it each exchange command in the list stays
    // disabled.
    ASSERT_EQ(frame->Session().integrationMode, 1);
    for (int id : {ids::kPublish, ids::kFindDocumentsToPublish, ids::kRetrieve, ids::kBrowser,
                   ids::kViewUnreleasedData, ids::kViewUnretrievedData}) {
        EXPECT_FALSE(frame->CommandStatus(id).enabled) << id;
    }
}

// UpdateIdleState refreshes pane 5 with the server and pane 4 with the user, showing local
// defaults before a workspace opens. A session status message goes straight to pane 0.
TEST_F(MainFrameTest, StatusPanesShowUserAndServer) {
    frame->UpdateIdleState();
    EXPECT_EQ(frame->StatusPane(5)->text(), "Server: Local machine");
    EXPECT_EQ(frame->StatusPane(4)->text(), "User: Local user");
    OpenDemo();
    frame->UpdateIdleState();
    EXPECT_EQ(frame->StatusPane(5)->text(), "Server: Demo Plant");
    EXPECT_EQ(frame->StatusPane(4)->text(),
              QString::fromStdString("UserName: " + frame->Session().userName));
    frame->Session().OnStatusMessage("Deleting 120 objects...");
    EXPECT_EQ(frame->StatusPane(0)->text(), "Deleting 120 objects...");
}

TEST_F(MainFrameTest, ClosingRemovesTheFrameworkMenu) {
    OpenDemo();
    frame->Session().integrationMode = 2; // what a workspace with a framework reports when it opens
    frame->ShowFrameworkMenu();
    ASSERT_TRUE(frame->TopLevelMenu("&VuzirAvavo"));
    frame->RunCommand(ids::kCloseWorkspace);
    EXPECT_FALSE(frame->TopLevelMenu("&VuzirAvavo"));
    EXPECT_TRUE(frame->Session().workspaceName.empty());
}

// Opening a pipe or attributes view twice for the same id reuses the first, so five calls leave
// three views. RefreshAllViews then makes the last one, the attributes view, read the renamed
// object.
TEST_F(MainFrameTest, ViewsReceiveRefreshAndAttributeAndPipeViewsAreReused) {
    OpenDemo();
    frame->OpenView(kFolderViewKind, 0);
    frame->OpenView(kPipeViewKind, 57);
    frame->OpenView(kPipeViewKind, 57);
    frame->OpenView(kAttributesViewKind, OidOf("P-101A"));
    frame->OpenView(kAttributesViewKind, OidOf("P-101A"));
    ASSERT_EQ(frame->Views().size(), 3u);
    RenameBehindTheWindow("P-101A", "P-101A (renamed)");
    frame->RefreshAllViews();
    EXPECT_EQ(frame->Views().back()->Caption(), "Attributes View: P-101A (renamed)");
}

// The scripted picker answers with the given case name. Only the exact spelling "Default" is
// refused by the frame with a message; "default" gets the confirmation question instead.
TEST_F(MainFrameTest, DeletingTheCaseNamedDefaultIsRefusedLocallyOnly) {
    OpenDemo();
    {
        platform::ScopedComponentRegistration picker(component_names::kCasePicker, [] {
            return std::make_shared<ScriptedCasePicker>("Default");
        });
        frame->RunCommand(ids::kCaseDelete);
        EXPECT_EQ(user.MessageTexts(),
                  std::vector<std::string>{"Unable to delete the default Case"});
    }
    // Clears the scripted user's recorded messages so the second check sees only its own.
    user.messages.clear();
    {
        // Any other spelling is asked about and goes to the server, which knows no case
        // "default" here.
        platform::ScopedComponentRegistration picker(component_names::kCasePicker, [] {
            return std::make_shared<ScriptedCasePicker>("default");
        });
        frame->RunCommand(ids::kCaseDelete);
        EXPECT_EQ(user.MessageTexts(),
                  std::vector<std::string>{"Delete case 'default' and all its values?"});
    }
}

TEST_F(MainFrameTest, CancelledMethodSelectionStillRefreshes) {
    OpenDemo();
    frame->OpenView(kAttributesViewKind, OidOf("P-101A"));
    RenameBehindTheWindow("P-101A", "P-101A (renamed)");
    // No selection services dialog is registered without the server's dialogs: the object
    // choice fails, is shown, and the views are refreshed all the same.
    frame->RunCommand(ids::kGlobalMethod);
    EXPECT_EQ(frame->Views().front()->Caption(), "Attributes View: P-101A (renamed)");
}

// The setting starts checked. Running the command turns the frame's flag off and refreshes the
// open view, which its caption shows by taking the new name.
TEST_F(MainFrameTest, FixedColumnScrollingFlipsAndRefreshes) {
    OpenDemo();
    frame->OpenView(kAttributesViewKind, OidOf("P-101A"));
    RenameBehindTheWindow("P-101A", "P-101A (renamed)");
    EXPECT_TRUE(frame->CommandStatus(ids::kFixedColumnScrolling).checked);
    frame->RunCommand(ids::kFixedColumnScrolling);
    EXPECT_FALSE(frame->fixedColumnScrolling);
    EXPECT_EQ(frame->Views().front()->Caption(), "Attributes View: P-101A (renamed)");
}

// Showing a menu with a release entry writes ShowIWMenu as 1 in the user scope when the value is
// missing, and keeps the entry. Once the value is 0, the next showing removes the entry.
TEST_F(MainFrameTest, ShowIwMenuIsWrittenAsOneWhenMissing) {
    QMenu menu;
    QAction* release = menu.addAction("Re&lease");
    release->setData(ids::kRelease);
    frame->OnShowPopupMenu(&menu);
    std::uint32_t stored = 0;
    ASSERT_EQ(
        ReadSettingNumber("ZOVezazuze\\Settings\\IDW", "ShowIWMenu", SettingsScope::User, stored),
        S_OK);
    EXPECT_EQ(stored, 1u);
    EXPECT_EQ(menu.actions().size(), 1);

    ASSERT_EQ(WriteSettingNumber("ZOVezazuze\\Settings\\IDW", "ShowIWMenu", 0), S_OK);
    frame->OnShowPopupMenu(&menu);
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(MainFrameTest, ToolbarPopupHasItsFourEntries) {
    // createPopupMenu gives the caller ownership of the menu, which the unique_ptr deletes.
    std::unique_ptr<QMenu> popup(frame->createPopupMenu());
    QStringList texts;
    // Separators are skipped, so only the named entries are compared, in order.
    for (QAction* action : popup->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    EXPECT_EQ(texts,
              (QStringList{"Standard Toolbar", "&Filter Bar", "&Status Bar", "&Customize..."}));
}

} // namespace

namespace {

// A framework component that cannot be made fails "InitFramework" with the message users know,
// and nothing is kept for the next command.
TEST_F(MainFrameTest, FrameworkCommandsFollowTheModeAndReportAMissingComponent) {
    // The demo's own mode leaves publishing off; setting mode 2 enables every framework command in
    // the list.
    OpenDemo();
    EXPECT_FALSE(frame->CommandStatus(ids::kPublish).enabled);
    frame->Session().integrationMode = 2;
    for (int id : {ids::kPublish, ids::kRetrieve, ids::kBrowser, ids::kTodoList,
                   ids::kViewUnreleasedData, ids::kViewUnretrievedData}) {
        EXPECT_TRUE(frame->CommandStatus(id).enabled) << id;
    }
    // For this scope the framework factory returns a null component, so Framework() must throw
    // with the known message.
    platform::ScopedComponentRegistration none(component_names::kEngineeringFramework,
                                               [] { return platform::ComponentPtr(); });
    try {
        frame->Framework();
        ADD_FAILURE() << "a framework was made";
    } catch (VXComException& error) {
        EXPECT_NE(error.Describe().find("Unable to instance Zezurizuro Engineering Framework "
                                        "component"),
                  std::string::npos)
            << error.Describe();
    }
    EXPECT_EQ(frame->Session().framework, nullptr);
}

} // namespace

namespace {

// Shown with no folder selected, the menu keeps only "&Folder" and loses the stale breakdown
// entry. With Northfield Site selected, its template adds one entry carrying the first breakdown
// id.
TEST_F(MainFrameTest, NewFolderMenuOffersTheTemplatesOfTheSelectedFolder) {
    OpenDemo();
    auto site = catalog->Open("Demo Plant")->Objects().FindByName("Northfield Site");
    ASSERT_EQ(site.size(), 1u);
    QMenu menu;
    QAction* folder = menu.addAction("&Folder");
    folder->setData(ids::kNewFolder);
    menu.addAction("stale")->setData(ids::kFirstPlantBreakdownItem);

    frame->OnShowPopupMenu(&menu); // no folder selected: only "&Folder"
    ASSERT_EQ(menu.actions().size(), 1);

    frame->SelectTreeFolder(site.front().oid);
    ASSERT_TRUE(frame->SelectedTreeFolder());
    frame->OnShowPopupMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[1]->data().toInt(), ids::kFirstPlantBreakdownItem);
    EXPECT_TRUE(frame->CommandStatus(ids::kLastPlantBreakdownItem).enabled);

    // Running the first breakdown command creates one folder under the site, which held one member
    // before.
    frame->RunCommand(ids::kFirstPlantBreakdownItem);
    auto store = catalog->Open("Demo Plant");
    EXPECT_EQ(store->Folders().MemberOids(site.front().oid).size(),
              2u); // Gas Plant and the new one
}

} // namespace

namespace {

TEST_F(MainFrameTest, StandardToolbarKeepsTheUsersChoice) {
    // Collects the command id in the data of every action on every toolbar of a window.
    auto toolbarCommands = [](CMainFrame& window) {
        std::vector<int> ids;
        for (QToolBar* toolbar : window.findChildren<QToolBar*>()) {
            for (QAction* action : toolbar->actions()) {
                ids.push_back(action->data().toInt());
            }
        }
        return ids;
    };
    // A fresh frame shows the default commands. After Save, a frame built later shows the saved
    // list, so the choice is read when a frame is built.
    EXPECT_EQ(toolbarCommands(*frame), ToolbarSettings::DefaultCommands());
    ASSERT_TRUE(ToolbarSettings::Save({ids::kOpenFolderView, ids::kExplorerHelp}));
    CMainFrame second;
    EXPECT_EQ(toolbarCommands(second),
              (std::vector<int>{ids::kOpenFolderView, ids::kExplorerHelp}));
}

} // namespace

namespace {

// Each of the four named menus exists, and an unknown name gives null.
TEST_F(MainFrameTest, NamedContextMenusAreRegistered) {
    for (const char* name : {"Folder", "Object", "Pipe", "Attributes"}) {
        EXPECT_TRUE(frame->ContextMenus().Menu(name)) << name;
    }
    EXPECT_FALSE(frame->ContextMenus().Menu("Other"));
}

} // namespace

namespace {

// The connect dialog answered by the test.
class ChoosingConnectDialog : public workspace_server::IVXConnectDialog {
public:
    // Picks the demo workspace and reports OK every time, ignoring the catalog and the number
    // passed.
    HRESULT Choose(workspace_server::WorkspaceCatalog&, std::int32_t, std::string& chosen,
                   bool& ok) override {
        chosen = "Demo Plant";
        ok = true;
        return S_OK;
    }
};

// With no name given, the session waits before showing the connect dialog. Nothing is open after
// 250 ms, but after 650 ms in all the dialog has chosen the demo.
TEST_F(MainFrameTest, WithoutANameTheConnectDialogComesAfter400ms) {
    platform::ScopedComponentRegistration dialog(workspace_server::kConnectDialogComponent, [] {
        return std::make_shared<ChoosingConnectDialog>();
    });
    frame->Session().OpenAtStartup(std::nullopt);
    QTest::qWait(250);
    EXPECT_TRUE(frame->Session().workspaceName.empty());
    QTest::qWait(400);
    EXPECT_EQ(frame->Session().workspaceName, "Demo Plant");
}

} // namespace

namespace {

// Closing removes the framework menu. A later report of mode 2 followed by ShowFrameworkMenu puts
// it back.
TEST_F(MainFrameTest, TheFrameworkMenuComesBackForAWorkspaceWithAFramework) {
    OpenDemo();
    frame->RunCommand(ids::kCloseWorkspace);
    ASSERT_FALSE(frame->TopLevelMenu("&VuzirAvavo"));
    frame->Session().integrationMode = 2; // what a workspace with a framework reports when it opens
    frame->ShowFrameworkMenu();
    EXPECT_TRUE(frame->TopLevelMenu("&VuzirAvavo"));
}

} // namespace

// The view's refresh handler reports disabled, and that state wins over the frame's own refresh
// command. Id 4711 is known only to the view, yet it is enabled and runs there.
TEST_F(MainFrameTest, TheActiveViewTakesItsCommandsBeforeTheFrame) {
    OpenDemo();
    frame->OpenView(kFolderViewKind, 0);
    CExplorerView* view = frame->ActiveView();
    ASSERT_NE(view, nullptr);
    int viewRuns = 0;
    // The view claims a frame command (refresh) and a command of its own.
    view->Commands().Add(
        ids::kRefreshWorkspace, [&] { ++viewRuns; },
        [] {
            return CommandState{false, false};
        });
    view->Commands().Add(4711, [&] { ++viewRuns; });
    EXPECT_FALSE(frame->CommandStatus(ids::kRefreshWorkspace).enabled);
    EXPECT_TRUE(frame->CommandStatus(4711).enabled);
    EXPECT_TRUE(frame->RunCommand(4711));
    EXPECT_EQ(viewRuns, 1);
    // Commands the view does not handle still reach the frame.
    EXPECT_TRUE(frame->CommandStatus(ids::kCloseWorkspace).enabled);
}

// The active view's menus are inserted into the menu bar: the folder view supplies "&Object" and
// the pipe view "&Pipe".
TEST_F(MainFrameTest, TheActiveViewsMenusStandInTheMenuBar) {
    frame->OpenView(kFolderViewKind, 0);
    QMenu* objects = frame->TopLevelMenu("&Object");
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(frame->ActiveView()->Menus().front(), objects);
    frame->OpenView(kPipeViewKind, 5);
    EXPECT_NE(frame->TopLevelMenu("&Pipe"), nullptr);
    // A view without menus of its own leaves only the frame's.
    frame->OpenView(kAttributesViewKind, 5);
    EXPECT_EQ(frame->TopLevelMenu("&Object"), nullptr);
    EXPECT_EQ(frame->TopLevelMenu("&Pipe"), nullptr);
    QMdiArea* area = frame->findChild<QMdiArea*>();
    // Reactivating the first sub-window, the folder view, brings back the very same "&Object"
    // menu.
    area->setActiveSubWindow(area->subWindowList().front());
    EXPECT_EQ(frame->TopLevelMenu("&Object"), objects);
}

TEST_F(MainFrameTest, ClosingTheActiveViewTakesItsMenusAway) {
    frame->OpenView(kFolderViewKind, 0);
    frame->OpenView(kPipeViewKind, 5);
    QMdiArea* area = frame->findChild<QMdiArea*>();
    // Deleting the sub-window destroys the active pipe view at once, without a close event.
    delete area->subWindowList().back(); // the pipe view, active, goes at once
    EXPECT_EQ(frame->TopLevelMenu("&Pipe"), nullptr);
    // Activating the folder view again finds nothing stale to take away.
    area->setActiveSubWindow(area->subWindowList().front());
    // An attributes view has no menus, so once it is active no "&Object" menu is left over from
    // the folder view.
    frame->OpenView(kAttributesViewKind, 5);
    EXPECT_EQ(frame->TopLevelMenu("&Object"), nullptr);
}

// Two folder views are opened and the first is made active. ShowFolder then goes only to that
// view, and the second keeps its plain caption.
TEST_F(MainFrameTest, TheFolderTreeShowsFoldersInTheFolderViewUsedLast) {
    OpenDemo();
    frame->show();
    frame->OpenView(kFolderViewKind, 0);
    frame->OpenView(kFolderViewKind, 0);
    QMdiArea* area = frame->findChild<QMdiArea*>();
    area->setActiveSubWindow(area->subWindowList().front());
    ASSERT_EQ(frame->ActiveView(), frame->Views().front());
    auto feed = catalog->Open("Demo Plant")->Objects().FindByName("Area 100 Feed");
    ASSERT_EQ(feed.size(), 1u);
    frame->ShowFolder(feed.front().oid);
    EXPECT_EQ(frame->Views().front()->Caption(), "Folder View: Area 100 Feed");
    EXPECT_EQ(frame->Views().back()->Caption(), "Folder View");
}
