/*
 * Tests the tree list itself: expand and collapse by button and by call, the flat row model
 * beneath it, arrow-key moves, opening editors, sorting, and the overlay that keeps the first
 * column fixed. The list shows its tree as flat rows. Expanding inserts a parent's visible
 * descendants right below it, and collapsing removes them while the items keep their children. Row
 * removals run under QAbstractItemModelTester and signal spies to hold the model to Qt's
 * row-change rules. Clicks and keys go through QTest to the viewport or the focus widget, so the
 * derived-list callbacks are recorded as in use.
 */
#include "tests/support/case_name.h"
#include "tree_list_fixture.h"

#include <QAbstractItemModelTester>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// A level-0 row "Pump" with a level-1 child "Impeller" that has three children.
struct NestedRows {
    CTreeItem* pump;
    CTreeItem* impeller;
};

// Before any expand, only the top-level rows Pump and Valve are visible. Expanding row 0 shows
// Impeller as row 1, and expanding that shows its three children as rows 2 to 4.
NestedRows AddNestedRows(CTreeList& list) {
    CTreeItem* pump = list.InsertItem("Pump", {"", "1"});
    CTreeItem* impeller = list.InsertChild(*pump, "Impeller");
    for (const char* name : {"Blade", "Hub", "Shaft"})
        list.InsertChild(*impeller, name);
    list.InsertItem("Valve");
    return {pump, impeller};
}

struct ClickCase {
    int xInCell;
    bool toggles;
};

class ExpandButtonClickTest : public TreeListTest,
                              public ::testing::WithParamInterface<ClickCase> {};

// Impeller is row 1 once Pump is expanded. The click makes it current and is reported either way,
// and only a hit on the level-1 button toggles it, giving 6 rows instead of 3.
TEST_P(ExpandButtonClickTest, OnlyTheButtonOfTheRowsLevelToggles) {
    NestedRows rows = AddNestedRows(*list);
    list->Expand(0);
    ASSERT_EQ(list->ItemAt(1), rows.impeller);

    ClickFirstColumn(1, GetParam().xInCell);

    EXPECT_EQ(list->CurrentRow(), 1);
    EXPECT_EQ(list->CurrentColumn(), 0);
    EXPECT_EQ(rows.impeller->IsExpanded(), GetParam().toggles);
    EXPECT_EQ(list->RowCount(), GetParam().toggles ? 6 : 3);
    ASSERT_FALSE(list->clicks.empty());
    EXPECT_EQ(list->clicks.back(), std::make_pair(1, 0));
}

// The button of a level-1 row lies strictly between x = 16 and x = 32.
INSTANTIATE_TEST_SUITE_P(Level1Row, ExpandButtonClickTest,
                         ::testing::Values(ClickCase{21, true}, ClickCase{36, false},
                                           ClickCase{16, false}, ClickCase{17, true},
                                           ClickCase{31, true}, ClickCase{32, false},
                                           ClickCase{5, false}));

TEST_F(TreeListTest, ClickOnAnExpandedRowsButtonCollapsesIt) {
    NestedRows rows = AddNestedRows(*list);
    // x = 5 hits the level-0 button; two clicks expand and then collapse, each reported once to
    // the derived list.
    ClickFirstColumn(0, 5);
    EXPECT_TRUE(rows.pump->IsExpanded());
    ClickFirstColumn(0, 5);
    EXPECT_FALSE(rows.pump->IsExpanded());
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->expanded.size(), 1u);
    EXPECT_EQ(list->collapsed.size(), 1u);
}

TEST_F(TreeListTest, ClickOnTheButtonInAnotherColumnOnlySelects) {
    NestedRows rows = AddNestedRows(*list);
    const QRect cell = list->visualRect(list->Model().index(0, 2));
    // The same small offset in column 2 selects that cell and toggles nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(5, 3));
    EXPECT_FALSE(rows.pump->IsExpanded());
    EXPECT_EQ(list->CurrentColumn(), 2);
}

