/*
 * Drives the explorer application through start-up and exit against the demo workspace. The tests
 * cover how the registry key is derived, which views a fresh main window opens, and how a missing
 * or wrong component is reported while the window still comes up. They also cover window geometry
 * carried from one run to the next, the registration switches, and the fixed column scrolling
 * setting kept at exit. Each test builds its own app, calls InitInstance, inspects MainFrame, then
 * calls ExitInstance. Component overrides are scoped registrations that last only for the block or
 * loop pass that declares them. Failures are seen through a recording error display registered
 * under the display's component name.
 */
#include "foundation/reply_cache.h"
#include "foundation/settings_store.h"
#include "platform/component_registry.h"
#include "platform/scripted_ui_host.h"
#include "platform/settings_backend.h"
#include "server/component_names.h"
#include "shell/explorer_app.h"
#include "shell/fixed_column_scrolling_setting.h"
#include "shell/main_frame.h"
#include "tests/support/demo_workspace_test.h"
#include "tests/support/recording_error_display.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workspace_fixture.h"
#include "views/common/explorer_view.h"
#include "workspace_server/services/embedded_server.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// MakeRegistryKey drops a leading Software segment whatever its case, then appends the version as
// one more segment unless the version is empty. The upper-case SOFTWARE case loses its prefix just
// as the first case does, and the empty version adds no trailing separator. SoftwareHouse is kept
// because it is a longer segment, not Software itself.
TEST(ExplorerAppRegistryKey, IsTheProductAndVersionKeyWithoutSoftware) {
    struct Case {
        const char* product;
        const char* version;
        const char* key;
    };
    const Case cases[] = {
        {"Software\\CorvaneTech\\Corvane Halvorn", "38.0", "CorvaneTech\\Corvane Halvorn\\38.0"},
        {"SOFTWARE\\CorvaneTech\\Corvane Halvorn", "38.0", "CorvaneTech\\Corvane Halvorn\\38.0"},
        {"CorvaneTech\\Corvane Halvorn", "38.0", "CorvaneTech\\Corvane Halvorn\\38.0"},
        {"Software\\CorvaneTech\\Corvane Halvorn", "", "CorvaneTech\\Corvane Halvorn"},
        {"SoftwareHouse\\Tools", "2", "SoftwareHouse\\Tools\\2"},
    };
    for (const Case& c : cases) {
        // The product text is streamed so that a failing row names its own input.
        EXPECT_EQ(CZOVezazuzeApp::MakeRegistryKey(c.product, c.version), c.key) << c.product;
    }
}

using ExplorerAppTest = test_support::DemoWorkspaceTest;

// A workspace name as the only argument opens that workspace, and the window starts with two
// tabbed views.
TEST_F(ExplorerAppTest, StartsWithAFilterViewAndOpensTheNamedWorkspace) {
    CZOVezazuzeApp explorer({"Demo Plant"});
    ASSERT_TRUE(explorer.InitInstance());
    CMainFrame* frame = explorer.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Session().workspaceName, "Demo Plant");
    // The "new" step opens a folder view, then the filter view comes; each fills its tab.
    ASSERT_EQ(frame->Views().size(), 2u);
    EXPECT_EQ(frame->Views().front()->Kind(), kFolderViewKind);
    EXPECT_EQ(frame->Views().back()->Kind(), kFilterViewKind);
    QMdiArea* area = frame->findChild<QMdiArea*>();
    // Each sub-window is activated in turn because the checks concern how it looks once its tab is
    // chosen: maximised to fill the area, and carrying an icon.
    for (QMdiSubWindow* window : area->subWindowList()) {
        area->setActiveSubWindow(window); // as a click on its tab does
        EXPECT_TRUE(window->isMaximized()) << window->windowTitle().toStdString();
        EXPECT_FALSE(window->windowIcon().isNull());
    }
    // The two keys differ only by the leading Software segment, the same relation the
    // MakeRegistryKey cases check above.
    EXPECT_EQ(explorer.RegistryKey(), "CorvaneTech\\Corvane Halvorn\\38.0");
    EXPECT_EQ(SettingsRootKey(), "Software\\CorvaneTech\\Corvane Halvorn\\38.0");
    // A clean start leaves no message for the fixture's user host.
    EXPECT_TRUE(user.messages.empty());
    explorer.ExitInstance();
}

