/*
 * Checks how ToolLauncher starts a configured tool, through a ScriptedUiHost that records program
 * starts instead of running them. Each launch builds a one-tool list, and errors reach a recording
 * display registered under the component name the launcher looks up. Tests cover moniker
 * substitution and quoting, the initial directory, failed starts with their errno values, and
 * indexes outside the list.
 */
#include "platform/component_registry.h"
#include "platform/error_info.h"
#include "platform/scripted_ui_host.h"
#include "shell/tool_launcher.h"
#include "tests/support/recording_error_display.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/services/core/embedded_connector.h"
#include "workspace_server/services/core/embedded_workspace.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using Start = platform::ScriptedUiHost::ProgramStart;

// A workspace of the embedded server bound to a file whose path has a blank in it, so
// that its moniker would be split in two if it were substituted before splitting.
class ToolLauncherTest : public ::testing::Test {
protected:
    ToolLauncherTest() {
        // The binding happens before any test runs, and Moniker() is the absolute form of this
        // same path.
        workspace->Bind(dir / "My Plant.vxws", "My Plant");
        std::filesystem::create_directories(dir / "start here");
    }
    void TearDown() override { platform::GetErrorInfo(); }

    HRESULT Launch(const CTool& tool, WorkspacePtr open) {
        std::vector<CTool> tools{tool};
        // Wraps the tool in a one-element list and launches index 0.
        return ToolLauncher(tools, connector, std::move(open)).LaunchTool(0, 0);
    }
    HRESULT Launch(const CTool& tool) { return Launch(tool, workspace); }

    std::string Moniker() const { return std::filesystem::absolute(dir / "My Plant.vxws"); }
    std::string Shown() const { return display->shown->empty() ? "" : display->shown->front(); }

    test_support::TempDir dir;
    platform::ScriptedUiHost user;
    std::shared_ptr<test_support::RecordingErrorDisplay> display =
        std::make_shared<test_support::RecordingErrorDisplay>();
    platform::ScopedComponentRegistration displayRegistration{"VXClientTools.Globals.380",
                                                              [shown = display] { return shown; }};
    std::shared_ptr<IVXWorkspaceConnector> connector =
        std::make_shared<workspace_server::EmbeddedConnector>(
            std::make_shared<workspace_server::WorkspaceCatalog>(
                dir.Path(), workspace_server::ChangeAuthor{"tester", "Explorer", "here"}));
    std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace =
        std::make_shared<workspace_server::EmbeddedWorkspace>();
};

TEST_F(ToolLauncherTest, SubstitutesTheMonikerInsideEachArgumentEveryTime) {
    // The macro is replaced wherever it occurs inside an argument. Single quotes group, so the
    // quoted moniker stays one argument despite its blank, and the quotes are dropped. An empty
    // directory is passed on as an empty working directory. The wait cursor is shown once and its
    // depth returns to 0.
    ASSERT_EQ(Launch({"Compare", "diffview", "--left=$(Moniker) '$(Moniker)' plain", ""}), S_OK);
    ASSERT_EQ(user.startedPrograms.size(), 1u);
    const Start& start = user.startedPrograms[0];
    EXPECT_EQ(start.program, "diffview");
    EXPECT_EQ(start.arguments,
              (std::vector<std::string>{"--left=" + Moniker(), Moniker(), "plain"}));
    EXPECT_EQ(start.workingDirectory, "");
    EXPECT_TRUE(display->shown->empty());
    EXPECT_EQ(user.waitCursorShown, 1);
    EXPECT_EQ(user.waitCursorDepth, 0);
}

TEST_F(ToolLauncherTest, AToolWithoutTheMacroNeedsNoWorkspace) {
    // Double quotes group "Plant work" into one argument and are removed.
    ASSERT_EQ(Launch({"Terminal", "x-terminal-emulator", "-T \"Plant work\"", ""}, nullptr), S_OK);
    ASSERT_EQ(user.startedPrograms.size(), 1u);
    EXPECT_EQ(user.startedPrograms[0].arguments, (std::vector<std::string>{"-T", "Plant work"}));
}

