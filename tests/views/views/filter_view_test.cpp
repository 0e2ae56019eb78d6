/*
 * Tests the filter view, which lists the results of a named filter in place of a folder's members.
 * A filter is shown by sending the show-filter hint with the filter name as the hint text, and the
 * rows are compared by sorted names with the store's objects of the class the filter selects. The
 * tests cover captions, reloads that keep the selection, empty and unknown names, copy, paste
 * passed on to the folder tree, closing the workspace and the filter box; in each test that checks
 * it, the shown folder stays -2.
 */
#include "tests/views/views/view_fixture.h"
#include "views/common/view_command_ids.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

namespace ids = view_command_ids;
using test_support::ViewFixture;

class FilterViewTest : public ViewFixture {
protected:
    // The names of every object of the class and its subclasses, sorted.
    QStringList NamesOfClass(const std::string& className) {
        QStringList names;
        for (const auto& object : Store().Objects().OfClass(className)) {
            names << QString::fromStdString(object.name);
        }
        names.sort();
        return names;
    }

    test_support::Exposed<CVXFilterView>& ShowFilter(const std::string& name) {
        auto& view = OpenFilterView();
        // The hint text carries the filter name; -2 is what the tests read back as the shown
        // folder of a filter view.
        view.OnUpdate(update_kinds::kShowFilter, UpdateHint{-2, name, {}});
        return view;
    }
};

TEST_F(FilterViewTest, FirstShowingGivesTheFolderColumnsAndTheBareCaption) {
    CVXFilterView& view = OpenFilterView();
    // Before any filter is shown the caption has no filter name, and activating the view leaves it
    // so.
    EXPECT_EQ(view.Caption(), "Filter View");
    // The filter view has the folder list's eight columns, Name first.
    EXPECT_EQ(view.List().ColumnCount(), 8);
    EXPECT_EQ(view.List().HeaderText(0), "Name");
    EXPECT_EQ(view.ShownFolder(), -2);
    view.OnActivateView();
    EXPECT_EQ(view.Caption(), "Filter View");
}

TEST_F(FilterViewTest, Hint10ShowsTheResultsOfTheNamedFilter) {
    CVXFilterView& view = ShowFilter("All Pumps");
    EXPECT_EQ(view.Caption(), "Filter View: All Pumps");
    EXPECT_EQ(view.CurrentFilter(), "All Pumps");
    // The rows are exactly the pumps in the store, compared as sorted names.
    EXPECT_EQ(Sorted(Column(view)), NamesOfClass("Pump"));
    EXPECT_EQ(view.ShownFolder(), -2);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    view.OnActivateView();
    EXPECT_EQ(view.Caption(), "Filter View: All Pumps");
}

TEST_F(FilterViewTest, Hint9ReloadsTheCurrentFilterWithTheSelectionKept) {
    CVXFilterView& view = ShowFilter("All Pumps");
    Select(view, {"P-102A"});
    // The rename is not seen until the refresh hint reloads the current filter.
    Store().Objects().Rename(OidOf("P-101A"), "P-101A renamed", Author());
    view.OnUpdate(update_kinds::kRefresh, UpdateHint{-1, "", {}});
    EXPECT_EQ(view.CurrentFilter(), "All Pumps");
    EXPECT_EQ(view.Caption(), "Filter View: All Pumps");
    EXPECT_TRUE(Column(view).contains("P-101A renamed"));
    // The selection is kept by object: P-102A stays selected after the reload.
    EXPECT_EQ(Oids(view.SelectedRows()), std::vector<std::int32_t>{OidOf("P-102A")});
    EXPECT_EQ(view.ShownFolder(), -2);
}

TEST_F(FilterViewTest, ChoosingAnotherFilterReplacesTheResults) {
    CVXFilterView& view = ShowFilter("All Pumps");
    view.OnUpdate(update_kinds::kShowFilter, UpdateHint{-2, "Datasheets Awaiting Issue", {}});
    EXPECT_EQ(view.Caption(), "Filter View: Datasheets Awaiting Issue");
    // P-101A is a pump, so its absence shows the pump results were replaced rather than added to.
    EXPECT_FALSE(Column(view).contains("P-101A"));
}

TEST_F(FilterViewTest, AnEmptyTextShowsNothing) {
    // An empty name on a fresh view shows nothing and leaves the caption bare.
    CVXFilterView& fresh = ShowFilter("");
    EXPECT_EQ(fresh.List().RowCount(), 0);
    EXPECT_EQ(fresh.Caption(), "Filter View");
    EXPECT_EQ(fresh.ShownFolder(), -2);

    CVXFilterView& view = ShowFilter("All Pumps");
    // An empty text on a view with a filter clears the list yet keeps the current filter's name.
    view.OnUpdate(update_kinds::kShowFilter, UpdateHint{-2, "", {}});
    EXPECT_EQ(view.List().RowCount(), 0);
    EXPECT_EQ(view.CurrentFilter(), "All Pumps");
}

TEST_F(FilterViewTest, AFilterTheServerDoesNotKnowLeavesTheListEmpty) {
    // An unknown filter still names itself in the caption though no rows come back.
    CVXFilterView& view = ShowFilter("No Such Filter");
    EXPECT_EQ(view.List().RowCount(), 0);
    EXPECT_EQ(view.Caption(), "Filter View: No Such Filter");
}