TEST_F(TreeListTest, ListOfAFolderViewLetsClicksThroughWithoutToggling) {
    NestedRows rows = AddNestedRows(*list);
    // The button click still selects and is reported, but the list leaves the expanding to its
    // owner.
    list->ownerTakesClicks = true;
    ClickFirstColumn(0, 5);
    EXPECT_FALSE(rows.pump->IsExpanded());
    EXPECT_EQ(list->CurrentRow(), 0);
    EXPECT_EQ(list->clicks.size(), 1u);
}

TEST_F(TreeListTest, DoubleAndRightClicksGoToTheDerivedList) {
    list->InsertItem("Pump");
    list->InsertItem("Valve");
    const QRect cell = list->visualRect(list->Model().index(1, 2));
    // Each click goes to its own callback with the cell's row and column and makes that row
    // current.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, cell.center());
    ASSERT_EQ(list->doubleClicks.size(), 1u);
    EXPECT_EQ(list->doubleClicks[0], std::make_pair(1, 2));
    ASSERT_EQ(list->rightClicks.size(), 1u);
    EXPECT_EQ(list->rightClicks[0], std::make_pair(1, 2));
    EXPECT_EQ(list->CurrentRow(), 1);
}

TEST_F(TreeListTest, FirstColumnCellStartsAfterTheIndentation) {
    CTreeItem* pump = list->InsertItem("Pump");
    list->InsertChild(*pump, "Impeller");
    list->Expand(0);
    const QRect cell = list->visualRect(list->Model().index(1, 0));
    // For a level-1 row, CellRect of column 0 starts 16 + 34 = 50 pixels right of the view's rect;
    // other columns match the view's rect.
    EXPECT_EQ(list->CellRect(1, 0).left(), cell.left() + 16 + 34);
    EXPECT_EQ(list->CellRect(1, 2), list->visualRect(list->Model().index(1, 2)));
}

TEST_F(TreeListTest, ExpandInsertsTheChildrenRightBelowAndCollapseRemovesAllDescendants) {
    NestedRows rows = AddNestedRows(*list);
    list->Expand(0);
    list->Expand(1);
    EXPECT_EQ(FirstColumnTexts(),
              QStringList({"Pump", "Impeller", "Blade", "Hub", "Shaft", "Valve"}));
    EXPECT_EQ(list->ItemAt(2)->Level(), 2);
    EXPECT_EQ(list->ItemAt(2)->Parent(), rows.impeller);

    // Collapsing Pump also removes Impeller's children, but Impeller stays expanded, so expanding
    // Pump again brings back all six rows.
    list->Collapse(0);
    EXPECT_EQ(FirstColumnTexts(), QStringList({"Pump", "Valve"}));
    EXPECT_FALSE(rows.pump->IsExpanded());
    EXPECT_EQ(rows.impeller->Children().size(), 3u) << "collapsing keeps the children";

    // The child that stayed expanded shows its own children again.
    list->Expand(0);
    EXPECT_EQ(list->RowCount(), 6);
}

TEST_F(TreeListTest, ExpandAsksTheDerivedListOnlyWhenToldTo) {
    AddNestedRows(*list);
    // The second argument decides whether OnExpandItem is called; the Collapse in between makes
    // the next expand do real work.
    list->Expand(0, false);
    EXPECT_TRUE(list->expanded.empty());
    list->Collapse(0);
    list->Expand(0, true);
    ASSERT_EQ(list->expanded.size(), 1u);
    EXPECT_EQ(list->expanded[0]->Text(), "Pump");
}

TEST_F(TreeListTest, ExpandingAnExpandedRowAddsNothing) {
    AddNestedRows(*list);
    list->Expand(0);
    // The second Expand must not insert the children again, so there are 3 rows, not 4.
    list->Expand(0);
    EXPECT_EQ(list->RowCount(), 3);
}

TEST_F(TreeListTest, ChildAddedToAnExpandedRowAppearsAtTheEndOfItsRows) {
    NestedRows rows = AddNestedRows(*list);
    list->Expand(0);
    // The new child shows after the parent's last visible child and before the next top-level row.
    list->InsertChild(*rows.pump, "Seal");
    EXPECT_EQ(FirstColumnTexts(), QStringList({"Pump", "Impeller", "Seal", "Valve"}));
}

