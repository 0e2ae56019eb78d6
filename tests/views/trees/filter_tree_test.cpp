/*
 * Tests the filter pane, where CVXFilterBar's tree lists the workspace's saved filters under a
 * single root row. The tests cover what choosing a row runs, how refresh, closing the workspace
 * and a failing service change the model, and how CFilterTreeModel finds rows by title and by
 * filter name. SetUp sends a workspace-changed update, so each test starts with the tree already
 * filled. The second fixture checks CanChangeUnits on parsed replies alone, without any view.
 */
#include "tests/views/trees/tree_fixture.h"
#include "views/common/kind_icons.h"
#include "views/filter/filter_bar.h"
#include "views/filter/filter_tree.h"
#include "views/filter/filter_tree_model.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <memory>

namespace {

using test_support::StandInView;
using test_support::TreeFixture;

class FilterTreeTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        bar = std::make_unique<CVXFilterBar>(Doc(), explorer);
        bar->resize(400, 400);
        bar->show();
        // Every test expects the filters already listed; this update is what fills the tree.
        Tree().OnUpdate(update_kinds::kWorkspaceChanged, UpdateHint{});
    }
    void TearDown() override {
        bar.reset();
        TreeFixture::TearDown();
    }

    CVXFilterTree& Tree() { return bar->Tree(); }
    CFilterTreeModel& Model() { return Tree().Model(); }
    // The model's single top row is the workspace; each filter is a child of it.
    QModelIndex Root() { return Model().index(0, 0); }
    // The filter's row, found by walking the rows as the user reads them.
    QModelIndex FilterItem(const std::string& name) {
        for (int row = 0; row < Model().rowCount(Root()); ++row) {
            if (Model().FilterNameOf(Model().index(row, 0, Root())) == name) {
                return Model().index(row, 0, Root());
            }
        }
        return {};
    }

    std::unique_ptr<CVXFilterBar> bar;
};

TEST_F(FilterTreeTest, FillsFromTheWorkspaceFiltersUnderTheRoot) {
    EXPECT_EQ(bar->windowTitle(), "Filters");
    ASSERT_EQ(Model().rowCount(), 1);
    EXPECT_EQ(Root().data().toString(), "Demo Plant");
    EXPECT_EQ(Root().data(CFilterTreeModel::kImageRole).toInt(), kind_icons::kWorkspace);
    // The root has no filter name; this is how the model tells it apart from filter rows.
    EXPECT_FALSE(Model().FilterNameOf(Root()));
    EXPECT_TRUE(Tree().isExpanded(Root()));
    EXPECT_EQ(Tree().currentIndex(), Root());
    EXPECT_FALSE(Tree().IsLoading());

    std::vector<workspace_server::SavedFilterInfo> filters = Store().SavedFilters().List();
    ASSERT_FALSE(filters.empty());
    ASSERT_EQ(Model().rowCount(Root()), static_cast<int>(filters.size()));
    for (const workspace_server::SavedFilterInfo& filter : filters) {
        QModelIndex item = FilterItem(filter.name);
        ASSERT_TRUE(item.isValid()) << filter.name;
        EXPECT_EQ(item.data().toString().toStdString(), filter.title);
        EXPECT_EQ(item.data(CFilterTreeModel::kImageRole).toInt(), kind_icons::kFilter);
        EXPECT_EQ(item.data(CFilterTreeModel::kSelectedImageRole).toInt(), kind_icons::kFilter);
        // IndexOfLabel finds a row by its displayed text, which is the filter's title, not its
        // name.
        EXPECT_EQ(Model().IndexOfLabel(item.data().toString()), item);
    }
    QStringList labels = ChildLabels(Root());
    // Children are expected in label order.
    EXPECT_EQ(labels, Sorted(labels));
    // Filling reports to the frame that units can be changed. The closing and failing tests below
    // expect false instead.
    EXPECT_EQ(explorer.canChangeUnits, std::optional<bool>(true));
    EXPECT_TRUE(explorer.openedViews.empty()) << "filling runs no filter";
    EXPECT_TRUE(frame->shownFilters.empty());
}

TEST_F(FilterTreeTest, ChoosingTheRootRunsNothing) {
    // A filter is chosen first and the records are cleared, so moving back to the root and
    // clicking it are the only things observed.
    const std::string name = Store().SavedFilters().List().front().name;
    Tree().setCurrentIndex(FilterItem(name));
    frame->shownFilters.clear();
    explorer.openedViews.clear();
    Tree().setCurrentIndex(Root());
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualRect(Root()).center());
    EXPECT_TRUE(frame->shownFilters.empty());
    EXPECT_TRUE(explorer.openedViews.empty());
}

TEST_F(FilterTreeTest, ChoosingAFilterOpensAFilterViewAndShowsIt) {
    const std::string name = Store().SavedFilters().List().front().name;
    QModelIndex item = FilterItem(name);
    Tree().setCurrentIndex(item);
    ASSERT_EQ(explorer.openedViews.size(), 1u);
    // A filter view is requested with oid 0, and the chosen filter's name is shown in it.
    EXPECT_EQ(explorer.openedViews[0], std::make_pair(kFilterViewKind, 0));
    EXPECT_EQ(frame->shownFilters, (std::vector<std::string>{name}));

    // With a filter view open, choosing the same filter again reloads it there.
    StandInView view(Doc(), explorer, kFilterViewKind);
    // Once the tree knows a filter view, it reuses that view instead of opening another, so
    // openedViews stays at one. Clicking the already-current row still runs the filter again.
    Tree().SetFilterView(&view);
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualRect(item).center());
    EXPECT_EQ(explorer.openedViews.size(), 1u);
    EXPECT_EQ(frame->shownFilters, (std::vector<std::string>{name, name}));
}