TEST_F(FilterViewTest, ShowingAFolderDoesNotMakeItAFolderView) {
    CVXFilterView& view = ShowFilter("All Pumps");
    // The folder hint changes neither the shown folder nor the results.
    view.OnUpdate(update_kinds::kShowFolder, UpdateHint{OidOf("Vessels"), "", {}});
    EXPECT_EQ(view.ShownFolder(), -2);
    EXPECT_EQ(Sorted(Column(view)), NamesOfClass("Pump"));
}

TEST_F(FilterViewTest, CopyFilesNothingAndRefreshesTheViews) {
    CVXFilterView& view = ShowFilter("All Pumps");
    Select(view, {"P-101A"});
    std::size_t pumps = Store().Objects().OfClass("Pump").size();
    // Copying duplicates the selected pump in the store; the copy is filed in no folder, since a
    // result list has none to file it in.
    ASSERT_TRUE(view.Commands().Dispatch(ids::kObjectCopy));
    std::vector<workspace_server::ObjectRecord> after = Store().Objects().OfClass("Pump");
    ASSERT_EQ(after.size(), pumps + 1) << ShownErrors();
    for (const auto& pump : after) {
        // The copy has the original's name but another OID.
        if (pump.name == "P-101A" && pump.oid != OidOf("P-101A")) {
            EXPECT_TRUE(Store().Folders().ContainersOf(pump.oid).empty());
        }
    }
    // Exactly one view hint went out: 9 with the text Refresh.
    EXPECT_EQ(ViewHints(), (std::vector<std::pair<std::int32_t, std::string>>{{9, "Refresh"}}));
}

// A result row is no folder: the paste check refuses it, and without a selected row the
// paste goes to the folder tree.
TEST_F(FilterViewTest, PasteGoesToTheFolderTreeAndNeverIntoTheResultList) {
    CVXFolderView& source = ShowFolder("Vessels");
    // Fills the clipboard from a folder view first, so the refusals below are for the target and
    // not for an empty clipboard.
    ASSERT_TRUE(source.Commands().Dispatch(ids::kCopy));
    CVXFilterView& view = ShowFilter("All Pumps");
    Select(view, {"P-101A"});
    EXPECT_FALSE(view.CanPasteClipboard());
    EXPECT_FALSE(view.Commands().Update(ids::kPaste).enabled);
    view.List().clearSelection();
    EXPECT_FALSE(view.CanPasteClipboard()) << "a result list is no paste target";
    // Dispatch succeeds though the check refused; the explorer frame counts one tree paste and no
    // error is shown.
    ASSERT_TRUE(view.Commands().Dispatch(ids::kPaste));
    EXPECT_EQ(explorer.treePastes, 1);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(FilterViewTest, Hint12ClosesItsFrame) {
    // A parent widget stands for the frame that the workspace-closed hint hides.
    auto* holder = new QWidget;
    auto* view = new CVXFilterView(Doc(), explorer, holder);
    // Initialised by hand, as this view is not opened through the fixture.
    view->OnInitialUpdate();
    holder->show();
    view->OnUpdate(update_kinds::kShowFilter, UpdateHint{-2, "All Pumps", {}});
    ASSERT_GT(view->List().RowCount(), 0);
    view->OnUpdate(update_kinds::kWorkspaceClosed, UpdateHint{});
    EXPECT_FALSE(holder->isVisible());
    EXPECT_EQ(view->List().RowCount(), 0);
    delete holder;
}

TEST_F(FilterViewTest, Hint12WithoutAFrameClears) {
    CVXFilterView& view = ShowFilter("All Pumps");
    // Without a frame of its own the view only clears its list and rows.
    view.OnUpdate(update_kinds::kWorkspaceClosed, UpdateHint{});
    EXPECT_EQ(view.List().RowCount(), 0);
    EXPECT_TRUE(view.Rows().empty());
}

TEST_F(FilterViewTest, Hint1WithoutAReplyClears) {
    CVXFilterView& view = ShowFilter("All Pumps");
    view.OnUpdate(update_kinds::kWorkspaceChanged, UpdateHint{});
    EXPECT_EQ(view.List().RowCount(), 0);
}

TEST_F(FilterViewTest, TheFilterBoxFiltersTheResults) {
    // Stores Spares with one rule on Name and the text B; the loop below checks that only names
    // containing b in any case are left.
    StoreFilter(false, 0, {"Spares", "The spare pumps", {{"Name", 1, "B"}}});
    CVXFilterView& view = ShowFilter("All Pumps");
    // Turning the filter bar on keeps the named filter's results.
    ASSERT_TRUE(view.Commands().Dispatch(ids::kFilterBar));
    EXPECT_EQ(view.CurrentFilter(), "All Pumps");
    EXPECT_EQ(Sorted(Column(view)), NamesOfClass("Pump")); // "No Filtering" after hint 5
    ChooseFilter(view, "Spares");
    QStringList shown = Column(view);
    // Not empty, so the loop below checks at least one name.
    ASSERT_FALSE(shown.isEmpty());
    for (const QString& name : shown) {
        EXPECT_TRUE(name.contains("b", Qt::CaseInsensitive)) << name.toStdString();
    }
}

} // namespace
