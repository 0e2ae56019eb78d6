/*
 * Checks the pipe view: its columns and caption, the pipe-only filters in its filter box, the
 * enabling of its commands, the error each pipe command shows for a deleted pipe, and its reaction
 * to update hints and a closed workspace. Each test opens the view on the same reduced pipe
 * through OpenPipeView. Several tests compare the sorted name column with the pipe's members.
 * PipeCommandFailureTest reuses the fixture with a command id as its parameter.
 */
#include "tests/views/views/view_fixture.h"
#include "views/common/view_command_ids.h"
#include "views/folder/columns/column_store.h"

#include <gtest/gtest.h>

namespace {

namespace ids = view_command_ids;
using test_support::ViewFixture;

// A pipe whose bore steps down from 80 to 50 at its reducer.
constexpr const char* kReducedPipe = "100-P-004-80-A1";

// The last, unnamed header belongs to a column that the first test expects at width zero.
const QStringList kPipeHeaders = {"Order",        "Type",          "Name",       "Class", "OID",
                                  "Nominal Bore", "Material Code", "Fluid Code", ""};

class PipeViewTest : public ViewFixture {
protected:
    // The expected component names are the pipe's members, compared with a sorted name column.
    QStringList ComponentNames(const std::string& pipe) { return MemberNames(pipe); }
    // Answers -1 when the view has no such header; callers assert against that.
    int NominalBoreColumn(const CVXFolderView& view) {
        return static_cast<int>(Headers(view).indexOf("Nominal Bore"));
    }
};

TEST_F(PipeViewTest, ShowsTheComponentsWithThePipeColumns) {
    std::int32_t pipe = OidOf(kReducedPipe);
    CVXPipeView& view = OpenPipeView(pipe);
    EXPECT_EQ(Headers(view), kPipeHeaders);
    // Column 8 is the unnamed last column.
    EXPECT_EQ(view.List().columnWidth(8), 0);
    EXPECT_EQ(view.Oid(), pipe);
    EXPECT_EQ(view.Caption(), QString("Pipe View: OID - %1").arg(pipe));
    QStringList names = Sorted(Column(view, 2));
    EXPECT_EQ(names, ComponentNames(kReducedPipe));
    // The reduced pipe has six components.
    EXPECT_EQ(names.size(), 6);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    // Activating the view must not change the caption.
    view.OnActivateView();
    EXPECT_EQ(view.Caption(), QString("Pipe View: OID - %1").arg(pipe));
}

TEST_F(PipeViewTest, APipeFilterOnNominalBoreShowsOnlyTheWiderComponents) {
    // A filter stored with true is offered in the pipe view. The test expects its Nominal Bore
    // condition to keep only rows whose bore is above 50.
    StoreFilter(true, 0, {"Above 50", "Bore above 50", {{"Nominal Bore", 2, "50"}}});
    CVXPipeView& view = OpenPipeView(OidOf(kReducedPipe));
    int bore = NominalBoreColumn(view);
    ASSERT_GE(bore, 0);
    // The bores are read before filtering so the filtered count can be checked against them. For
    // example, bores 80, 80, 80, 50, 50, 50 must leave three rows.
    QStringList allBores = Column(view, bore);
    ASSERT_TRUE(view.Commands().Dispatch(ids::kFilterBar));
    // The count is the stored pipe filter plus the one entry the box holds without it, the count
    // the next test sees.
    ASSERT_EQ(view.FilterBox().count(), 2) << "the pipe filters are listed";
    ChooseFilter(view, "Above 50");
    QStringList shown = Column(view, bore);
    ASSERT_FALSE(shown.isEmpty());
    for (const QString& text : shown) {
        EXPECT_GT(text.toInt(), 50) << text.toStdString();
    }
    int wider = static_cast<int>(std::count_if(
        allBores.begin(), allBores.end(), [](const QString& text) { return text.toInt() > 50; }));
    EXPECT_EQ(shown.size(), wider);
    // Strictly fewer rows shows that the bore-50 components after the reducer were dropped, since
    // 50 is not above 50.
    EXPECT_LT(shown.size(), allBores.size());

    // A second dispatch turns the bar off, and every row comes back.
    ASSERT_TRUE(view.Commands().Dispatch(ids::kFilterBar)); // off
    EXPECT_EQ(view.List().RowCount(), allBores.size());
}

TEST_F(PipeViewTest, TheFolderFiltersAreNotThePipeFilters) {
    // A filter stored with false is not offered, so the box keeps its single entry.
    StoreFilter(false, 0, {"Folder filter", "", {{"Name", 1, "x"}}});
    CVXPipeView& view = OpenPipeView(OidOf(kReducedPipe));
    view.Commands().Dispatch(ids::kFilterBar);
    EXPECT_EQ(view.FilterBox().count(), 1);
}

// With no row selected, the highlight command is disabled. Dispatching it anyway shows no error,
// no message and records no drawing reply.
TEST_F(PipeViewTest, ComponentHighlightNeedsASelectedRow) {
    CVXPipeView& view = OpenPipeView(OidOf(kReducedPipe));
    EXPECT_FALSE(view.Commands().Update(ids::kHighlightComponent).enabled);
    view.Commands().Dispatch(ids::kHighlightComponent);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_TRUE(user.MessageTexts().empty());
    EXPECT_TRUE(frame->drawingReplies.empty());

    // Selecting any component row enables all three pipe commands.
    Select(view, {Column(view).front()});
    EXPECT_TRUE(view.Commands().Update(ids::kHighlightComponent).enabled);
    EXPECT_TRUE(view.Commands().Update(ids::kHighlightPipe).enabled);
    EXPECT_TRUE(view.Commands().Update(ids::kLocatePipe).enabled);
}

// Each pipe command shows its failure once, named after the command: the pipe was deleted
// by someone else after the view listed its components.
struct FailingPipeCommand {
    // Command dispatched once the pipe is gone.
    int id;
    // Becomes the test-name suffix.
    const char* name;
};

class PipeCommandFailureTest : public PipeViewTest,
                               public ::testing::WithParamInterface<FailingPipeCommand> {};

// The row is selected before the pipe is deleted, so each command is enabled and runs. Exactly one
// error must name the missing OID, with no message box.
TEST_P(PipeCommandFailureTest, ShowsTheFailureOnce) {
    std::int32_t pipe = OidOf(kReducedPipe);
    CVXPipeView& view = OpenPipeView(pipe);
    Select(view, {Column(view).front()});
    Store().Objects().Delete(pipe);

    ASSERT_TRUE(view.Commands().Dispatch(GetParam().id));
    ASSERT_EQ(ErrorsShown(), 1u) << ShownErrors();
    EXPECT_NE(ShownErrors().find("There is no object " + std::to_string(pipe)), std::string::npos)
        << ShownErrors();
    EXPECT_TRUE(user.MessageTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, PipeCommandFailureTest,
                         ::testing::Values(FailingPipeCommand{ids::kLocatePipe, "Locate"},
                                           FailingPipeCommand{ids::kHighlightPipe, "HighlightPipe"},
                                           FailingPipeCommand{ids::kHighlightComponent,
                                                              "HighlightComponent"}),
                         [](const ::testing::TestParamInfo<FailingPipeCommand>& tested) {
                             return std::string(tested.param.name);
                         });

TEST_F(PipeViewTest, PipeCommandsNeedAnOpenWorkspace) {
    CVXPipeView& view = OpenPipeView(OidOf(kReducedPipe));
    // Closing the workspace disables the three pipe commands even with the view still open.
    frame->session.OnFileCloseWorkspace();
    ASSERT_FALSE(frame->session.HasOpenWorkspace());
    for (int id : {ids::kLocatePipe, ids::kHighlightPipe, ids::kHighlightComponent}) {
        EXPECT_FALSE(view.Commands().Update(id).enabled) << id;
    }
}

TEST_F(PipeViewTest, Hint4BuildsTheColumnsFromThePipeList) {
    CVXPipeView& view = OpenPipeView(OidOf(kReducedPipe));
    // New pipe columns are saved to the pipe list. The columns-changed update then rebuilds the
    // headers from that list, adding a trailing unnamed column.
    ASSERT_EQ(
        CColumnStore(ColumnList::Pipe)
            .SaveData({{"Component", "DisplayName", "140", ""}, {"Bore", "NominalBore", "60", ""}}),
        S_OK);
    view.OnUpdate(update_kinds::kColumnsChanged, UpdateHint{});
    EXPECT_EQ(Headers(view), (QStringList{"Component", "Bore", ""}));
    EXPECT_EQ(Sorted(Column(view)), ComponentNames(kReducedPipe));
    // The folder columns are left as they were.
    EXPECT_EQ(CColumnStore(ColumnList::Folder).Load().size(), 7u);
}

TEST_F(PipeViewTest, Hint9RefreshesAndOtherHintsLeaveTheComponents) {
    CVXPipeView& view = OpenPipeView(OidOf(kReducedPipe));
    int rows = view.List().RowCount();
    // Show-folder and show-filter hints are ignored by the pipe view, so the rows and the caption
    // stay as they were.
    view.OnUpdate(update_kinds::kShowFolder, UpdateHint{OidOf("Pumps"), "", {}});
    view.OnUpdate(update_kinds::kShowFilter, UpdateHint{-2, "All Pumps", {}});
    EXPECT_EQ(view.List().RowCount(), rows);
    EXPECT_EQ(view.Caption(), QString("Pipe View: OID - %1").arg(OidOf(kReducedPipe)));
    std::string first = view.Rows().front().name;
    // The first row is renamed in the store; only the refresh hint makes the view show the new
    // name.
    Store().Objects().Rename(view.Rows().front().oid, first + " renamed", Author());
    view.OnUpdate(update_kinds::kRefresh, UpdateHint{-1, "Refresh", {}});
    EXPECT_TRUE(Column(view, 2).contains(QString::fromStdString(first + " renamed")));
    // A workspace-changed hint empties the list.
    view.OnUpdate(update_kinds::kWorkspaceChanged, UpdateHint{});
    EXPECT_EQ(view.List().RowCount(), 0);
}

TEST_F(PipeViewTest, ClosingTheWorkspaceTakesTheComponentsAway) {
    CVXPipeView& view = OpenPipeView(OidOf(kReducedPipe));
    ASSERT_GT(view.List().RowCount(), 0);
    frame->session.OnFileCloseWorkspace();
    // The frame records the close as its last view update before the view is handed the closed
    // hint directly.
    ASSERT_EQ(frame->viewUpdates.back(), (std::pair<std::int32_t, std::string>{12, ""}));
    view.OnUpdate(update_kinds::kWorkspaceClosed, UpdateHint{});
    EXPECT_EQ(view.List().RowCount(), 0);
    // Both the shown list and the view's row data must be cleared.
    EXPECT_TRUE(view.Rows().empty());
}

} // namespace
