/*
 * Checks that file check-out, check-in, undo of check-out and package export report their results
 * in the status bar, and that the folder list's icon marks a checked-out file. ToldResultsTest
 * shows the Files folder and selects its first member, so the file commands act on that row. Icons
 * change only after RefreshAsTheFrameDoes sends a refresh hint. Export tests answer the export
 * dialog through OnNextDialog before dispatching, then read the object count back from the written
 * package.
 */
#include "tests/support/dialog_script.h"
#include "tests/views/views/view_fixture.h"
#include "views/common/kind_icons.h"
#include "views/common/view_command_ids.h"
#include "workspace_server/packages/package_export_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace ids = view_command_ids;
using test_support::ViewFixture;
using workspace_server::Oid;

// What the file and package commands did, told where the user looks: the status bar, and
// the list's icon of a file someone holds a working copy of.
class ToldResultsTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        view = &ShowFolder("Files");
        // The first member of Files is the file every check-out case works on.
        fileName = MemberNames("Files").front().toStdString();
        Select(*view, {QString::fromStdString(fileName)});
    }

    // The views refresh after a check-out changes; the frame does it in the program.
    void RefreshAsTheFrameDoes() {
        view->OnUpdate(update_kinds::kRefresh, UpdateHint{-1, "Refresh", {}});
    }
    int IconOfFile() const {
        const int row = static_cast<int>(Column(*view).indexOf(QString::fromStdString(fileName)));
        // Answers -2 when the file's row is not listed; otherwise the image of its row.
        return row < 0 ? -2 : view->List().ItemAt(row)->Image();
    }
    std::string LastStatus() const {
        // Empty when nothing has been told yet.
        return explorer.statusTexts.empty() ? std::string() : explorer.statusTexts.back();
    }

    CVXFolderView* view = nullptr;
    std::string fileName;
};

TEST_F(ToldResultsTest, CheckOutTellsWhereTheWorkingCopyIsAndMarksTheFile) {
    EXPECT_EQ(IconOfFile(), kind_icons::kFile);
    ASSERT_TRUE(view->Commands().Dispatch(ids::kFileCheckOut));
    // The store records where the working copy was written; that exact path must appear in the
    // status text.
    const std::string workingCopy = Store().Files().Get(OidOf(fileName)).workingCopy;
    ASSERT_FALSE(workingCopy.empty()) << ShownErrors();
    EXPECT_TRUE(std::filesystem::exists(workingCopy));
    EXPECT_EQ(LastStatus(), "Checked out \"" + fileName + "\" to " + workingCopy);
    // The icon keeps showing a plain file until this refresh.
    RefreshAsTheFrameDoes();
    EXPECT_EQ(IconOfFile(), kind_icons::kFileCheckedOut);
}

TEST_F(ToldResultsTest, ACheckOutRefusedTellsNothingInTheStatusBar) {
    // The file is already held by another user, so this check-out shows one error and writes no
    // status text.
    Store().Files().CheckOut(OidOf(fileName), "colleague", "/tmp/elsewhere");
    ASSERT_TRUE(view->Commands().Dispatch(ids::kFileCheckOut));
    EXPECT_EQ(ErrorsShown(), 1u) << ShownErrors();
    EXPECT_TRUE(explorer.statusTexts.empty()) << LastStatus();
}

struct EndCase {
    const char* name;
    int command;
    // Status prefix, followed by a space and the file name in quotes.
    const char* told;
};

class EndCheckOutTest : public ToldResultsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndCheckOutTest, IsToldAndTheMarkGoes) {
    ASSERT_TRUE(view->Commands().Dispatch(ids::kFileCheckOut));
    RefreshAsTheFrameDoes();
    ASSERT_EQ(IconOfFile(), kind_icons::kFileCheckedOut);
    // The end command acts on the selected row, so the refresh must keep it selected.
    ASSERT_EQ(view->SelectedRows().size(), 1u) << "the refresh keeps the selection";

