#include "tests/views/trees/tree_fixture.h"
#include "views/common/kind_icons.h"
#include "views/filter/filter_bar.h"
#include "views/filter/filter_tree.h"
#include "views/folder/label_tree_item.h"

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
        Tree().OnUpdate(update_kinds::kWorkspaceChanged, UpdateHint{});
    }
    void TearDown() override {
        bar.reset();
        TreeFixture::TearDown();
    }

    CVXFilterTree& Tree() { return bar->Tree(); }
    QTreeWidgetItem* Root() { return Tree().topLevelItem(0); }
    QTreeWidgetItem* FilterItem(const std::string& name) {
        for (int index = 0; Root() && index < Root()->childCount(); ++index) {
            if (Tree().FilterNameOf(Root()->child(index)) == name) {
                return Root()->child(index);
            }
        }
        return nullptr;
    }

    std::unique_ptr<CVXFilterBar> bar;
};

TEST_F(FilterTreeTest, FillsFromTheWorkspaceFiltersUnderTheRoot) {
    EXPECT_EQ(bar->windowTitle(), "Filters");
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    EXPECT_EQ(Root()->text(0), "Demo Plant");
    EXPECT_EQ(Root()->data(0, LabelTreeItem::kImageRole).toInt(), kind_icons::kWorkspace);
    EXPECT_FALSE(Tree().FilterNameOf(Root()));
    EXPECT_TRUE(Root()->isExpanded());
    EXPECT_EQ(Tree().currentItem(), Root());
    EXPECT_FALSE(Tree().IsLoading());

    std::vector<workspace_server::FilterInfo> filters = Store().Filters().List();
    ASSERT_FALSE(filters.empty());
    ASSERT_EQ(Root()->childCount(), static_cast<int>(filters.size()));
    for (const workspace_server::FilterInfo& filter : filters) {
        QTreeWidgetItem* item = FilterItem(filter.name);
        ASSERT_NE(item, nullptr) << filter.name;
        EXPECT_EQ(item->text(0).toStdString(), filter.title);
        EXPECT_EQ(item->data(0, LabelTreeItem::kImageRole).toInt(), kind_icons::kFilter);
        EXPECT_EQ(item->data(0, LabelTreeItem::kSelectedImageRole).toInt(), kind_icons::kFilter);
        EXPECT_EQ(Tree().ItemOfLabel(item->text(0)), item);
    }
    QStringList labels = ChildLabels(Root());
    EXPECT_EQ(labels, Sorted(labels));
    EXPECT_EQ(explorer.canChangeUnits, std::optional<bool>(true));
    EXPECT_TRUE(explorer.openedViews.empty()) << "filling runs no filter";
    EXPECT_TRUE(frame->shownFilters.empty());
}

TEST_F(FilterTreeTest, ChoosingTheRootRunsNothing) {
    const std::string name = Store().Filters().List().front().name;
    Tree().setCurrentItem(FilterItem(name));
    frame->shownFilters.clear();
    explorer.openedViews.clear();
    Tree().setCurrentItem(Root());
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {},
                      Tree().visualItemRect(Root()).center());
    EXPECT_TRUE(frame->shownFilters.empty());
    EXPECT_TRUE(explorer.openedViews.empty());
}

TEST_F(FilterTreeTest, ChoosingAFilterOpensAFilterViewAndShowsIt) {
    const std::string name = Store().Filters().List().front().name;
    QTreeWidgetItem* item = FilterItem(name);
    Tree().setCurrentItem(item);
    ASSERT_EQ(explorer.openedViews.size(), 1u);
    EXPECT_EQ(explorer.openedViews[0], std::make_pair(kFilterViewKind, 0));
    EXPECT_EQ(frame->shownFilters, (std::vector<std::string>{name}));

    // With a filter view open, choosing the same filter again reloads it there.
    StandInView view(Doc(), explorer, kFilterViewKind);
    Tree().SetFilterView(&view);
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualItemRect(item).center());
    EXPECT_EQ(explorer.openedViews.size(), 1u);
    EXPECT_EQ(frame->shownFilters, (std::vector<std::string>{name, name}));
}

TEST_F(FilterTreeTest, ShowFilterHintSelectsTheFilterWithoutRunningIt) {
    const std::string name = Store().Filters().List().back().name;
    Tree().OnUpdate(update_kinds::kShowFilter, UpdateHint{-2, name, {}});
    EXPECT_EQ(Tree().currentItem(), FilterItem(name));
    EXPECT_TRUE(frame->shownFilters.empty());
    EXPECT_TRUE(explorer.openedViews.empty());
}

TEST_F(FilterTreeTest, RefreshRefillsAndClosingEmpties) {
    const int before = Root()->childCount();
    workspace_server::SavedFilter added;
    added.name = "All Drums";
    added.title = "All Drums";
    added.className = "Drum";
    Store().Filters().Create(added);
    Tree().OnUpdate(update_kinds::kRefresh, UpdateHint{-1, "Refresh", {}});
    EXPECT_EQ(Root()->childCount(), before + 1);
    EXPECT_NE(FilterItem("All Drums"), nullptr);
    EXPECT_TRUE(frame->shownFilters.empty());

    frame->session.OnFileCloseWorkspace();
    Tree().OnUpdate(update_kinds::kWorkspaceClosed, UpdateHint{});
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_EQ(explorer.canChangeUnits, std::optional<bool>(false));
    EXPECT_EQ(Tree().ItemOfLabel("All Drums"), nullptr);
}

TEST_F(FilterTreeTest, FailingFilterListLeavesTheRootOnly) {
    frame->session.folderServices.reset();
    Tree().OnUpdate(update_kinds::kRefresh, UpdateHint{});
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    EXPECT_EQ(Root()->text(0), "Demo Plant");
    EXPECT_EQ(Root()->childCount(), 0);
    EXPECT_EQ(explorer.canChangeUnits, std::optional<bool>(false));
    EXPECT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("E_POINTER"), std::string::npos) << ShownErrors();
}

struct UnitsCase {
    const char* reply;
    bool canChange;
};

class CanChangeUnitsTest : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(CanChangeUnitsTest, ReadsOneInAnyCaseAndFalseWhenMissing) {
    pugi::xml_document reply;
    ASSERT_TRUE(platform::LoadXml(GetParam().reply, reply));
    EXPECT_EQ(CVXFilterTree::CanChangeUnits(reply), GetParam().canChange) << GetParam().reply;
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
