/*
 * Tests the folder view, the list of a folder's members with its columns, caption, filter bar and
 * sort, driven by update hints and commands. A folder is shown by sending the show-folder hint
 * with its OID, 0 standing for the root, and rows are compared by sorted names with the store's
 * members. Further tests cover reloads that keep the selection, rebuilt columns, stored filters
 * that act only while the filter bar is on, a user's sort surviving each refill, replies of the
 * wrong shape, a removal that takes out one row without a model reset, and double clicks that open
 * the attributes view.
 */
#include "tests/views/views/view_fixture.h"
#include "views/common/view_command_ids.h"
#include "views/folder/columns/column_store.h"
#include "views/folder/row_filters/filter_rule.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

namespace ids = view_command_ids;
using test_support::ViewFixture;

// The default folder columns; the last has no title and, as the first test checks, zero width.
const QStringList kDefaultFolderHeaders = {"Name",         "Class",      "OID",    "In Scope",
                                           "Claim Status", "Claimed By", "Shared", ""};

class FolderViewTest : public ViewFixture {};

TEST_F(FolderViewTest, FirstShowingGivesTheDefaultColumnsAndTheBareCaption) {
    CVXFolderView& view = OpenFolderView();
    EXPECT_EQ(Headers(view), kDefaultFolderHeaders);
    // The untitled last column is kept at zero width.
    EXPECT_EQ(view.List().columnWidth(view.List().ColumnCount() - 1), 0);
    EXPECT_EQ(view.Caption(), "Folder View");
    EXPECT_EQ(view.List().RowCount(), 0);
    // The filter box is hidden until the filter bar is turned on.
    EXPECT_TRUE(view.FilterBox().isHidden());
    EXPECT_EQ(view.FilterBox().count(), 1); // "No Filtering"
}

struct ShownFolderCase {
    const char* folder; // empty: the root
    const char* caption;
};

class FolderViewShowsAFolder : public FolderViewTest,
                               public ::testing::WithParamInterface<ShownFolderCase> {};

TEST_P(FolderViewShowsAFolder, WithItsRowsAndItsNameInTheCaption) {
    const ShownFolderCase& shown = GetParam();
    std::string folder = shown.folder;
    // An empty folder name maps to request OID 0, the root.
    std::int32_t oid = folder.empty() ? 0 : OidOf(folder);
    CVXFolderView& view = OpenFolderView();
    view.OnUpdate(update_kinds::kShowFolder, UpdateHint{oid, "", {}});
    EXPECT_EQ(view.ShownFolder(), oid);
    // For the root the caption names the workspace, Demo Plant.
    EXPECT_EQ(view.Caption(), shown.caption);
    QStringList expected;
    // The request names the root 0; the store has an OID of its own for it.
    workspace_server::Oid stored = folder.empty() ? Store().RootFolder() : oid;
    for (workspace_server::Oid member : Store().Folders().MemberOids(stored)) {
        expected << QString::fromStdString(Store().Objects().Get(member).name);
    }
    EXPECT_EQ(Sorted(Column(view)), Sorted(expected));
    // The row count must match too, which the name comparison alone would not show for repeated
    // names.
    EXPECT_EQ(view.Rows().size(), static_cast<std::size_t>(expected.size()));
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderViewShowsAFolder,
                         ::testing::Values(ShownFolderCase{"Pumps", "Folder View: Pumps"},
                                           ShownFolderCase{"Area 100 Feed",
                                                           "Folder View: Area 100 Feed"},
                                           ShownFolderCase{"", "Folder View: Demo Plant"}));

// Hint 9 (refresh) and hint 7 (an object changed) reload the shown folder and select the
// row that was selected again.
class FolderViewReloadKeepsTheSelection : public FolderViewTest,
                                          public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(FolderViewReloadKeepsTheSelection, OfTheSelectedRow) {
    CVXFolderView& view = ShowFolder("Pumps");
    // P-101B is selected while P-101A is renamed, so the reload is seen in the new name and the
    // kept selection is another row.
    Select(view, {"P-101B"});
    ASSERT_EQ(Oids(view.SelectedRows()), std::vector<std::int32_t>{OidOf("P-101B")});
    Store().Objects().Rename(OidOf("P-101A"), "P-101A renamed", Author());
    // The hint kind comes from the parameter, refresh or object changed, with the same hint
    // contents.
    view.OnUpdate(GetParam(), UpdateHint{-1, "Refresh", {}});
    EXPECT_TRUE(Column(view).contains("P-101A renamed")) << "the folder was not read again";
    EXPECT_EQ(Oids(view.SelectedRows()), std::vector<std::int32_t>{OidOf("P-101B")});
    EXPECT_EQ(view.Caption(), "Folder View: Pumps");
}

