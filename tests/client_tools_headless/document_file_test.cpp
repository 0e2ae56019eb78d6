/*
 * Tests the client tools' file helpers against a real temporary folder. DocumentFolder turns a
 * workspace name into a stem that stays one path segment, and picks its root from an environment
 * variable. DocumentFile writes whole files, either replacing an existing one or refusing to.
 * DiagramSheet reports an SVG sheet's page count and size and rewrites its saved copy when zoomed.
 * Each test owns a fresh TempDir, so the folder listings it checks hold only what the code under
 * test made.
 */
#include "platform/error_info.h"
#include "tests/client_tools_headless/file_contents.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/client_tools/diagram_sheet.h"
#include "workspace_server/client_tools/document_file.h"
#include "workspace_server/client_tools/document_folder.h"
#include "workspace_server/client_tools/svg_drawing.h"
#include "workspace_server/services/documents/file_system_error.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using test_support::FileNames;
using test_support::ReadFile;

// Separators and control characters become "_", leading spaces and dots and trailing dots and
// spaces are dropped, a name that leaves nothing gives the fallback, and non-ASCII letters are
// kept; "../../etc/passwd" loses its leading ".." before the "/" are replaced.
TEST(DocumentFolderTest, FileStemKeepsANameInOneFolder) {
    struct Case {
        const char* name;
        const char* stem;
    };
    const Case cases[] = {
        {"DS-P-101A (Current)", "DS-P-101A (Current)"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"..", "Fallback"},
        {"", "Fallback"},
        {"  .hidden", "hidden"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"tab\there\nnew", "tab_here_new"},
        {"trailing. ", "trailing"},
        {"Wärmetauscher E-101", "Wärmetauscher E-101"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DocumentFolder::FileStem(c.name, "Fallback"), c.stem) << c.name;
    }
    // Cut to 120 bytes without splitting a character: 59 two-byte letters and a third
    // that does not fit whole.
    std::string umlauts;
    for (int i = 0; i < 70; ++i) {
        umlauts += "ä";
    }
    // The input is 1 + 70 × 2 = 141 bytes, so it must be cut.
    std::string stem = DocumentFolder::FileStem("x" + umlauts, "Fallback");
    // 119 = 1 + 59 × 2; a 60th letter would end at byte 121, past the limit.
    EXPECT_EQ(stem.size(), 119u);
    EXPECT_EQ(stem, "x" + umlauts.substr(0, 118));
}

TEST(DocumentFolderTest, RootFollowsTheVariableAndTheWorkspaceFolderIsMade) {
    test_support::TempDir dir;
    {
        test_support::ScopedEnv root(DocumentFolder::kRootVariable, (dir / "docs").string());
        EXPECT_EQ(DocumentFolder::Root(), dir / "docs");
        // For also creates the folder, and its "/" becomes "_" as in FileStem.
        std::filesystem::path folder = DocumentFolder::For("Demo/Plant");
        EXPECT_EQ(folder, dir / "docs" / "Demo_Plant");
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    // A relative value is not taken as the root: Root falls back to XDG_DATA_HOME followed by
    // explorer/documents.
    test_support::ScopedEnv relative(DocumentFolder::kRootVariable, "relative/docs");
    test_support::ScopedEnv data("XDG_DATA_HOME", (dir / "data").string());
    EXPECT_EQ(DocumentFolder::Root(), dir / "data" / "explorer" / "documents");
}

TEST(DocumentFileTest, WriteReplacesAndLeavesNoTemporaryFile) {
    test_support::TempDir dir;
    DocumentFile::Write(dir / "a.html", "first");
    DocumentFile::Write(dir / "a.html", "second");
    EXPECT_EQ(ReadFile(dir / "a.html"), "second");
    // Only the target is listed, so the write left no helper file beside it.
    EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string>{"a.html"}));
}

// WriteNew reports by StorageError instead of overwriting, and does not create a missing parent
// folder.
TEST(DocumentFileTest, WriteNewNeverReplaces) {
    test_support::TempDir dir;
    DocumentFile::WriteNew(dir / "a.csv", "mine");
    try {
        DocumentFile::WriteNew(dir / "a.csv", "other");
        FAIL();
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Code(), STG_E_FILEALREADYEXISTS);
    }
    // The failed call left the first content and added no file.
    EXPECT_EQ(ReadFile(dir / "a.csv"), "mine");
    EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string>{"a.csv"}));
    try {
        DocumentFile::WriteNew(dir / "missing" / "a.csv", "x");
        FAIL();
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Code(), STG_E_PATHNOTFOUND);
    }
}

// One sheet of 420 by 297 mm whose viewBox is in user units, holding one object.
const char* const kSheet =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="420mm" height="297mm" viewBox="0 0 1587 1123">)"
    R"(<g id="oid-1"/></svg>)";

TEST(DiagramSheetTest, AnswersItsSheetAndZoomsTheOpenedDrawing) {
    test_support::TempDir dir;
    DiagramSheet sheet(kSheet, dir / "d.svg");
    std::int32_t pages = 0, width = 0, height = 0;
    EXPECT_EQ(sheet.GetPageCount(pages), S_OK);
    EXPECT_EQ(sheet.GetSheetWidth(width), S_OK);
    EXPECT_EQ(sheet.GetSheetHeight(height), S_OK);
    EXPECT_EQ(std::make_tuple(pages, width, height), std::make_tuple(1, 420, 297));

    // The extent is "width height" in millimetres; the saved file gets those sizes while its
    // viewBox and objects stay, and preserveAspectRatio makes the content scale to fit.
    EXPECT_EQ(sheet.ZoomToFit("210 149"), S_OK);
    SvgDrawing zoomed(ReadFile(dir / "d.svg"));
    EXPECT_STREQ(zoomed.Root().attribute("width").value(), "210mm");
    EXPECT_STREQ(zoomed.Root().attribute("height").value(), "149mm");
    EXPECT_STREQ(zoomed.Root().attribute("viewBox").value(), "0 0 1587 1123");
    EXPECT_STREQ(zoomed.Root().attribute("preserveAspectRatio").value(), "xMidYMid meet");
    EXPECT_TRUE(zoomed.Find("oid-1"));

    // Without a path there is no file to rewrite, so ZoomToFit answers S_FALSE rather than an
    // error.
    DiagramSheet printed(kSheet, std::nullopt);
    EXPECT_EQ(printed.ZoomToFit("420 297"), S_FALSE);
}

// Missing, extra, signed, zero, fractional, non-numeric and too-large numbers each give
// E_INVALIDARG with a "is not a view size" description.
TEST(DiagramSheetTest, AnExtentIsTwoWholeNumbersOfMillimetres) {
    test_support::TempDir dir;
    DiagramSheet sheet(kSheet, dir / "d.svg");
    for (const char* bad : {"", "420", "420 297 1", "a b", "420x297", "-420 297", "0 297",
                            "420 297.5", "999999999999 1"}) {
        EXPECT_EQ(sheet.ZoomToFit(bad), E_INVALIDARG) << bad;
        platform::ErrorInfoPtr error = platform::GetErrorInfo();
        ASSERT_TRUE(error);
        EXPECT_NE(error->Description().find("is not a view size"), std::string::npos);
    }
    // No rejected extent wrote the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "d.svg"));
    // Leading, trailing and doubled spaces between the two numbers are accepted.
    EXPECT_EQ(sheet.ZoomToFit(" 841  594 "), S_OK);
}

} // namespace
} // namespace workspace_server
