/*
 * Tests CWorkspaceSession through the recording frame of SessionFixture. The tests cover the ways
 * a session opens (start-up with or without a name, the connect dialog), closing, refreshing and
 * the two answer caches. They also cover pane texts, server messages, outside changes, the
 * integration mode read from the exchange hub property, and a retrieve that runs into damaged
 * releases. Each test acts on `frame->session` or `frame->document` and then checks the frame's
 * records, the scripted user's messages and the shown errors.
 */
#include "platform/component_registry.h"
#include "tests/document/session_fixture.h"
#include "workspace_server/framework/embedded_framework.h"
#include "workspace_server/services/core/embedded_connector.h"

namespace {

using test_support::SessionFixture;

class WorkspaceSessionTest : public SessionFixture {};

TEST_F(WorkspaceSessionTest, StartupWithoutNamePostsOpenCommandAfter400ms) {
    // Without a name nothing opens at once; the open command is posted to run 400 ms later.
    frame->session.OpenAtStartup(std::nullopt);
    ASSERT_EQ(frame->postedCommands.size(), 1u);
    EXPECT_EQ(frame->postedCommands[0], std::make_pair(ID_FILE_OPEN_WORKSPACE, 400));
    EXPECT_TRUE(frame->session.workspaceName.empty());
}

TEST_F(WorkspaceSessionTest, StartupWithNameOpensTheWorkspace) {
    OpenDemo();
    CWorkspaceSession& session = frame->session;
    EXPECT_TRUE(session.IsWorkspaceOpen());
    EXPECT_EQ(session.serverName, "Demo Plant");
    EXPECT_FALSE(session.userName.empty());
    EXPECT_EQ(session.integrationMode, 1);
    EXPECT_TRUE(session.objectServices && session.folderServices && session.fileServices &&
                session.historyServices && session.auxiliaryServices && session.fieldFormatter &&
                session.classServices);
    ASSERT_FALSE(frame->treeUpdates.empty());
    // Hint 1 with sub-folder XML is the first tree update after opening.
    EXPECT_EQ(frame->treeUpdates[0].hint, 1);
    EXPECT_TRUE(frame->treeUpdates[0].withReply);
    EXPECT_GE(frame->refreshes, 1);
    // With a workspace open, opening another is no longer offered.
    EXPECT_FALSE(session.CanOpenWorkspace());
    EXPECT_EQ(ErrorsShown(), 0u);
}

TEST_F(WorkspaceSessionTest, StartupWithUnknownNameShowsErrorAndLeavesNoSessionTexts) {
    // The failed open shows one error and leaves the session texts empty, so opening stays
    // possible.
    frame->session.OpenAtStartup(std::string("No Such Plant"));
    EXPECT_EQ(ErrorsShown(), 1u);
    EXPECT_TRUE(frame->session.workspaceName.empty());
    EXPECT_TRUE(frame->session.CanOpenWorkspace());
}

TEST_F(WorkspaceSessionTest, CancelledConnectDialogChangesNothing) {
    // The scripted dialog is registered only for this test's scope, and its empty choice stands
    // for a cancel.
    platform::ScopedComponentRegistration dialog(workspace_server::kConnectDialogComponent, [] {
        return std::make_shared<test_support::ScriptedConnectDialog>("");
    });
    // A cancel must show nothing, ask nothing and refresh nothing.
    frame->session.OnFileOpenWorkspace();
    EXPECT_TRUE(frame->session.workspaceName.empty());
    EXPECT_EQ(ErrorsShown(), 0u);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(frame->refreshes, 0);
}

TEST_F(WorkspaceSessionTest, ConnectDialogChoiceOpensTheWorkspace) {
    platform::ScopedComponentRegistration dialog(workspace_server::kConnectDialogComponent, [] {
        return std::make_shared<test_support::ScriptedConnectDialog>("Demo Plant");
    });
    frame->session.OnFileOpenWorkspace();
    EXPECT_EQ(frame->session.workspaceName, "Demo Plant") << ShownErrors();
    EXPECT_TRUE(frame->session.IsWorkspaceOpen());
}

TEST_F(WorkspaceSessionTest, CloseReleasesServicesButKeepsClassServices) {
    OpenDemo();
    // The class services pointer is kept so the test can check that it is the same object after
    // close and after reopening.
    auto classServices = frame->session.classServices;
    frame->session.OnFileCloseWorkspace();
    CWorkspaceSession& session = frame->session;
    EXPECT_TRUE(session.workspaceName.empty());
    EXPECT_TRUE(session.userName.empty() && session.serverName.empty() && session.protocol.empty());
    EXPECT_FALSE(session.objectServices || session.folderServices || session.fileServices ||
                 session.historyServices || session.auxiliaryServices || session.fieldFormatter);
    EXPECT_EQ(session.classServices, classServices);
    EXPECT_FALSE(session.CurrentWorkspace());
    // Closing removes this menu text as it stands and sends hint 1 without XML to the trees.
    EXPECT_EQ(frame->removedMenus, std::vector<std::string>{"&VuzirAvavo"});
    ASSERT_FALSE(frame->treeUpdates.empty());
    EXPECT_EQ(frame->treeUpdates.back().hint, 1);
    EXPECT_FALSE(frame->treeUpdates.back().withReply);
    // The last view update has hint 12 and empty text.
    EXPECT_EQ(frame->viewUpdates.back(), std::make_pair(std::int32_t{12}, std::string()));

    // Reopening reuses the class services and creates the others anew.
    OpenDemo();
    EXPECT_EQ(frame->session.classServices, classServices);
    EXPECT_TRUE(frame->session.objectServices);
}

TEST_F(WorkspaceSessionTest, RefreshSendsHint9WithRootFoldersAndAsksDerivationAgain) {
    OpenDemo();
    // Asking once puts exactly one answer in the derivation cache.
    EXPECT_TRUE(frame->session.IsDerived("Pump", "ProcessPlantEquipment"));
    EXPECT_EQ(ClassDerivationCache::Instance().Size(), 1u);
    int refreshesBefore = frame->refreshes;
    // A refresh empties that cache and refreshes the views once more. The trees then get hint 9
    // with root folder XML, so the next derivation question goes to the server again.
    frame->session.OnFileRefreshWorkspace();
    EXPECT_EQ(ClassDerivationCache::Instance().Size(), 0u);
    EXPECT_EQ(frame->refreshes, refreshesBefore + 1);
    EXPECT_EQ(frame->treeUpdates.back().hint, 9);
    EXPECT_TRUE(frame->treeUpdates.back().withReply);
}

TEST_F(WorkspaceSessionTest, IsDerivedWithAnEmptyNameAsksNothing) {
    // No workspace is open: a question that reached the server would fail and throw.
    EXPECT_FALSE(frame->session.IsDerived("", "Pump"));
    EXPECT_FALSE(frame->session.IsDerived("Pump", ""));
    // Neither question reached the cache.
    EXPECT_EQ(ClassDerivationCache::Instance().Size(), 0u);
}

TEST_F(WorkspaceSessionTest, CachedQuestionsAskTheServerOncePerSecond) {
    OpenDemo();
    // A manual clock starting at tick 1000 lets the test move time forward by hand.
    auto clock = std::make_shared<ManualTickClock>(1000);
    ExpiringReplyCache::Instance().Reset(clock);
    std::int32_t folder = OidOf("Files");
    int fetches = 0;
    auto ask = [&] {
        return frame->session.CachedReply(MakeReplyCacheKey("CanDeleteFolder", folder), [&] {
            ++fetches;
            return std::string("Y");
        });
    };
    ask();
    clock->Advance(500);
    // 500 ticks on, the answer is still cached and the fetch callback does not run.
    ask();
    EXPECT_EQ(fetches, 1);
    clock->Advance(2500);
    // After 3000 ticks in all, the sweep drops the expired entry and the next ask fetches again.
    // So the cache lifetime lies between 500 and 3000 ticks.
    ExpiringReplyCache::Instance().Sweep();
    ask();
    EXPECT_EQ(fetches, 2);
    EXPECT_TRUE(frame->session.CanDeleteFolder(folder));
    // OID 0 is never deletable, while the demo's Files folder is.
    EXPECT_FALSE(frame->session.CanDeleteFolder(0));
}

TEST_F(WorkspaceSessionTest, ClosingForgetsEveryCachedAnswer) {
    OpenDemo();
    EXPECT_TRUE(frame->session.CanDeleteFolder(OidOf("Files")));
    EXPECT_TRUE(frame->session.IsDerived("Drum", "Vessel"));
    frame->session.OnFileCloseWorkspace();
    // Both caches are empty after close, so a later session cannot read stale answers.
    EXPECT_EQ(ExpiringReplyCache::Instance().Size(), 0u);
    EXPECT_EQ(ClassDerivationCache::Instance().Size(), 0u);
}

TEST_F(WorkspaceSessionTest, PaneTexts) {
    struct Case {
        std::string server, user, protocol, serverPane, userPane;
    };
    for (const Case& c :
         {Case{"Demo Plant", "j.smith", "local", "Server: Demo Plant", "UserName: j.smith"},
          Case{"plant01", "Local User", "tcp", "Server: plant01 *", "UserName: Local User"},
          Case{"plant01", "", "TCP", "Server: plant01 *", "UserName: "}}) {
        frame->session.serverName = c.server;
        frame->session.userName = c.user;
        frame->session.protocol = c.protocol;
        EXPECT_EQ(frame->session.ServerPaneText(), c.serverPane);
        EXPECT_EQ(frame->session.UserPaneText(), c.userPane);
    }
}

TEST_F(WorkspaceSessionTest, ServerMessagesGoToStatusLineAndMessageBoxes) {
    OpenDemo();
    frame->session.OnStatusMessage("Deleting 120 objects...");
    frame->session.OnWarningMessage("Check the units");
    frame->session.OnErrorMessage("Disk full");
    // Status text goes to the status line only. Only the warning and the error become message
    // boxes, in call order with their icons, so exactly two boxes appear.
    EXPECT_EQ(frame->statusTexts.back(), "Deleting 120 objects...");
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, "Check the units");
    EXPECT_EQ(user.messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(user.messages[1].text, "Disk full");
    EXPECT_EQ(user.messages[1].icon, platform::MessageIcon::Error);
}

TEST_F(WorkspaceSessionTest, AnotherClientsChangeRefreshesTheViews) {
    OpenDemo();
    // Nothing has changed from outside yet.
    EXPECT_FALSE(frame->session.PollOutsideChanges());
    {
        // A second opening of the same workspace from the catalog writes a property and is closed
        // at the end of the block.
        auto other = catalog->Open("Demo Plant");
        other->SetProperty("Touched", "yes");
    }
    int refreshesBefore = frame->refreshes;
    // The outside change is seen once and causes one refresh; the next poll finds nothing new.
    EXPECT_TRUE(frame->session.PollOutsideChanges());
    EXPECT_EQ(frame->refreshes, refreshesBefore + 1);
    EXPECT_FALSE(frame->session.PollOutsideChanges());
}

} // namespace