INSTANTIATE_TEST_SUITE_P(Hints, FolderViewReloadKeepsTheSelection,
                         ::testing::Values(update_kinds::kRefresh, update_kinds::kObjectChanged));

TEST_F(FolderViewTest, ChangedColumnsAreBuiltAgainOnHint4) {
    CVXFolderView& view = ShowFolder("Pumps");
    // Stores two columns titled Object and Number, over DisplayName and OID, with widths 120 and
    // 40.
    ASSERT_EQ(CColumnStore(ColumnList::Folder)
                  .SaveData({{"Object", "DisplayName", "120", ""}, {"Number", "OID", "40", ""}}),
              S_OK);
    view.OnUpdate(update_kinds::kColumnsChanged, UpdateHint{});
    // An untitled column is appended after the stored ones, with zero width as in the defaults.
    EXPECT_EQ(Headers(view), (QStringList{"Object", "Number", ""}));
    EXPECT_EQ(view.List().columnWidth(1), 40);
    EXPECT_EQ(view.List().columnWidth(2), 0);
    // The folder is read again with the new column request.
    int row = static_cast<int>(Column(view).indexOf("P-101A"));
    ASSERT_GE(row, 0);
    // The OID column shows the number of P-101A as text.
    EXPECT_EQ(view.List().CellText(row, 1), QString::number(OidOf("P-101A")));
    EXPECT_EQ(Sorted(Column(view)), MemberNames("Pumps"));
}

TEST_F(FolderViewTest, FilterBarCommandTogglesTheFlagAndTheBox) {
    CVXFolderView& view = ShowFolder("Pumps");
    CommandState state = view.Commands().Update(ids::kFilterBar);
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(state.checked);
    ASSERT_TRUE(view.Commands().Dispatch(ids::kFilterBar));
    // The command toggles the document's filter bar flag, and the checked state follows the flag.
    EXPECT_TRUE(Doc().filterBarOn);
    EXPECT_TRUE(view.Commands().Update(ids::kFilterBar).checked);
    EXPECT_FALSE(view.FilterBox().isHidden());
    ASSERT_TRUE(view.Commands().Dispatch(ids::kFilterBar));
    EXPECT_FALSE(Doc().filterBarOn);
    EXPECT_FALSE(view.Commands().Update(ids::kFilterBar).checked);
    EXPECT_TRUE(view.FilterBox().isHidden());
    // Turning the bar on and off leaves every member shown.
    EXPECT_EQ(Sorted(Column(view)), MemberNames("Pumps"));
}

TEST_F(FolderViewTest, Hint5LaysTheBoxOutAsTheFlagSays) {
    CVXFolderView& view = ShowFolder("Pumps");
    // The flag is set on the document directly; hint 5 makes the view lay its box out to match.
    Doc().filterBarOn = true;
    view.OnUpdate(update_kinds::kFilterBarChanged, UpdateHint{});
    EXPECT_FALSE(view.FilterBox().isHidden());
    Doc().filterBarOn = false;
    view.OnUpdate(update_kinds::kFilterBarChanged, UpdateHint{});
    EXPECT_TRUE(view.FilterBox().isHidden());
}

TEST_F(FolderViewTest, FilterBarCommandIsDisabledWithoutAWorkspace) {
    CVXFolderView& view = OpenFolderView();
    frame->session.OnFileCloseWorkspace();
    ASSERT_FALSE(frame->session.HasOpenWorkspace());
    EXPECT_FALSE(view.Commands().Update(ids::kFilterBar).enabled);
}