TEST_F(TreeListTest, DeleteChildrenRemovesTheirRowsAndDeleteAllEmptiesTheList) {
    NestedRows rows = AddNestedRows(*list);
    list->Expand(0);
    list->Expand(1);
    // Impeller itself stays as a row with no children; DeleteAllItems then clears both the rows
    // and the model's top-level items.
    list->DeleteChildren(*rows.impeller);
    EXPECT_EQ(FirstColumnTexts(), QStringList({"Pump", "Impeller", "Valve"}));
    EXPECT_TRUE(rows.impeller->Children().empty());
    list->DeleteAllItems();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_TRUE(list->Model().TopLevelItems().empty());
}

// firstRemoved and lastRemoved are the row range the single rowsRemoved signal must report.
struct RemoveCase {
    const char* name;
    bool impellerExpanded;
    int row;
    QStringList left;
    int firstRemoved; // -1: nothing is removed
    int lastRemoved;
};

class TreeListRemoveTest : public TreeListTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(TreeListRemoveTest, RemovesTheRowAndItsVisibleDescendantsOnly) {
    const RemoveCase& c = GetParam();
    // Fatal mode aborts the test at the first breach of the model rules.
    QAbstractItemModelTester tester(&list->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    AddNestedRows(*list);
    list->Expand(0);
    if (c.impellerExpanded)
        list->Expand(1);
    // A persistent index on Valve, the last row, shows whether Qt moves it up when rows above it
    // go, or invalidates it when Valve itself goes.
    const QPersistentModelIndex valve(list->Model().index(list->RowCount() - 1, 0));
    QSignalSpy removed(&list->Model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&list->Model(), &QAbstractItemModel::modelReset);

    // RemoveRow takes a flat row number. The item there and all its visible descendants go in one
    // removal, without a model reset.
    list->Model().RemoveRow(c.row);

    EXPECT_EQ(FirstColumnTexts(), c.left);
    EXPECT_EQ(reset.count(), 0);
    if (c.firstRemoved < 0) {
        EXPECT_EQ(removed.count(), 0);
        return;
    }
    ASSERT_EQ(removed.count(), 1);
    // rowsRemoved carries parent, first and last, so arguments 1 and 2 are the removed row range.
    EXPECT_EQ(removed[0][1].toInt(), c.firstRemoved);
    EXPECT_EQ(removed[0][2].toInt(), c.lastRemoved);
    if (c.left.contains("Valve")) {
        EXPECT_EQ(valve.data().toString(), "Valve") << "a view's index follows its row up";
    } else {
        EXPECT_FALSE(valve.isValid());
    }
}

// With Impeller expanded, removing row 1 takes rows 1 to 4, Impeller and its three children; with
// it collapsed, only row 1 goes. Rows 3 and -1 fall outside the three visible rows and remove
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, TreeListRemoveTest,
    ::testing::Values(
        RemoveCase{"Leaf", true, 3, {"Pump", "Impeller", "Blade", "Shaft", "Valve"}, 3, 3},
        RemoveCase{"ExpandedChild", true, 1, {"Pump", "Valve"}, 1, 4},
        RemoveCase{"CollapsedChild", false, 1, {"Pump", "Valve"}, 1, 1},
        RemoveCase{"TopLevelWithDescendants", true, 0, {"Valve"}, 0, 4},
        RemoveCase{"LastTopLevel", false, 2, {"Pump", "Impeller"}, 2, 2},
        RemoveCase{"PastTheEnd", false, 3, {"Pump", "Impeller", "Valve"}, -1, -1},
        RemoveCase{"BeforeTheStart", false, -1, {"Pump", "Impeller", "Valve"}, -1, -1}),
    test_support::CaseName());

// A removed row's item also leaves its parent. A later collapse and expand therefore does not
// bring Hub back, and removing row 0 leaves Valve as the only top-level item.
TEST_F(TreeListTest, RemovedItemsLeaveTheirParentsChildren) {
    NestedRows rows = AddNestedRows(*list);
    list->Expand(0);
    list->Expand(1);
    list->Model().RemoveRow(3); // "Hub"
    EXPECT_EQ(rows.impeller->Children().size(), 2u);
    list->Collapse(0);
    list->Expand(0);
    EXPECT_EQ(FirstColumnTexts(), QStringList({"Pump", "Impeller", "Blade", "Shaft", "Valve"}));
    list->Model().RemoveRow(0);
    ASSERT_EQ(list->Model().TopLevelItems().size(), 1u);
    EXPECT_EQ(list->Model().TopLevelItems()[0]->Text(), "Valve");
}

