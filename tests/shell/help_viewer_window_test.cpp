/*
 * Tests the help viewer's window helpers over a temporary folder. EnsureWindow must add a
 * [Position] group to a settings file only when the file has none, creating missing folders, and
 * must report a file it cannot write. SettingsFile must follow XDG_CONFIG_HOME, and WindowFor must
 * size and centre a window in a screen's available area. The file cases run from one parameter
 * table through a single test body.
 */
#include "shell/help_viewer_window.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Streams the file's whole buffer into a string; a file that yields no characters gives an empty
// string.
std::string Read(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

const QRect kWindow(160, 90, 1440, 810);
// The exact text EnsureWindow is expected to write for kWindow: one key per line, with a trailing
// newline.
const std::string kWindowGroup = "[Position]\nxOrig=160\nyOrig=90\nwidth=1440\nheight=810\n";

struct SettingsCase {
    const char* what;
    const char* before; // null: no file
    std::string after;
};

class HelpViewerSettingsTest : public ::testing::TestWithParam<SettingsCase> {
protected:
    test_support::TempDir folder;
};

// Seeds the file from the case, or leaves both file and folder absent when before is null, then
// checks for success and for exactly the expected text.
TEST_P(HelpViewerSettingsTest, TheWindowIsGivenOnlyWhereNoneIsStored) {
    const fs::path file = folder / "config" / "xchm.conf";
    if (GetParam().before) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << GetParam().before;
    }
    EXPECT_TRUE(help_viewer_window::EnsureWindow(file, kWindow));
    EXPECT_EQ(Read(file), GetParam().after);
}

// A file without a final newline gets one before the appended group, while a [Position] group
// already present is kept as it is, even without a height.
INSTANTIATE_TEST_SUITE_P(
    Files, HelpViewerSettingsTest,
    ::testing::Values(
        SettingsCase{"no file, no folder", nullptr, kWindowGroup},
        SettingsCase{"an empty file", "", kWindowGroup},
        SettingsCase{"other settings", "[Fonts]\nsize=12", "[Fonts]\nsize=12\n" + kWindowGroup},
        SettingsCase{"the viewer's own window",
                     "[Paths]\nlastOpenedDir=/srv\n[Position]\nxOrig=5\nyOrig=5\nwidth=700\n",
                     "[Paths]\nlastOpenedDir=/srv\n[Position]\nxOrig=5\nyOrig=5\nwidth=700\n"}),
    [](const ::testing::TestParamInfo<SettingsCase>& test) {
        // gtest names take only letters, digits and underscores, so "no file, no folder" becomes
        // no_file__no_folder.
        std::string name = test.param.what;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

// A directory at the file's path makes the write fail, and EnsureWindow must then return false.
TEST(HelpViewerWindowTest, ASettingsFileThatCannotBeWrittenIsReported) {
    test_support::TempDir folder;
    fs::create_directories(folder / "xchm.conf"); // a folder where the file should be
    EXPECT_FALSE(help_viewer_window::EnsureWindow(folder / "xchm.conf", kWindow));
}

TEST(HelpViewerWindowTest, TheSettingsFileIsInTheUsersConfigurationFolder) {
    test_support::ScopedEnv config{"XDG_CONFIG_HOME", "/srv/config"};
    EXPECT_EQ(help_viewer_window::SettingsFile(), fs::path("/srv/config/xchm.conf"));
}

struct ScreenCase {
    QRect available;
    QRect window;
};

TEST(HelpViewerWindowTest, TheWindowTakesThreeQuartersOfTheScreenCentred) {
    // Each window is 3/4 of the area, clamped to between 800x600 and the area itself, then centred
    // from the area's origin. For example, 2560x1416 at (1920,24) gives 1920x1062 at (1920+320,
    // 24+177), and 1024x768 gives 768x576, raised to 800x600 at (112,84).
    const ScreenCase table[] = {
        {{0, 0, 1920, 1080}, {240, 135, 1440, 810}},
        {{1920, 24, 2560, 1416}, {2240, 201, 1920, 1062}}, // a second screen, below a panel
        {{0, 0, 1024, 768}, {112, 84, 800, 600}},          // not below 800 by 600
        {{0, 0, 800, 600}, {0, 0, 800, 600}},
        {{0, 0, 640, 480}, {0, 0, 640, 480}}, // nor beyond the screen
    };
    for (const ScreenCase& row : table) {
        EXPECT_EQ(help_viewer_window::WindowFor(row.available), row.window)
            << row.available.width();
    }
}

} // namespace