TEST_F(FolderViewTest, AStoredFilterHidesRowsOnlyWhileTheFilterBarIsOn) {
    // Stores Pumps of 101 with one rule on Name and the text 101, and a description for the status
    // text.
    StoreFilter(false, 0, {"Pumps of 101", "Only the pumps of 101", {{"Name", 1, "101"}}});
    CVXFolderView& view = ShowFolder("Pumps");
    ASSERT_TRUE(view.Commands().Dispatch(ids::kFilterBar));
    // The box holds No Filtering and the stored filter.
    ASSERT_EQ(view.FilterBox().count(), 2);
    ChooseFilter(view, "Pumps of 101");
    QStringList shown = Column(view);
    ASSERT_FALSE(shown.isEmpty());
    for (const QString& name : shown) {
        EXPECT_TRUE(name.contains("101")) << name.toStdString();
    }
    // Fewer rows than members, so the filter hid something.
    EXPECT_LT(shown.size(), MemberNames("Pumps").size());
    // Choosing a filter shows its description in the explorer frame's status text.
    EXPECT_EQ(explorer.statusTexts.back(), "Only the pumps of 101");
    for (const FolderRow& row : view.Rows()) {
        // RowPassesFilter gives the same answer as the rule for each row the view holds.
        EXPECT_EQ(view.RowPassesFilter(row), QString::fromStdString(row.name).contains("101"));
    }

    ASSERT_TRUE(view.Commands().Dispatch(ids::kFilterBar)); // off
    // With the bar off all members are shown again.
    EXPECT_EQ(Sorted(Column(view)), MemberNames("Pumps"));
    for (const FolderRow& row : view.Rows()) {
        EXPECT_TRUE(view.RowPassesFilter(row));
    }
}

TEST_F(FolderViewTest, AFilterChosenWhileTheBarIsOffHidesNothing) {
    StoreFilter(false, 0, {"Pumps of 101", "", {{"Name", 1, "101"}}});
    CVXFolderView& view = ShowFolder("Pumps");
    // Chosen while the bar is off, the filter leaves every member shown.
    ChooseFilter(view, "Pumps of 101");
    EXPECT_EQ(Sorted(Column(view)), MemberNames("Pumps"));
}

// What fills the list again while the user's sort stands: each refill keeps it.
enum class Refill { FilterBarOn, FilterChosen, Refresh };

class SortKeptTest : public FolderViewTest, public ::testing::WithParamInterface<Refill> {
protected:
    // Clicks a column's header as the user does.
    static void ClickHeader(CVXFolderView& view, int column) {
        QHeaderView* header = view.List().header();
        // Clicks five pixels into the column's section, in the header viewport's coordinates.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    }
    static std::vector<int> Numbers(const QStringList& texts) {
        std::vector<int> numbers;
        for (const QString& text : texts) {
            numbers.push_back(text.toInt());
        }
        return numbers;
    }
    static bool Descending(const std::vector<int>& numbers) {
        // Sorted when read backwards, so each number is at least the next one; equal neighbours
        // still count as descending.
        return std::is_sorted(numbers.rbegin(), numbers.rend());
    }
    // FilterBarOn only turns the bar on; FilterChosen also applies a stored filter every pump
    // passes; Refresh reloads the folder.
    void FillAgain(CVXFolderView& view, Refill refill) {
        switch (refill) {
        case Refill::FilterBarOn:
            ASSERT_TRUE(view.Commands().Dispatch(ids::kFilterBar));
            break;
        case Refill::FilterChosen:
            ASSERT_TRUE(view.Commands().Dispatch(ids::kFilterBar));
            ChooseFilter(view, "Pumps by their tag");
            break;
        case Refill::Refresh:
            view.OnUpdate(update_kinds::kRefresh, UpdateHint{-1, "Refresh", {}});
            break;
        }
    }
};

TEST_P(SortKeptTest, TheRowsStayInTheOrderTheHeaderShows) {
    // A rule every pump name passes, so choosing the filter refills the list without dropping
    // rows.
    StoreFilter(false, 0, {"Pumps by their tag", "", {{"Name", rule_types::kContains, "P-"}}});
    CVXFolderView& view = ShowFolder("Pumps");
    view.resize(900, 400);
    view.show();
    // Waits until the window is exposed so the header clicks land on laid-out sections.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const int oid = static_cast<int>(Headers(view).indexOf("OID"));
    // The first click sorts the OID column; the second turns it the other way.
    ClickHeader(view, oid);
    ClickHeader(view, oid); // descending: not the order of the names
    ASSERT_TRUE(Descending(Numbers(Column(view, oid))))
        << Column(view, oid).join(", ").toStdString();
    // The names must not already be in name order, or a refill that sorted by name would go
    // unnoticed.
    ASSERT_NE(Column(view), Sorted(Column(view))) << "the sort must differ from name order";
    // The row count before the refill, which none of the refills may change.
    const qsizetype rows = Column(view).size();

    FillAgain(view, GetParam());

    QHeaderView* header = view.List().header();
    // After the refill the header still shows the OID column sorted descending, and the rows
    // follow it.
    ASSERT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), oid);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Column(view).size(), rows);
    EXPECT_TRUE(Descending(Numbers(Column(view, oid))))
        << Column(view, oid).join(", ").toStdString();
}