TEST_F(TreeListTest, InsertedItemCarriesItsFields) {
    // The two trailing arguments set Image and Data, and a column without a given string reads as
    // empty text.
    CTreeItem* item = list->InsertItem("Flow", {"m3/h", "<Attribute/>"}, 5, 4711);
    EXPECT_EQ(item->Level(), 0);
    EXPECT_EQ(item->Image(), 5);
    EXPECT_EQ(item->Data(), 4711u);
    EXPECT_EQ(item->Parent(), nullptr);
    EXPECT_FALSE(item->IsExpanded());
    EXPECT_EQ(item->ReservedFlag(), 0);
    EXPECT_EQ(list->Model().index(0, 1).data().toString(), "m3/h");
    EXPECT_EQ(list->Model().index(0, 2).data().toString(), "<Attribute/>");
    EXPECT_EQ(list->Model().index(0, 3).data().toString(), "");
}

struct KeyCase {
    const char* name;
    int startRow;
    int startColumn;
    int key;
    int expectedRow;
    int expectedColumn;
};

class TreeListKeyTest : public TreeListTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TreeListKeyTest, MovesTheCurrentCell) {
    // Three flat rows A, B and C; each case sets a start cell and checks where one arrow key
    // leaves the current cell.
    for (const char* name : {"A", "B", "C"})
        list->InsertItem(name);
    const KeyCase& step = GetParam();
    list->SetCurrentCell(step.startRow, step.startColumn);
    Press(step.key);
    EXPECT_EQ(list->CurrentRow(), step.expectedRow);
    EXPECT_EQ(list->CurrentColumn(), step.expectedColumn);
}

// Columns 0 to 3 are real; column 4 is the final zero-width one.
INSTANTIATE_TEST_SUITE_P(
    Keys, TreeListKeyTest,
    ::testing::Values(KeyCase{"RightMovesOn", 1, 2, Qt::Key_Right, 1, 3},
                      KeyCase{"RightStopsBeforeTheFinalColumn", 1, 3, Qt::Key_Right, 1, 3},
                      KeyCase{"RightWithoutCurrentRowStartsAtRowZero", -1, -1, Qt::Key_Right, 0, 0},
                      KeyCase{"LeftMovesBack", 1, 2, Qt::Key_Left, 1, 1},
                      KeyCase{"LeftStopsAtZero", 1, 0, Qt::Key_Left, 1, 0},
                      KeyCase{"UpMovesUp", 2, 1, Qt::Key_Up, 1, 1},
                      KeyCase{"UpStopsAtTheFirstRow", 0, 1, Qt::Key_Up, 0, 1},
                      KeyCase{"DownMovesDown", 0, 1, Qt::Key_Down, 1, 1},
                      KeyCase{"DownStopsAtTheLastRow", 2, 1, Qt::Key_Down, 2, 1}),
    test_support::CaseName());

struct EditKeyCase {
    int column;
    int key;
    bool opens;
};

class TreeListEditKeyTest : public TreeListTest,
                            public ::testing::WithParamInterface<EditKeyCase> {};