TEST_F(FilterTreeTest, ShowFilterHintSelectsTheFilterWithoutRunningIt) {
    const std::string name = Store().SavedFilters().List().back().name;
    // The hint carries the filter name in its text field; the row is only selected, and nothing is
    // opened or run.
    Tree().OnUpdate(update_kinds::kShowFilter, UpdateHint{-2, name, {}});
    EXPECT_EQ(Tree().currentIndex(), FilterItem(name));
    EXPECT_TRUE(frame->shownFilters.empty());
    EXPECT_TRUE(explorer.openedViews.empty());
}

TEST_F(FilterTreeTest, RefreshRefillsAndClosingEmpties) {
    const int before = Model().rowCount(Root());
    workspace_server::SavedFilter added;
    added.name = "All Drums";
    added.title = "All Drums";
    added.className = "Drum";
    Store().SavedFilters().Create(added);
    // The filter was added straight to the store; the refresh rebuilds the rows, so the new filter
    // shows up without being run.
    Tree().OnUpdate(update_kinds::kRefresh, UpdateHint{-1, "Refresh", {}});
    EXPECT_EQ(Model().rowCount(Root()), before + 1);
    EXPECT_TRUE(FilterItem("All Drums").isValid());
    EXPECT_TRUE(frame->shownFilters.empty());

    // The workspace is closed before the update is sent, so the model empties, the root row goes
    // away and units are reported as not changeable.
    frame->session.OnFileCloseWorkspace();
    Tree().OnUpdate(update_kinds::kWorkspaceClosed, UpdateHint{});
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_EQ(explorer.canChangeUnits, std::optional<bool>(false));
    EXPECT_FALSE(Model().IndexOfLabel("All Drums").isValid());
}

TEST_F(FilterTreeTest, FailingFilterListLeavesTheRootOnly) {
    // Dropping folderServices makes listing the filters fail. The root row is kept with no
    // children, the failure is shown once naming E_POINTER, and units are reported as not
    // changeable.
    frame->session.folderServices.reset();
    Tree().OnUpdate(update_kinds::kRefresh, UpdateHint{});
    ASSERT_EQ(Model().rowCount(), 1);
    EXPECT_EQ(Root().data().toString(), "Demo Plant");
    EXPECT_EQ(Model().rowCount(Root()), 0);
    EXPECT_EQ(explorer.canChangeUnits, std::optional<bool>(false));
    EXPECT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("E_POINTER"), std::string::npos) << ShownErrors();
}

TEST_F(FilterTreeTest, ModelFindsEachFilterByTitleAndNameThroughRefills) {
    // The tester checks the model's consistency on every change it signals, and Fatal stops the
    // test at the first inconsistency, so the refills below are checked as well.
    QAbstractItemModelTester tester(&Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    Tree().OnUpdate(update_kinds::kRefresh, UpdateHint{});
    for (const workspace_server::SavedFilterInfo& filter : Store().SavedFilters().List()) {
        QModelIndex byName = Model().IndexOfFilter(filter.name);
        ASSERT_TRUE(byName.isValid()) << filter.name;
        EXPECT_EQ(byName.parent(), Root());
        EXPECT_EQ(Model().IndexOfLabel(QString::fromStdString(filter.title)), byName);
        EXPECT_EQ(Model().FilterNameOf(byName), filter.name);
        // Filter rows are leaves.
        EXPECT_EQ(Model().rowCount(byName), 0);
    }
    EXPECT_FALSE(Model().IndexOfFilter("No Such Filter").isValid());
    EXPECT_FALSE(Model().FilterNameOf(QModelIndex()));
    const std::string first = Store().SavedFilters().List().front().name;
    frame->session.OnFileCloseWorkspace();
    Tree().OnUpdate(update_kinds::kWorkspaceClosed, UpdateHint{});
    // After closing, the model has no root at all, not merely an empty one.
    EXPECT_FALSE(Model().Root().isValid());
    EXPECT_FALSE(Model().IndexOfFilter(first).isValid());
}

// A reply document and the CanChangeUnits result expected from it.
struct UnitsCase {
    const char* reply;
    bool canChange;
};

class CanChangeUnitsTest : public ::testing::TestWithParam<UnitsCase> {};

// Per the cases, the value is read either from an attribute or from a child element of the root.
// Only the text "1" gives true; "0", an empty value, a missing value or "yes" give false.
TEST_P(CanChangeUnitsTest, ReadsOneInAnyCaseAndFalseWhenMissing) {
    pugi::xml_document reply;
    ASSERT_TRUE(platform::LoadXml(GetParam().reply, reply));
    EXPECT_EQ(CFilterTreeModel::CanChangeUnits(reply), GetParam().canChange) << GetParam().reply;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, CanChangeUnitsTest,
    ::testing::Values(UnitsCase{"<Filters CanChangeUnits=\"1\"/>", true},
                      UnitsCase{"<Filters CanChangeUnits=\"0\"/>", false},
                      UnitsCase{"<Filters CanChangeUnits=\"\"/>", false},
                      UnitsCase{"<Filters/>", false},
                      UnitsCase{"<Filters><CanChangeUnits>1</CanChangeUnits></Filters>", true},
                      UnitsCase{"<Filters><CanChangeUnits>yes</CanChangeUnits></Filters>", false}));

} // namespace