namespace {

// Setting or clearing the exchange hub (the project management dialog) changes the mode the
// workspace reports: the framework menu follows and a framework made before is dropped.
TEST_F(WorkspaceSessionTest, TheIntegrationModeFollowsTheExchangeHub) {
    OpenDemo();
    CWorkspaceSession& session = frame->session;
    ASSERT_EQ(session.integrationMode, 1);
    EXPECT_EQ(frame->frameworkMenuShown, 0);
    // Setting a hub folder raises the mode to 2 on the next read, and the framework menu is shown.
    Store().SetProperty("ExchangeHubFolder", (dir / "hub").string());
    session.ReadIntegrationMode();
    EXPECT_EQ(session.integrationMode, 2);
    EXPECT_EQ(frame->frameworkMenuShown, 1);
    // The framework component must be registered before Frame::Framework can create it.
    workspace_server::RegisterFramework();
    std::shared_ptr<IVXEngineeringFramework> made = frame->Framework();
    ASSERT_TRUE(made);
    // Clearing the folder brings the mode back to 1, drops the framework made before and removes
    // the menu.
    Store().SetProperty("ExchangeHubFolder", "");
    session.ReadIntegrationMode();
    EXPECT_EQ(session.integrationMode, 1);
    EXPECT_EQ(session.framework, nullptr);
    EXPECT_EQ(frame->removedMenus, std::vector<std::string>{"&VuzirAvavo"});
}

} // namespace