TEST_P(TreeListEditKeyTest, EnterAndF2OpenAnEditorFromTheThirdColumnOn) {
    // Enter, Return and F2 open an editor on columns 2 and 3, but none on columns 0 and 1.
    list->InsertItem("Flow", {"", "12"});
    list->SetCurrentCell(0, GetParam().column);
    Press(GetParam().key);
    EXPECT_EQ(!list->editor.isNull(), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Columns, TreeListEditKeyTest,
                         ::testing::Values(EditKeyCase{0, Qt::Key_Return, false},
                                           EditKeyCase{1, Qt::Key_F2, false},
                                           EditKeyCase{2, Qt::Key_Return, true},
                                           EditKeyCase{2, Qt::Key_Enter, true},
                                           EditKeyCase{3, Qt::Key_F2, true}));

TEST_F(TreeListTest, EditStartsFromTheStringOfTheColumnAndEndStoresItThere) {
    CTreeItem* item = list->InsertItem("Flow", {"first"});
    ASSERT_TRUE(list->BeginEdit(0, 2));
    auto* edit = qobject_cast<CGridEditCtrl*>(list->editor.data());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "first");
    EXPECT_EQ(edit->selectedText(), "first");

    // The first edit loses the focus to the new one, so it commits its unchanged "first" before
    // the column 3 editor opens. Return then commits "second" and gives the focus back to the
    // list.
    list->BeginEdit(0, 3); // moves the focus: the first edit commits unchanged
    ASSERT_EQ(list->updates.size(), 1u);
    edit = qobject_cast<CGridEditCtrl*>(list->editor.data());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "second");
    Press(Qt::Key_Return);

    // Column 3 stores at index 1, growing the array.
    EXPECT_EQ(item->Strings(), QStringList({"first", "second"}));
    ASSERT_EQ(list->updates.size(), 2u);
    EXPECT_EQ(list->updates[1].item, item);
    EXPECT_EQ(list->updates[1].text, "second");
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(TreeListTest, NoEditorFromTheDerivedListMeansNoEdit) {
    list->InsertItem("Flow");
    list->editorKind = RecordingTreeList::EditorKind::None;
    // BeginEdit reports false when CreateCellEditor returns no widget.
    EXPECT_FALSE(list->BeginEdit(0, 2));
}

TEST_F(TreeListTest, EditorWhoseRowWasDeletedWritesNothing) {
    list->InsertItem("Flow", {"", "12"});
    ASSERT_TRUE(list->BeginEdit(0, 2));
    // The items under the open editor are deleted before it loses focus, so no OnUpdateItem call
    // may refer to a deleted item.
    list->DeleteAllItems();
    QApplication::processEvents();
    list->setFocus();
    EXPECT_TRUE(list->updates.empty());
}

TEST_F(TreeListTest, HeaderClicksOnTheSameColumnSortAscendingThenDescending) {
    for (const char* name : {"b", "C", "a"})
        list->InsertItem(name);
    // The header's signal is emitted directly. "C" sorts after "b", so capitals do not come first;
    // a second click on the same column reverses the order.
    list->header()->sectionClicked(0);
    EXPECT_TRUE(list->SortAscending());
    EXPECT_EQ(FirstColumnTexts(), QStringList({"a", "b", "C"}));
    list->header()->sectionClicked(0);
    EXPECT_FALSE(list->SortAscending());
    EXPECT_EQ(FirstColumnTexts(), QStringList({"C", "b", "a"}));
}

TEST_F(TreeListTest, ClickOnTheFinalZeroWidthColumnDoesNotSort) {
    for (const char* name : {"b", "a"})
        list->InsertItem(name);
    // Column 4 is the zero-width final column, and its header click changes neither order nor
    // direction.
    list->header()->sectionClicked(4);
    EXPECT_EQ(FirstColumnTexts(), QStringList({"b", "a"}));
    EXPECT_FALSE(list->SortAscending());
}

struct SortCase {
    const char* name;
    QStringList cells;
    QStringList ascending;
};

class TreeListSortTest : public TreeListTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(TreeListSortTest, SortsByTheColumnsCellTexts) {
    // Each row's String(0) holds the case text, and SortItems(1) orders the rows by it.
    for (const QString& cell : GetParam().cells)
        list->InsertItem("row " + cell, {cell});
    list->SortItems(1);
    QStringList sorted;
    for (int row = 0; row < list->RowCount(); ++row)
        sorted << list->ItemAt(row)->String(0);
    EXPECT_EQ(sorted, GetParam().ascending);
}

