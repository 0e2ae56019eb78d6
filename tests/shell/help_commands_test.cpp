/*
 * Tests the help commands. Each help command id resolves a help file in the Help folder beside the
 * install's bin folder, starts an external viewer on it through the scripted UI host, and writes
 * the viewer's window placement into the viewer's settings file; a failure shows one warning
 * message instead. The host records started programs and messages for the assertions, and the
 * settings file lands under a temporary XDG_CONFIG_HOME. The parameter cases pair each id with its
 * file, the arguments placed before the file path, and the failure text. Separate tests cover ids
 * that are no help commands, OpenHelp's result, a relative help folder and the files the build
 * installs.
 */
#include "platform/scripted_ui_host.h"
#include "shell/help_commands.h"
#include "shell/help_path.h"
#include "shell/help_viewer_window.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <QGuiApplication>
#include <QScreen>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// leadingArguments holds what the viewer gets before the path, such as "--contextid=2" for the
// last case.
struct HelpCommandCase {
    int commandId;
    const char* file;
    std::vector<std::string> leadingArguments; // before the file path
    const char* failureMessage;
};

// An installed tree: <install>/bin/explorer and <install>/Help/ with the help files.
class HelpCommandsTest : public ::testing::TestWithParam<HelpCommandCase> {
protected:
    // Only the Help folder is created; each test adds the files it needs, and the bin folder never
    // has to exist.
    void SetUp() override { fs::create_directories(HelpFolder()); }

    fs::path HelpFolder() const { return folder / "install" / "Help"; }
    std::string Executable() const { return (folder / "install" / "bin" / "explorer").string(); }

    void InstallHelpFile(const std::string& name) const {
        // Only the compiled help signature is written, and these tests never look at the size.
        std::ofstream(HelpFolder() / name) << "ITSF";
    }
    void InstallBothHelpFiles() const {
        InstallHelpFile("PXWorkspExp.chm");
        InstallHelpFile("Pellix.chm");
    }

    test_support::TempDir folder;
    // The viewer's settings file goes here, never into the user's own folder.
    test_support::ScopedEnv config{"XDG_CONFIG_HOME", (folder / "config").string()};
    // Records started programs and messages in place of starting or showing them.
    platform::ScriptedUiHost host;
};

TEST_P(HelpCommandsTest, StartsTheViewerOnTheHelpFile) {
    InstallBothHelpFiles();
    // OnCommand returns true for a help id whether or not the viewer starts, as the failure tests
    // also assert.
    ASSERT_TRUE(CHelpCommands(Executable()).OnCommand(GetParam().commandId));

    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(host.startedPrograms.size(), 1u);
    const auto& started = host.startedPrograms[0];
    EXPECT_EQ(started.program, "xchm");
    // The expected arguments are the leading ones followed by the full path, e.g. "--contextid=2"
    // then <install>/Help/Pellix.chm.
    std::vector<std::string> expected = GetParam().leadingArguments;
    expected.push_back((HelpFolder() / GetParam().file).string());
    EXPECT_EQ(started.arguments, expected);
}

TEST_P(HelpCommandsTest, TheViewerOpensInAWindowThatSuitsTheScreen) {
    InstallBothHelpFiles();
    ASSERT_TRUE(CHelpCommands(Executable()).OnCommand(GetParam().commandId));

    // The expected window comes from WindowFor applied to the primary screen's available area, and
    // the file must be exactly one Position section with these four keys in this order.
    const QRect window =
        help_viewer_window::WindowFor(QGuiApplication::primaryScreen()->availableGeometry());
    std::ifstream settings(folder / "config" / "xchm.conf");
    std::stringstream text;
    text << settings.rdbuf();
    EXPECT_EQ(text.str(), "[Position]\nxOrig=" + std::to_string(window.x()) +
                              "\nyOrig=" + std::to_string(window.y()) +
                              "\nwidth=" + std::to_string(window.width()) +
                              "\nheight=" + std::to_string(window.height()) + "\n");
}

// No help file is installed here.
TEST_P(HelpCommandsTest, AMissingHelpFileShowsTheHelpSystemError) {
    ASSERT_TRUE(CHelpCommands(Executable()).OnCommand(GetParam().commandId));

    EXPECT_TRUE(host.startedPrograms.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, GetParam().failureMessage);
    EXPECT_EQ(host.messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(host.messages[0].buttons, platform::MessageButtons::Ok);
}

TEST_P(HelpCommandsTest, AViewerThatCannotStartShowsTheHelpSystemError) {
    InstallBothHelpFiles();
    // The host reports a failed start, yet the attempt is still recorded as a started program.
    host.programStartSucceeds = false;
    ASSERT_TRUE(CHelpCommands(Executable()).OnCommand(GetParam().commandId));

    EXPECT_EQ(host.startedPrograms.size(), 1u);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, GetParam().failureMessage);
    EXPECT_EQ(host.messages[0].icon, platform::MessageIcon::Warning);
}

TEST_P(HelpCommandsTest, AFolderInPlaceOfTheHelpFileCountsAsMissing) {
    InstallBothHelpFiles();
    fs::remove(HelpFolder() / GetParam().file);
    // A directory under the file's name counts as missing, so existence alone is not enough.
    fs::create_directory(HelpFolder() / GetParam().file);
    ASSERT_TRUE(CHelpCommands(Executable()).OnCommand(GetParam().commandId));

    EXPECT_TRUE(host.startedPrograms.empty());
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{GetParam().failureMessage});
}

