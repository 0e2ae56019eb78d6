#include "shell/help_path.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

struct HelpFolderCase {
    const char* executablePath;
    const char* helpFolder;
};

class HelpFolderTest : public ::testing::TestWithParam<HelpFolderCase> {};

TEST_P(HelpFolderTest, IsTheInstallFolderInFrontOfBinFollowedByHelp) {
    EXPECT_EQ(HelpFolder(GetParam().executablePath), GetParam().helpFolder);
}

INSTANTIATE_TEST_SUITE_P(
    ExecutablePaths, HelpFolderTest,
    ::testing::Values(
        HelpFolderCase{"/opt/corvane/bin/explorer", "/opt/corvane/Help/"},
        HelpFolderCase{"/work/main/build/bin/explorer", "/work/main/build/Help/"},
        // The first bin folder counts, not the last.
        HelpFolderCase{"/opt/bin/tools/bin/explorer", "/opt/Help/"},
        // A relative path keeps its relative install folder.
        HelpFolderCase{"bin/explorer", "Help/"},
        // Compared with case: "Bin/" is not the bin folder.
        HelpFolderCase{"/opt/corvane/Bin/explorer", "Help/"},
        // Without a bin folder the install folder is empty and the help folder relative.
        HelpFolderCase{"/work/main/build/tests/shell/shell_tests", "Help/"},
        HelpFolderCase{"", "Help/"},
        // "bin" inside a longer name is no bin folder.
        HelpFolderCase{"/home/robin/corvane/bin/explorer", "/home/robin/corvane/Help/"},
        HelpFolderCase{"/usr/sbin/explorer", "Help/"},
        // A file named "bin" is not a folder.
        HelpFolderCase{"/opt/corvane/bin", "Help/"}));

TEST(HelpFilePathTest, AppendsTheFileNameToTheHelpFolder) {
    EXPECT_EQ(HelpFilePath("/opt/corvane/bin/explorer", "PXWorkspExp.chm"),
              "/opt/corvane/Help/PXWorkspExp.chm");
    EXPECT_EQ(HelpFilePath("/tmp/explorer", "PXWorkspExp.chm"), "Help/PXWorkspExp.chm");
}

TEST(HelpFilePathTest, AnExecutablePathOfMaxPathCharactersIsALengthError) {
    const std::string fits = "/" + std::string(kMaxHelpPath - 2 - 8, 'a') + "/bin/x";
    ASSERT_EQ(fits.size(), kMaxHelpPath - 3);
    EXPECT_NO_THROW(HelpFolder(fits));

    const std::string tooLong = "/" + std::string(kMaxHelpPath - 1 - 6, 'a') + "/bin/x";
    ASSERT_EQ(tooLong.size(), kMaxHelpPath);
    try {
        HelpFolder(tooLong);
        FAIL() << "no length error";
    } catch (const std::length_error& error) {
        EXPECT_EQ(error.what(), kHelpPathLengthError);
    }
}

TEST(HelpFilePathTest, AHelpFilePathThatDoesNotFitIsALengthError) {
    // The executable path fits, the help file path beside it does not.
    const std::string executable = "/" + std::string(kMaxHelpPath - 20, 'a') + "/bin/x";
    ASSERT_LT(executable.size(), kMaxHelpPath);
    EXPECT_NO_THROW(HelpFolder(executable));
    EXPECT_THROW(HelpFilePath(executable, "PXWorkspExp.chm"), std::length_error);
}

TEST(HelpFilePathTest, LengthsCountCharactersNotBytes) {
    // 200 two-byte characters are 400 bytes but only 200 characters.
    std::string folder;
    for (int i = 0; i < 200; ++i) {
        folder += "\xC3\xA9"; // U+00E9
    }
    const std::string executable = "/" + folder + "/bin/explorer";
    EXPECT_EQ(HelpFilePath(executable, "Pellix.chm"), "/" + folder + "/Help/Pellix.chm");
}

TEST(ExecutablePathTest, NamesThisTestProgram) {
    const std::string path = ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("shell_tests"), std::string::npos) << path;
}

} // namespace