// Digits compare as numbers, so "9" precedes "10". "7" and "07" compare equal and keep their
// insertion order, so the sort is stable.
INSTANTIATE_TEST_SUITE_P(
    Cells, TreeListSortTest,
    ::testing::Values(
        SortCase{"DigitsAsNumbers", {"10", "9", "100", "0"}, {"0", "9", "10", "100"}},
        // Empty reads as 0; a text with more than digits sorts after the numbers.
        SortCase{"NumbersBeforeTexts", {"12", "5 bar", "", "abc"}, {"", "12", "5 bar", "abc"}},
        SortCase{"TextByTheLocale", {"pump", "Valve", "filter"}, {"filter", "pump", "Valve"}},
        SortCase{"EqualCellsKeepTheirOrder", {"7", "07", "7"}, {"7", "07", "7"}}),
    test_support::CaseName());

TEST_F(TreeListTest, SortKeepsChildrenBelowTheirParentInBothDirections) {
    CTreeItem* b = list->InsertItem("B");
    list->InsertChild(*b, "z");
    list->InsertChild(*b, "a");
    CTreeItem* a = list->InsertItem("A");
    list->InsertChild(*a, "m");
    list->Expand(0);
    list->Expand(list->RowOf(a));

    // Siblings are sorted at each level, and each expanded parent keeps its rows right below it.
    // Sorting the same column a second time reverses the order, as a second header click does.
    list->SortItems(0);
    EXPECT_EQ(FirstColumnTexts(), QStringList({"A", "m", "B", "a", "z"}));
    list->SortItems(0);
    EXPECT_EQ(FirstColumnTexts(), QStringList({"B", "z", "a", "A", "m"}));

    list->Collapse(0);
    EXPECT_EQ(FirstColumnTexts(), QStringList({"B", "A", "m"}));
}

TEST_F(TreeListTest, SortSelectsThePreviouslySelectedItemAgain) {
    for (const char* name : {"c", "a", "b"})
        list->InsertItem(name);
    list->SelectRow(0);
    // "c" moves from row 0 to row 2; the selection follows it and stays a single row.
    list->SortItems(0);
    EXPECT_EQ(list->CurrentRow(), 2);
    EXPECT_EQ(list->ItemAt(list->CurrentRow())->Text(), "c");
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
}

TEST_F(TreeListTest, ModelStaysConsistentThroughEveryOperation) {
    // Runs each structural change under a fatal model tester, ending with no columns left.
    QAbstractItemModelTester tester(&list->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    NestedRows rows = AddNestedRows(*list);
    list->Expand(0);
    list->Expand(1);
    list->InsertChild(*rows.pump, "Seal");
    list->SortItems(0);
    list->SortItems(0);
    list->Collapse(list->RowOf(rows.impeller));
    list->DeleteChildren(*rows.pump);
    // Fifty rows built from TreeRowContent values, added by one InsertItems call.
    std::vector<TreeRowContent> bulk(50, TreeRowContent{"x", {"1"}, 0, 0});
    list->InsertItems(std::move(bulk));
    list->DeleteAllItems();
    list->DeleteAllColumns();
    EXPECT_EQ(list->Model().columnCount(), 0);
}

class FixedColumnTest : public TreeListTest {
protected:
    void SetUp() override {
        TreeListTest::SetUp();
        // Columns 1 to 3 at 400 pixels each reach far past the 600-pixel list, and 200 rows add
        // vertical range, so both scroll bars can move.
        for (int column = 1; column < 4; ++column)
            list->setColumnWidth(column, 400);
        for (int row = 0; row < 200; ++row)
            list->InsertItem(QString("row %1").arg(row), {"u", "v", "w"});
    }
};

TEST_F(FixedColumnTest, FirstColumnStaysWhileTheOthersScrollSideways) {
    list->SetFixedColumnScrolling(true);
    QTreeView* fixed = list->FixedColumnView();
    ASSERT_NE(fixed, nullptr);
    QApplication::processEvents();

    // Scrolled fully right, the list's own column 0 lies left of its viewport. The overlay sits at
    // the frame edge, exactly column 0 wide, showing column 0 with the other columns hidden.
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(list->horizontalScrollBar()->value(), 0);
    EXPECT_LT(list->visualRect(list->Model().index(0, 0)).left(), 0)
        << "the list's own first column has scrolled away";
    EXPECT_TRUE(fixed->isVisible());
    EXPECT_EQ(fixed->geometry().left(), list->frameWidth());
    EXPECT_EQ(fixed->width(), list->columnWidth(0));
    EXPECT_EQ(fixed->visualRect(list->Model().index(0, 0)).left(), 0);
    for (int column = 1; column < 5; ++column)
        EXPECT_TRUE(fixed->isColumnHidden(column));
}

TEST_F(FixedColumnTest, FixedColumnFollowsVerticalScrollingAndWidth) {
    list->SetFixedColumnScrolling(true);
    QTreeView* fixed = list->FixedColumnView();
    QApplication::processEvents();
    // The overlay's vertical scroll bar follows the list's, and its width follows column 0's
    // width.
    list->verticalScrollBar()->setValue(50);
    EXPECT_EQ(fixed->verticalScrollBar()->value(), 50);
    list->setColumnWidth(0, 220);
    EXPECT_EQ(fixed->width(), 220);
}

TEST_F(FixedColumnTest, ClickOnTheFixedColumnTogglesAndSelectsLikeTheList) {
    CTreeItem* parent = list->ItemAt(0);
    list->InsertChild(*parent, "child");
    list->SetFixedColumnScrolling(true);
    QTreeView* fixed = list->FixedColumnView();
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    QApplication::processEvents();

    const QRect cell = fixed->visualRect(list->Model().index(0, 0));
    // A click at the button offset in the overlay expands the row and makes it current, as the
    // same click on the list does.
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(5, 3));
    EXPECT_TRUE(parent->IsExpanded());
    EXPECT_EQ(list->CurrentRow(), 0);
    EXPECT_EQ(list->ItemAt(1)->Text(), "child");
}