TEST_P(HelpCommandsTest, AnExecutablePathTooLongShowsTheLengthError) {
    // A 300-letter directory name makes the path too long, so nothing starts and one fixed length
    // message is shown.
    const std::string executable = "/" + std::string(300, 'a') + "/bin/explorer";
    ASSERT_TRUE(CHelpCommands(executable).OnCommand(GetParam().commandId));

    EXPECT_TRUE(host.startedPrograms.empty());
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{
                  "Can't make help path; executable path length is bigger then MAX_PATH"});
}

// The failure text names the file the id opens, and only the last id adds a context argument.
INSTANTIATE_TEST_SUITE_P(
    Commands, HelpCommandsTest,
    ::testing::Values(
        HelpCommandCase{57666, "PXWorkspExp.chm", {}, "Help system error -- PxWorkspExp.chm"},
        HelpCommandCase{171, "Pellix.chm", {}, "Help system error -- Pellix.chm"},
        HelpCommandCase{166, "Pellix.chm", {"--contextid=2"}, "Help system error -- Pellix.chm"}));

TEST(HelpCommandsOtherTest, OtherCommandsAreNotHelpCommands) {
    platform::ScriptedUiHost host;
    // Each listed id returns false, and none of them starts a program or shows a message.
    for (int id : {57664, 165, 164, 0}) {
        EXPECT_FALSE(CHelpCommands("/opt/bin/explorer").OnCommand(id)) << id;
    }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.startedPrograms.empty());
}

TEST(HelpCommandsOtherTest, OpenHelpReportsWhetherTheViewerStarted) {
    test_support::TempDir folder;
    test_support::ScopedEnv config{"XDG_CONFIG_HOME", (folder / "config").string()};
    fs::create_directories(folder / "Help");
    std::ofstream(folder / "Help" / "Pellix.chm") << "ITSF";
    const CHelpCommands help((folder / "bin" / "explorer").string());
    platform::ScriptedUiHost host;

    // DisplayContext with 7 puts "--contextid=7" before the path. The missing file starts nothing,
    // while the failed start is still recorded, which makes two entries.
    EXPECT_TRUE(help.OpenHelp("Pellix.chm", HelpCommand::DisplayContext, 7));
    EXPECT_FALSE(help.OpenHelp("Missing.chm", HelpCommand::DisplayContents, 0));
    host.programStartSucceeds = false;
    EXPECT_FALSE(help.OpenHelp("Pellix.chm", HelpCommand::DisplayContents, 0));

    ASSERT_EQ(host.startedPrograms.size(), 2u);
    EXPECT_EQ(
        host.startedPrograms[0].arguments,
        (std::vector<std::string>{"--contextid=7", (folder / "Help" / "Pellix.chm").string()}));
    // OpenHelp itself shows nothing: the commands decide what a failure says.
    EXPECT_TRUE(host.messages.empty());
}

TEST(HelpCommandsOtherTest, WithoutABinFolderTheHelpFolderIsRelative) {
    // The relative "Help/" folder is looked up from the current folder.
    test_support::TempDir folder;
    test_support::ScopedEnv config{"XDG_CONFIG_HOME", (folder / "config").string()};
    fs::create_directories(folder / "Help");
    std::ofstream(folder / "Help" / "PXWorkspExp.chm") << "ITSF";
    // The current folder is restored right after the call, so later tests resolve paths as before.
    const fs::path previous = fs::current_path();
    fs::current_path(folder.Path());
    platform::ScriptedUiHost host;
    // "/opt/explorer" has no bin folder, so the help folder stays the relative "Help/".
    CHelpCommands("/opt/explorer").OnHelpFinder();
    fs::current_path(previous);

    ASSERT_EQ(host.startedPrograms.size(), 1u);
    EXPECT_EQ(host.startedPrograms[0].arguments, std::vector<std::string>{"Help/PXWorkspExp.chm"});
}

TEST(HelpFilesTest, TheBuildInstallsBothHelpFilesInItsHelpFolder) {
    for (const char* name : {"PXWorkspExp.chm", "Pellix.chm"}) {
        // EXPLORER_HELP_DIR is defined at build time and names the build's help folder.
        const fs::path file = fs::path(EXPLORER_HELP_DIR) / name;
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        // A compiled help file starts with the "ITSF" signature.
        std::ifstream in(file, std::ios::binary);
        char signature[4] = {};
        in.read(signature, 4);
        EXPECT_EQ(std::string(signature, 4), "ITSF") << file;
        // More than 10000 bytes rules out a file that holds little beyond its signature.
        EXPECT_GT(fs::file_size(file), 10000u) << file;
    }
}

TEST(HelpFilesTest, TheBuildsHelpFolderIsTheOneBesideItsBinFolder) {
    // The help folder ends with a separator, so the first parent_path only drops that separator
    // and the second reaches the build folder, e.g. "/b/Help/" gives "/b/Help" and then "/b".
    const fs::path build = fs::path(EXPLORER_HELP_DIR).parent_path().parent_path();
    EXPECT_EQ(HelpFolder((build / "bin" / "explorer").string()), EXPLORER_HELP_DIR);
}

} // namespace