TEST_F(ToolLauncherTest, TheMacroWithoutAnOpenWorkspaceStartsNothing) {
    // When $(Moniker) appears with no workspace, the launch fails, nothing starts and an error is
    // shown.
    EXPECT_TRUE(Failed(Launch({"Viewer", "viewer", "$(Moniker)", ""}, nullptr)));
    EXPECT_TRUE(user.startedPrograms.empty());
    EXPECT_NE(Shown().find("No workspace is open"), std::string::npos) << Shown();
}

TEST_F(ToolLauncherTest, StartsInTheInitialDirectoryWithoutChangingOurs) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::string start = (dir / "start here").string();
    ASSERT_EQ(Launch({"List", "ls", "", start}), S_OK);
    ASSERT_EQ(user.startedPrograms.size(), 1u);
    EXPECT_EQ(user.startedPrograms[0].workingDirectory, start);
    EXPECT_TRUE(user.startedPrograms[0].arguments.empty());
    // The directory goes into the start request, and the process's own current path stays
    // unchanged.
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(ToolLauncherTest, ADirectoryThatDoesNotExistStartsNothing) {
    const std::string missing = (dir / "gone").string();
    const std::string file = (dir / "My Plant.vxws").string();
    // A missing path and a path naming a regular file both fail with E_FAIL before any start is
    // attempted.
    for (const std::string& directory : {missing, file}) {
        display->shown->clear();
        EXPECT_EQ(Launch({"List", "ls", "", directory}), E_FAIL) << directory;
        EXPECT_NE(Shown().find("Failed to set initial directory for tool."), std::string::npos)
            << Shown();
    }
    EXPECT_TRUE(user.startedPrograms.empty());
}

TEST_F(ToolLauncherTest, AFailedStartIsShownWithTheCommandAndTheErrorNumber) {
    const std::string notExecutable = (dir / "notes.txt").string();
    std::ofstream(notExecutable) << "plain text\n";
    struct Case {
        std::string command;
        int code;
    };
    user.programStartSucceeds = false;
    for (const Case& c :
         {Case{"/opt/none/viewer", ENOENT}, Case{"no-such-program-here", ENOENT},
          Case{notExecutable, EACCES}, Case{dir.Path().string(), EACCES}, Case{"/bin/sh", 0}}) {
        display->shown->clear();
        EXPECT_EQ(Launch({"Broken", c.command, "-x", ""}), E_FAIL) << c.command;
        ASSERT_EQ(display->shown->size(), 1u) << c.command;
        // The error document turns the message's double quotes into single ones.
        const std::string message =
            "Failed to execute '" + c.command + "' Error code " + std::to_string(c.code);
        EXPECT_NE(Shown().find(message), std::string::npos) << Shown();
    }
    // Every failure path leaves the wait cursor depth back at 0.
    EXPECT_EQ(user.waitCursorDepth, 0);
}

TEST_F(ToolLauncherTest, AnIndexOutsideTheListIsAnInvalidArgument) {
    std::vector<CTool> tools{{"One", "one", "", ""}};
    ToolLauncher launcher(tools, connector, workspace);
    // Index 1 is one past the end of a one-tool list and -1 lies below it. Each rejection shows
    // one error.
    EXPECT_EQ(launcher.LaunchTool(1, 0), E_INVALIDARG);
    EXPECT_EQ(launcher.LaunchTool(-1, 0), E_INVALIDARG);
    EXPECT_EQ(display->shown->size(), 2u);
    EXPECT_TRUE(user.startedPrograms.empty());
}

TEST(ToolLauncherExpandTest, LeavesArgumentsWithoutTheMacroAlone) {
    // Only the exact-case $(Moniker) is replaced, twice within one argument here. Replacement
    // happens after splitting, so the blank in "m n" does not create two arguments. An empty
    // string gives no arguments.
    EXPECT_EQ(ToolLauncher::ExpandArguments("a \"$(Moniker)$(Moniker)\" $(moniker)", "m n"),
              (std::vector<std::string>{"a", "m nm n", "$(moniker)"}));
    EXPECT_EQ(ToolLauncher::ExpandArguments("", "m"), std::vector<std::string>{});
}

} // namespace