// The first column is the overlay's: a right click there must still open the list's menu,
// for the row under the pointer.
TEST_F(FixedColumnTest, ARightClickOnTheFixedColumnAsksTheListForItsMenu) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->SetFixedColumnScrolling(true);
    QTreeView* fixed = list->FixedColumnView();
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    QSignalSpy requested(&*list, &QWidget::customContextMenuRequested);

    const QPoint point = fixed->visualRect(list->Model().index(3, 0)).topLeft() + QPoint(5, 3);
    // The event is sent straight to the overlay's viewport. The list must raise its own
    // customContextMenuRequested with a point that indexAt maps to row 3.
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, fixed->viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(fixed->viewport(), &event);
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(list->indexAt(requested.front().front().toPoint()).row(), 3);
}

TEST_F(FixedColumnTest, ADoubleClickOnTheFixedColumnOpensTheRowOfTheList) {
    list->SetFixedColumnScrolling(true);
    QTreeView* fixed = list->FixedColumnView();
    QApplication::processEvents();
    const QPoint point = fixed->visualRect(list->Model().index(3, 0)).topLeft() + QPoint(40, 3);
    // A double click 40 pixels into the overlay's cell reaches the list's OnDoubleClick as row 3,
    // column 0.
    QTest::mouseDClick(fixed->viewport(), Qt::LeftButton, {}, point);
    ASSERT_EQ(list->doubleClicks.size(), 1u);
    EXPECT_EQ(list->doubleClicks.front(), std::make_pair(3, 0));
}

TEST_F(FixedColumnTest, CurrentCellMovedUnderTheFixedColumnScrollsOutToItsRight) {
    list->SetFixedColumnScrolling(true);
    QApplication::processEvents();
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    list->SetCurrentCell(0, 2);
    Press(Qt::Key_Left);
    ASSERT_EQ(list->CurrentColumn(), 1);
    // Moving to column 1 must scroll it out so that its left edge is at least column 0's width
    // from the viewport's left, clear of the overlay.
    EXPECT_GE(list->visualRect(list->Model().index(0, 1)).left(), list->columnWidth(0));
}

TEST_F(FixedColumnTest, SwitchingOffRemovesTheOverlay) {
    list->SetFixedColumnScrolling(true);
    list->SetFixedColumnScrolling(false);
    EXPECT_FALSE(list->FixedColumnScrolling());
    EXPECT_EQ(list->FixedColumnView(), nullptr);
    // Switching the overlay off deletes it, so no QTreeView child remains.
    EXPECT_EQ(list->findChildren<QTreeView*>().size(), 0);
}

} // namespace