// Names each instantiated test by its refill kind; Refresh is returned after the switch so every
// path returns a value.
std::string RefillName(const ::testing::TestParamInfo<Refill>& info) {
    switch (info.param) {
    case Refill::FilterBarOn:
        return "FilterBarOn";
    case Refill::FilterChosen:
        return "FilterChosen";
    case Refill::Refresh:
        break;
    }
    return "Refresh";
}

INSTANTIATE_TEST_SUITE_P(Refills, SortKeptTest,
                         ::testing::Values(Refill::FilterBarOn, Refill::FilterChosen,
                                           Refill::Refresh),
                         RefillName);

TEST_F(FolderViewTest, AFolderThatDoesNotExistShowsAnEmptyList) {
    CVXFolderView& view = ShowFolder("Pumps");
    // An OID no folder has.
    view.OnUpdate(update_kinds::kShowFolder, UpdateHint{987654, "", {}});
    EXPECT_EQ(view.List().RowCount(), 0);
    EXPECT_TRUE(view.Rows().empty());
    EXPECT_EQ(ErrorsShown(), 1u) << "the failed request is shown";
    // The failed request leaves the caption as it was.
    EXPECT_EQ(view.Caption(), "Folder View: Pumps");
}

class FolderViewReadsAReply : public FolderViewTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(FolderViewReadsAReply, OfTheWrongShapeAsAnEmptyList) {
    auto& view = ShowFolder("Pumps");
    ASSERT_GT(view.List().RowCount(), 0);
    // Passes the reply text straight to the view; each wrong shape must clear the rows the view
    // had.
    view.ShowReply(std::string(GetParam()));
    EXPECT_EQ(view.List().RowCount(), 0);
    EXPECT_TRUE(view.Rows().empty());
}

// Empty text, text that is no XML, a wrong root, the right root with the wrong child, and the
// right root with no children.
INSTANTIATE_TEST_SUITE_P(
    Replies, FolderViewReadsAReply,
    ::testing::Values("", "not xml", "<Other><Objects><Object OID=\"5\"/></Objects></Other>",
                      "<FolderContents><Other><Object OID=\"5\"/></Other></FolderContents>",
                      "<FolderContents/>"));

TEST_F(FolderViewTest, NoReplyAtAllShowsAnEmptyList) {
    auto& view = ShowFolder("Pumps");
    // No reply at all also clears the list.
    view.ShowReply(std::nullopt);
    EXPECT_EQ(view.List().RowCount(), 0);
}

TEST_F(FolderViewTest, Hint12ClearsTheListAndTheCaption) {
    CVXFolderView& view = ShowFolder("Pumps");
    view.OnUpdate(update_kinds::kWorkspaceClosed, UpdateHint{});
    EXPECT_EQ(view.List().RowCount(), 0);
    EXPECT_TRUE(view.Rows().empty());
    EXPECT_EQ(view.Caption(), "Folder View");
    // Closing the workspace also resets the shown folder to 0.
    EXPECT_EQ(view.ShownFolder(), 0);
}