// Registering the connector's factory under the locator's name makes the lookup succeed while the
// object it builds lacks the locator interface.
TEST_F(ExplorerAppTest, AProductLocatorWithoutItsInterfaceIsShownAndTheWindowStillOpens) {
    // A component under the locator's name that is not a product locator.
    platform::ScopedComponentRegistration locator(
        component_names::kProductLocator,
        *platform::ComponentRegistry::Instance().Find(component_names::kWorkspaceConnector));
    // The display is registered before the app is built, so failures raised while the window's
    // tools are built reach it too.
    auto display = std::make_shared<test_support::RecordingErrorDisplay>();
    platform::ScopedComponentRegistration displayRegistration{"VXClientTools.Globals.380",
                                                              [display] { return display; }};
    CZOVezazuzeApp explorer({"Demo Plant"});
    ASSERT_TRUE(explorer.InitInstance());
    EXPECT_TRUE(explorer.RegistryKey().empty());
    EXPECT_EQ(SettingsRootKey(), "Software\\CorvaneTech\\Corvane Halvorn\\38.0"); // unchanged
    // The main window's tools, which need the locator too, say so as it is built; the
    // start-up shows its own failure, an E_POINTER, once the window is up, and opens no
    // workspace after a failure.
    ASSERT_EQ(display->shown->size(), 2u);
    // The shown documents are searched as text for the HR attribute, and on a miss the whole
    // document is printed.
    EXPECT_NE(display->shown->front().find("HR=\"E_NOINTERFACE\""), std::string::npos)
        << display->shown->front();
    EXPECT_NE(display->shown->back().find("HR=\"E_POINTER\""), std::string::npos)
        << display->shown->back();
    EXPECT_TRUE(explorer.MainFrame()->isVisible());
    EXPECT_TRUE(explorer.MainFrame()->Session().workspaceName.empty());
    explorer.ExitInstance();
}

// Returning nullptr models a missing connector, and the locator's factory models a component of
// the wrong kind.
TEST_F(ExplorerAppTest, AMissingOrFailingConnectorIsShownOnceAndTheWindowStays) {
    struct Case {
        const char* name;
        platform::ComponentFactory connector;
        std::vector<std::string> arguments;
    };
    // Looked up before the loop's override, so it holds whatever factory the locator name has at
    // that time.
    const platform::ComponentFactory notAConnector =
        *platform::ComponentRegistry::Instance().Find(component_names::kProductLocator);
    const Case cases[] = {
        {"no connector, a workspace named", [] { return nullptr; }, {"Demo Plant"}},
        {"no connector, no workspace named", [] { return nullptr; }, {}},
        {"a component that is no connector", notAConnector, {"Demo Plant"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroyed at the end of each pass, so every case starts with the registration it
        // declares and nothing from the one before.
        platform::ScopedComponentRegistration connector(component_names::kWorkspaceConnector,
                                                        c.connector);
        auto display = std::make_shared<test_support::RecordingErrorDisplay>();
        platform::ScopedComponentRegistration displayRegistration{"VXClientTools.Globals.380",
                                                                  [display] { return display; }};
        CZOVezazuzeApp explorer(c.arguments);
        ASSERT_TRUE(explorer.InitInstance());
        // The wait lets a report that is queued for later appear, so the count of one also rules
        // out a delayed second dialog.
        QTest::qWait(500); // no connect dialog comes later either
        EXPECT_EQ(display->shown->size(), 1u);
        EXPECT_TRUE(explorer.MainFrame()->isVisible());
        // Both views still open with no workspace.
        EXPECT_EQ(explorer.MainFrame()->Views().size(), 2u);
        EXPECT_TRUE(explorer.MainFrame()->Session().workspaceName.empty());
        explorer.ExitInstance();
    }
}

// The inner block destroys the first app before the second starts, so the second can only see what
// the first stored.
TEST_F(ExplorerAppTest, TheWindowOpensMaximisedFirstAndWhereTheUserLeftItAfter) {
    {
        CZOVezazuzeApp explorer({"Demo Plant"});
        ASSERT_TRUE(explorer.InitInstance());
        EXPECT_TRUE(explorer.MainFrame()->isMaximized());
        // The window is made normal before the geometry is set; closing it and then exiting leaves
        // that geometry for the next run.
        explorer.MainFrame()->showNormal();
        explorer.MainFrame()->setGeometry(40, 50, 900, 640);
        explorer.MainFrame()->close();
        explorer.ExitInstance();
    }
    CZOVezazuzeApp explorer({"Demo Plant"});
    ASSERT_TRUE(explorer.InitInstance());
    EXPECT_FALSE(explorer.MainFrame()->isMaximized());
    // Only the size is compared; the position is not checked.
    EXPECT_EQ(explorer.MainFrame()->size(), QSize(900, 640));
    explorer.ExitInstance();
}

TEST_F(ExplorerAppTest, ARegistrationSwitchEndsWithoutAWindow) {
    // A leading slash or dash and any letter case are accepted. InitInstance returns false and no
    // main frame is built.
    for (const char* argument : {"/RegServer", "-unregserver"}) {
        CZOVezazuzeApp explorer({argument});
        EXPECT_FALSE(explorer.InitInstance()) << argument;
        EXPECT_EQ(explorer.MainFrame(), nullptr) << argument;
    }
}

// No workspace argument is given. The value set on the frame is read back after exit through the
// setting's own reader.
TEST_F(ExplorerAppTest, ExitSavesFixedColumnScrolling) {
    CZOVezazuzeApp explorer({});
    ASSERT_TRUE(explorer.InitInstance());
    explorer.MainFrame()->fixedColumnScrolling = false;
    explorer.ExitInstance();
    EXPECT_EQ(FixedColumnScrollingSetting::Read(), 0);
}

} // namespace