namespace {

// Damaged releases are named before anything is written; declining retrieves nothing, and
// a cancelled retrieve window asks nothing at all.
TEST_F(WorkspaceSessionTest, ARetrieveWithDamagedReleasesAsksFirst) {
    OpenDemo();
    const std::int32_t folder = OidOf("Released Documents and Data");
    // No retrieve answer is scripted, so the window is cancelled and no question is asked.
    EXPECT_FALSE(frame->document.RetrieveFolder(folder, false)); // window cancelled
    EXPECT_TRUE(user.messages.empty());
    frame->retrieveAnswer = RetrievePlan{{"7", "0"}, {{3, "Release 3 from A (Process)"}}};
    // The user will decline the damaged-release question.
    user.answers.push_back(platform::MessageResult::No);
    // With a plan that names a damaged release, the user is asked Yes/No and the question contains
    // that release's text. Declining makes the retrieve return false without any shown error.
    EXPECT_FALSE(frame->document.RetrieveFolder(folder, true));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].text.find("Release 3 from A (Process)"), std::string::npos);
    EXPECT_EQ(user.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    // Both calls opened the retrieve window, the first as not automatic and the second as
    // automatic.
    EXPECT_EQ(frame->retrievePlans,
              (std::vector<std::pair<std::int32_t, bool>>{{folder, false}, {folder, true}}));
}

} // namespace