    ASSERT_TRUE(view->Commands().Dispatch(GetParam().command));
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_FALSE(Store().Files().Get(OidOf(fileName)).IsCheckedOut());
    // For example, a check-in of report.pdf must end with the status text Checked in "report.pdf".
    EXPECT_EQ(LastStatus(), std::string(GetParam().told) + " \"" + fileName + "\"");
    RefreshAsTheFrameDoes();
    EXPECT_EQ(IconOfFile(), kind_icons::kFile);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EndCheckOutTest,
    ::testing::Values(EndCase{"CheckIn", ids::kFileCheckIn, "Checked in"},
                      EndCase{"Undo", ids::kFileUndoCheckOut, "Undid the check-out of"}),
    [](const ::testing::TestParamInfo<EndCase>& tested) { return std::string(tested.param.name); });

// An export names the file written and how many objects the package holds.
struct ExportCase {
    const char* name;
    const char* folder;
    // Also decides whether Select is called at all.
    const char* selected; // empty: the folder itself is exported
    // Either the folder export or the object export command.
    int command;
};

class ExportToldTest : public ViewFixture, public ::testing::WithParamInterface<ExportCase> {
protected:
    // Answers -1 when the root element has no ObjectCount, which then fails the test's count of at
    // least 1.
    static std::int32_t ObjectCountIn(const std::filesystem::path& file) {
        pugi::xml_document package;
        EXPECT_TRUE(package.load_file(file.c_str())) << file;
        return package.document_element().attribute("ObjectCount").as_int(-1);
    }
};

TEST_P(ExportToldTest, TellsTheFileAndTheObjectCount) {
    const ExportCase& c = GetParam();
    CVXFolderView& view = ShowFolder(c.folder);
    // The explorer's tree folder is set to the shown folder before exporting.
    explorer.treeFolder = TreeFolder{OidOf(c.folder), c.folder, false, c.folder};
    if (*c.selected != '\0') {
        Select(view, {c.selected});
    }
    const std::filesystem::path file = dir / "exported.vxpkg";
    // Runs when the export dialog opens: it types the target path and presses OK, so the file
    // exists when Dispatch returns.
    test_support::OnNextDialog<workspace_server::PackageExportDialog>([&](auto& shown) {
        shown.FileEdit()->setText(QString::fromStdString(file.string()));
        QTest::mouseClick(shown.OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(view.Commands().Dispatch(c.command));
    ASSERT_EQ(ErrorsShown(), 0u) << ShownErrors();
    const std::int32_t count = ObjectCountIn(file);
    ASSERT_GE(count, 1);
    // One object is told in the singular: a count of 3 gives "Exported 3 objects to …", and a
    // count of 1 gives "Exported 1 object to …".
    const std::string objects = count == 1 ? "1 object" : std::to_string(count) + " objects";
    ASSERT_FALSE(explorer.statusTexts.empty());
    EXPECT_EQ(explorer.statusTexts.back(), "Exported " + objects + " to " + file.string());
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportToldTest,
    ::testing::Values(ExportCase{"Folder", "Area 100 Feed", "", ids::kExportFolderPackage},
                      ExportCase{"OneObject", "Pumps", "P-101A", ids::kExportObjectPackage}),
    [](const ::testing::TestParamInfo<ExportCase>& tested) {
        return std::string(tested.param.name);
    });

// Rejecting the export dialog must leave the status bar untouched and show no error.
TEST_F(ToldResultsTest, ACancelledExportTellsNothing) {
    CVXFolderView& pumps = ShowFolder("Pumps");
    Select(pumps, {"P-101A"});
    test_support::OnNextDialog<workspace_server::PackageExportDialog>(
        [](auto& shown) { shown.reject(); });
    ASSERT_TRUE(pumps.Commands().Dispatch(ids::kExportObjectPackage));
    EXPECT_TRUE(explorer.statusTexts.empty()) << LastStatus();
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

} // namespace