TEST_F(FolderViewTest, Hint1WithAReplyIsForTheTreesOnly) {
    CVXFolderView& view = ShowFolder("Pumps");
    pugi::xml_document reply;
    // A reply of sub-folders, which the trees take; the folder view keeps its rows.
    reply.append_child("SubFolders");
    view.OnUpdate(update_kinds::kWorkspaceChanged, UpdateHint{-1, "", reply.document_element()});
    EXPECT_EQ(Sorted(Column(view)), MemberNames("Pumps"));
    // Without a reply the same hint clears the list.
    view.OnUpdate(update_kinds::kWorkspaceChanged, UpdateHint{});
    EXPECT_EQ(view.List().RowCount(), 0);
}

TEST_F(FolderViewTest, RemovingAnObjectTakesOnlyItsRowOutOfTheList) {
    CVXFolderView& view = ShowFolder("Area 300 Separation");
    CTreeListModel& rows = view.List().Model();
    // The tester checks each change of the model for consistency and stops the test at the first
    // broken one.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QStringList before = Column(view);
    const int removedRow = static_cast<int>(before.indexOf("V-301"));
    ASSERT_GE(removedRow, 0);
    // V-301 must not be the last row, so the rows below it are seen to move up.
    ASSERT_LT(removedRow, rows.RowCount() - 1) << "a row below it shows that rows move up";
    // A persistent index follows its row through the removal, so it must still show the same name
    // afterwards.
    const QPersistentModelIndex last(rows.index(rows.RowCount() - 1, 0));
    const QString lastName = last.data().toString();
    Select(view, {"V-301"});
    // Spies count removals and resets, telling a single row removal from a refill.
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);

    ASSERT_TRUE(view.Commands().Dispatch(ids::kRemove));

    QStringList expected = before;
    expected.removeAt(removedRow);
    EXPECT_EQ(Column(view), expected);
    ASSERT_EQ(removed.count(), 1);
    // Arguments 1 and 2 are the first and last removed rows, both the row V-301 had.
    EXPECT_EQ(removed[0][1].toInt(), removedRow);
    EXPECT_EQ(removed[0][2].toInt(), removedRow);
    EXPECT_EQ(reset.count(), 0) << "the list is not filled again";
    EXPECT_EQ(last.data().toString(), lastName);
    // No row stays selected after the removal.
    EXPECT_TRUE(view.List().SelectedRows().empty());
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

} // namespace

namespace {

// The parameter is true to double click the fixed first column's own view, false to double click
// column 1 of the main list.
class FolderViewOpeningTest : public test_support::ViewFixture,
                              public ::testing::WithParamInterface<bool> {};

// A double click on an object opens its attributes, whether it lands on the fixed first
// column or on another one.
TEST_P(FolderViewOpeningTest, ADoubleClickedObjectOpensItsAttributes) {
    CVXFolderView& view = ShowFolder("Area 100 Feed");
    view.resize(900, 600);
    view.show();
    // Lets the shown view lay itself out before rectangles are read.
    QApplication::processEvents();
    const int row = static_cast<int>(Column(view).indexOf("P-101A"));
    ASSERT_GE(row, 0);
    const bool onFixedColumn = GetParam();
    // The fixed column view exists exactly when the explorer frame has fixed column scrolling on;
    // the true case needs it.
    ASSERT_EQ(view.List().FixedColumnView() != nullptr, explorer.fixedColumnScrolling);
    QAbstractItemView* target = onFixedColumn
                                    ? static_cast<QAbstractItemView*>(view.List().FixedColumnView())
                                    : &view.List();
    ASSERT_NE(target, nullptr);
    const QPoint point =
        target->visualRect(view.List().Model().index(row, onFixedColumn ? 0 : 1)).center();
    // A single click comes first, as a real double click begins.
    QTest::mouseClick(target->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(target->viewport(), Qt::LeftButton, {}, point);
    // Exactly one view opened: the attributes view of P-101A.
    EXPECT_EQ(explorer.openedViews, (std::vector<std::pair<ViewKind, std::int32_t>>{
                                        {kAttributesViewKind, OidOf("P-101A")}}));
}

INSTANTIATE_TEST_SUITE_P(Columns, FolderViewOpeningTest, ::testing::Bool());

} // namespace
