/*
 * Tests the folder list control by what it shows. Rows are built with Row, loaded through
 * FillFromRows, and read back through Column, CellText and the model. Before each test the fixture
 * stores three folder columns in the settings, and PopulateColumns reads them into the shared
 * list, which then has four columns, the last a trailing one. A fatal QAbstractItemModelTester
 * watches the model through every fill, sort and removal. The tests cover ordering, filtering,
 * sorting by a clicked column, selection across refills, hit testing, double click and Enter,
 * removal, clearing, painting, and a fill from a demo server reply.
 */
#include "tests/support/dialog_driver.h"
#include "tests/views/list/folder_list_fixture.h"
#include "views/common/kind_icons.h"
#include "views/folder/list/folder_contents_reader.h"
#include "views/folder/list/folder_list_ctrl.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using list_tests::FolderListFixture;
using list_tests::ScopedQLocale;

// Each cell gets the row's kind "Object" as its second value and image -1; only the first cell
// then takes `image`. The name is the first text, or empty when there are no texts, so Row(3, {})
// gives a row with no cells at all.
FolderRow Row(std::int32_t oid, std::vector<QString> texts, int image = -1) {
    FolderRow row;
    row.oid = oid;
    row.name = texts.empty() ? "" : texts.front().toStdString();
    row.kind = "Object";
    // The texts are moved out of the by-value parameter, so the caller's vector is left as it was.
    for (QString& text : texts) {
        row.cells.push_back({std::move(text), QString::fromStdString(row.kind), -1});
    }
    if (!row.cells.empty()) {
        row.cells.front().image = image;
    }
    return row;
}

// Reads the texts in display order, so a comparison sees the list's own sorting rather than the
// input order.
std::vector<std::string> Column(const CVXFolderListCtrl& list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.RowCount(); ++row) {
        texts.push_back(list.CellText(row, column).toStdString());
    }
    return texts;
}

std::vector<std::int32_t> Oids(const std::vector<const FolderRow*>& rows) {
    std::vector<std::int32_t> oids;
    for (const FolderRow* row : rows) {
        oids.push_back(row->oid);
    }
    return oids;
}

class FolderListCtrlTest : public FolderListFixture {
protected:
    // The stored columns are name, the Size attribute and OID, and PopulateColumns runs after they
    // are written because it reads them; HeaderText(1) later expects "Size". The resize gives the
    // viewport room for the hit-test and paint tests.
    void SetUp() override {
        FolderListFixture::SetUp();
        StoreColumn(ColumnList::Folder, 0, {"Name", "DisplayName", "100", ""});
        StoreColumn(ColumnList::Folder, 1, {"Size", "Attribute", "60", AttribDataFor("Size")});
        StoreColumn(ColumnList::Folder, 2, {"OID", "OID", "50", ""});
        list.PopulateColumns();
        list.resize(400, 300);
    }

    // Declared before the tester, so the list is built first and destroyed after the tester that
    // holds its model.
    CVXFolderListCtrl list;
    QAbstractItemModelTester tester{&list.Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(FolderListCtrlTest, FillsInAscendingOrderOfTheFirstTextIgnoringCase) {
    const std::vector<FolderRow> rows{Row(1, {"pump b", "10", "1"}), Row(2, {"Pump A", "9", "2"}),
                                      Row(3, {"drum", "100", "3"}), Row(4, {"pump c", "7", "4"})};
    // The C, US and German locales must all give the same case-ignoring order for these texts.
    for (const char* name : {"C", "en_US", "de_DE"}) {
        SCOPED_TRACE(name);
        ScopedQLocale locale(name);
        CVXFolderListCtrl filled;
        filled.PopulateColumns();
        filled.FillFromRows(rows);
        EXPECT_EQ(Column(filled, 0),
                  (std::vector<std::string>{"drum", "Pump A", "pump b", "pump c"}));
        EXPECT_EQ(Column(filled, 2), (std::vector<std::string>{"3", "2", "1", "4"}));
        // RowAtIndex hands back the address of the caller's own row: display row 1 is rows[1],
        // "Pump A".
        EXPECT_EQ(filled.RowAtIndex(1), &rows[1]);
    }
}

TEST_F(FolderListCtrlTest, ShowsOnlyTheRowsThePredicatePasses) {
    const std::vector<FolderRow> rows{Row(1, {"a"}), Row(2, {"b"}), Row(3, {"c"})};
    list.FillFromRows(rows, [](const FolderRow& row) { return row.oid != 2; });
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"a", "c"}));
    // A null predicate lets every row through.
    list.FillFromRows(rows, nullptr);
    EXPECT_EQ(list.RowCount(), 3);
}

TEST_F(FolderListCtrlTest, CellsFillTheirColumnsAndExtraValuesStayHidden) {
    const std::vector<FolderRow> rows{Row(1, {"P-1", "4", "1", "extra", "more"}, 2),
                                      Row(2, {"P-2"}), Row(3, {})};
    list.FillFromRows(rows);
    ASSERT_EQ(list.Model().columnCount(), 4);
    // The row of oid 3 has no cells, so its empty first text sorts first and P-1 comes second.
    const int p1 = list.RowOf(list.ItemAt(1)); // "P-1" follows the empty first text
    ASSERT_EQ(list.CellText(p1, 0), "P-1");
    EXPECT_EQ(list.CellText(p1, 1), "4");
    EXPECT_EQ(list.CellText(p1, 3), "extra"); // in the zero-width trailing column
    EXPECT_EQ(list.ItemAt(p1)->Image(), 2);
    // The row keeps all five cells even though only four columns exist.
    EXPECT_EQ(list.RowOfItem(*list.ItemAt(p1))->cells.size(), 5u);
    // Display row 2 is P-2, which has a single cell, so its Size column is empty.
    EXPECT_EQ(list.CellText(2, 1), "");
    // Display row 0 is the row without cells, and it shows no image.
    EXPECT_EQ(list.ItemAt(0)->Image(), -1);
    // RowCellText reads the FolderRow directly, past the list's columns; an index past the last
    // cell gives an empty text.
    EXPECT_EQ(CVXFolderListCtrl::RowCellText(rows[0], 4), "more");
    EXPECT_EQ(CVXFolderListCtrl::RowCellText(rows[0], 5), "");
    // The trailing column and any index beyond it have no header text.
    EXPECT_EQ(list.HeaderText(1), "Size");
    EXPECT_EQ(list.HeaderText(3), "");
    EXPECT_EQ(list.HeaderText(4), "");
}

struct SortCase {
    const char* name;
    std::vector<QString> texts;
};

class FolderListSortTest : public FolderListCtrlTest,
                           public ::testing::WithParamInterface<const char*> {};

// Numbers must sort by value in each locale, while the order of texts is allowed to follow the
// locale.
TEST_P(FolderListSortTest, SortsNumbersAsNumbersAndTextsByTheLocale) {
    ScopedQLocale locale(GetParam());
    CVXFolderListCtrl sorted;
    sorted.PopulateColumns();
    QAbstractItemModelTester check(&sorted.Model(),
                                   QAbstractItemModelTester::FailureReportingMode::Fatal);
    const std::vector<FolderRow> rows{Row(1, {"a", "10"}), Row(2, {"b", "9"}), Row(3, {"c", "100"}),
                                      Row(4, {"d", ""})};
    sorted.FillFromRows(rows);
    // The first sort on a column is ascending. The empty text counts as 0, so it comes before 9,
    // 10 and 100, and a text comparison would have put "10" before "9".
    sorted.SortItems(1);
    EXPECT_EQ(Column(sorted, 1), (std::vector<std::string>{"", "9", "10", "100"}));
    // A second sort on the same column reverses the order.
    sorted.SortItems(1);
    EXPECT_EQ(Column(sorted, 1), (std::vector<std::string>{"100", "10", "9", ""}));

    const std::vector<FolderRow> texts{Row(1, {"x", "b10"}), Row(2, {"y", "B9"}),
                                       Row(3, {"z", "a"})};
    sorted.FillFromRows(texts);
    sorted.SortItems(1); // the third click: ascending again
    // The expected order of "b10" and "B9" is taken from a case-sensitive collator for the current
    // locale instead of being written into the test.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::vector<std::string> expected{"a", "b10", "B9"};
    if (collator.compare("b10", "B9") > 0) {
        std::swap(expected[1], expected[2]);
    }
    EXPECT_EQ(Column(sorted, 1), expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, FolderListSortTest, ::testing::Values("en_US", "de_DE", "sv_SE"));

TEST_F(FolderListCtrlTest, RowsOfEqualTextsKeepTheirOrderInBothDirections) {
    // Passing the same QString object twice, and a QString next to a literal, checks that equality
    // goes by content.
    const QString shared = "7";
    const std::vector<FolderRow> rows{
        Row(1, {"a", "x"}), Row(2, {"b", shared}),       Row(3, {"c", "x"}),  Row(4, {"d", shared}),
        Row(5, {"e", "7"}), Row(6, {"f", QString("x")}), Row(7, {"g", "007"})};
    list.FillFromRows(rows);
    list.SortItems(1);
    // Ascending: the numeric texts come first, and "007" ties with "7", so b, d, e and g keep
    // their input order. The "x" rows a, c and f follow.
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"b", "d", "e", "g", "a", "c", "f"}));
    list.SortItems(1);
    // Descending: the texts now come before the numbers, and rows that tie still keep their input
    // order instead of reversing.
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"a", "c", "f", "b", "d", "e", "g"}));
}

TEST_F(FolderListCtrlTest, UsesTheReadersRanksAndOrdersRowsWithoutThem) {
    std::vector<FolderRow> ranked{Row(1, {"b"}), Row(2, {"c"}), Row(3, {"a"})};
    // RankByFirstText numbers the rows by first text, so "a" gets rank 0 and "b" rank 1.
    RankByFirstText(ranked);
    EXPECT_EQ(ranked[0].firstTextRank, 1u);
    EXPECT_EQ(ranked[2].firstTextRank, 0u);
    list.FillFromRows(ranked);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"a", "b", "c"}));

    // Rows of two replies: their ranks clash, so the list orders them itself.
    std::vector<FolderRow> other{Row(4, {"z"}), Row(5, {"d"})};
    RankByFirstText(other);
    // z shares rank 1 with b, and d shares rank 0 with the row that held a, while the added "0"
    // row has no rank from the reader.
    std::vector<FolderRow> mixed{ranked[0], ranked[1], other[0], other[1], Row(6, {"0"})};
    list.FillFromRows(mixed);
    // The list sorts by text itself, so "0" comes before the letters.
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"0", "b", "c", "d", "z"}));
    list.FillFromRows(mixed, [](const FolderRow& row) { return row.oid != 2; });
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"0", "b", "d", "z"}));
}

TEST_F(FolderListCtrlTest, ComparesOnlyByTheClickedColumnsText) {
    const std::vector<FolderRow> rows{Row(1, {"a", "10"}), Row(2, {"b", "9"}), Row(3, {"c", ""}),
                                      Row(4, {"d", "x"})};
    list.FillFromRows(rows);
    // The comparison uses column 1 only: a and b would compare the other way by name.
    auto compare = [this](int first, int second) {
        return list.OnCompareItems(*list.ItemAt(first), *list.ItemAt(second), 1);
    };
    EXPECT_EQ(compare(0, 1), 1); // 10 after 9
    EXPECT_EQ(compare(1, 0), -1);
    EXPECT_EQ(compare(2, 1), -1); // the empty text is the number 0
    EXPECT_EQ(compare(1, 3), -1); // numbers before other texts, whichever comes first
    EXPECT_EQ(compare(3, 1), 1);
    EXPECT_EQ(compare(0, 0), 0);
}

TEST_F(FolderListCtrlTest, TheTrailingColumnDoesNotSort) {
    const std::vector<FolderRow> rows{Row(1, {"b"}), Row(2, {"a"})};
    list.FillFromRows(rows);
    // Column 3 is the trailing column, so the fill order a, b stays.
    list.SortItems(3);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FolderListCtrlTest, SelectsTheRememberedRowWhenItReappears) {
    const std::vector<FolderRow> rows{Row(10, {"a"}), Row(20, {"b"}), Row(30, {"c"})};
    // An oid no shown row has stays remembered, and nothing is selected.
    list.RememberOid(99);
    list.FillFromRows(rows);
    EXPECT_EQ(list.RememberedOid(), 99);
    EXPECT_TRUE(list.SelectedRows().empty());

    list.RememberOid(20);
    list.FillFromRows(rows, [](const FolderRow& row) { return row.oid != 20; });
    EXPECT_EQ(list.RememberedOid(), 20); // still waiting: the row was filtered out
    // Once the remembered row is shown, it is selected and marked, and the remembered oid is reset
    // to -1.
    list.FillFromRows(rows);
    EXPECT_EQ(list.RememberedOid(), -1);
    EXPECT_EQ(Oids(list.SelectedRows()), (std::vector<std::int32_t>{20}));
    ASSERT_NE(list.MarkedRow(), nullptr);
    EXPECT_EQ(list.MarkedRow()->oid, 20);
}

TEST_F(FolderListCtrlTest, SelectedRowsComeInListOrder) {
    const std::vector<FolderRow> rows{Row(1, {"c"}), Row(2, {"a"}), Row(3, {"b"})};
    list.FillFromRows(rows);
    auto* selection = list.selectionModel();
    // Display order is a (oid 2), b (oid 3), c (oid 1). Selecting c first and then a still reports
    // 2 before 1, so SelectedRows goes by display order, not by the order of selection.
    for (int row : {2, 0}) {
        selection->select(list.Model().index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    EXPECT_EQ(Oids(list.SelectedRows()), (std::vector<std::int32_t>{2, 1}));
}

TEST_F(FolderListCtrlTest, FindsTheRowUnderAPoint) {
    const std::vector<FolderRow> rows{Row(1, {"a"}), Row(2, {"b"})};
    list.FillFromRows(rows);
    list.show();
    const QRect second = list.visualRect(list.Model().index(1, 1));
    ASSERT_NE(list.RowAt(second.center()), nullptr);
    EXPECT_EQ(list.RowAt(second.center())->oid, 2);
    // A point near the bottom of the 300-pixel viewport lies below both rows, so no row is found.
    EXPECT_EQ(list.RowAt(QPoint(5, list.viewport()->height() - 2)), nullptr);
}

TEST_F(FolderListCtrlTest, ADoubleClickMarksTheRowAndTellsTheView) {
    const std::vector<FolderRow> rows{Row(1, {"a"}), Row(2, {"b"})};
    list.FillFromRows(rows);
    list.show();
    QSignalSpy doubleClicks(&list, &CVXFolderListCtrl::RowDoubleClicked);
    test_support::DoubleClickRow(&list, list.Model().index(1, 0));
    ASSERT_EQ(doubleClicks.count(), 1);
    // The signal carries the display row, and the row's own oid 2 becomes the marked row.
    EXPECT_EQ(doubleClicks.front().front().toInt(), 1);
    ASSERT_NE(list.MarkedRow(), nullptr);
    EXPECT_EQ(list.MarkedRow()->oid, 2);
}

TEST_F(FolderListCtrlTest, EnterOpensTheCurrentRowAsADoubleClickDoes) {
    const std::vector<FolderRow> rows{Row(1, {"a"}), Row(2, {"b"})};
    list.FillFromRows(rows);
    list.show();
    QSignalSpy opened(&list, &CVXFolderListCtrl::RowDoubleClicked);
    QTest::keyClick(&list, Qt::Key_Return); // no current row yet: nothing opens
    EXPECT_EQ(opened.count(), 0);
    list.SetCurrentCell(1, 0);
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.front().front().toInt(), 1);
}

TEST_F(FolderListCtrlTest, RemovingARowKeepsTheOthersOrderAndSelection) {
    const std::vector<FolderRow> rows{Row(1, {"a", "3"}), Row(2, {"b", "1"}), Row(3, {"c", "2"}),
                                      Row(4, {"d", "0"})};
    list.FillFromRows(rows);
    // Ascending by column 1 gives d, b, c, a. Display rows 1 and 3 are b (oid 2) and a (oid 1).
    list.SortItems(1);
    list.selectionModel()->select(list.Model().index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.selectionModel()->select(list.Model().index(3, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(Oids(list.SelectedRows()), (std::vector<std::int32_t>{2, 1}));

    // rows[2] is c. Removing it must leave d, b, a in place, with b and a still selected.
    list.RemoveRow(rows[2]);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"d", "b", "a"}));
    EXPECT_EQ(Oids(list.SelectedRows()), (std::vector<std::int32_t>{2, 1}));
    list.RemoveRow(rows[2]); // not shown any more: nothing changes
    EXPECT_EQ(list.RowCount(), 3);
}

TEST_F(FolderListCtrlTest, AClearedListHasNoRows) {
    const std::vector<FolderRow> rows{Row(1, {"a"})};
    list.FillFromRows(rows);
    list.Clear();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_TRUE(list.SelectedRows().empty());
    EXPECT_EQ(list.MarkedRow(), nullptr);
    EXPECT_FALSE(list.IsLabelEditOpen());
    EXPECT_FALSE(list.PassDeleteToLabelEdit());
}

TEST_F(FolderListCtrlTest, PaintsSelectedRowsByFocus) {
    const std::vector<FolderRow> rows{Row(1, {"a"})};
    list.FillFromRows(rows);
    const QPalette& colours = list.palette();
    list.clearFocus();
    // With the focus gone, a cell painted as selected takes the palette's Button colour, and an
    // unselected one takes Base.
    EXPECT_EQ(list.CellColoursOf(0, 0, true).background, colours.color(QPalette::Button));
    EXPECT_EQ(list.CellColoursOf(0, 0, false).background, colours.color(QPalette::Base));
    // The kind icons are set before showing, so the grab also paints the first cell's image.
    list.SetImageList(kind_icons::All());
    list.show();
    EXPECT_FALSE(list.grab().isNull()); // paints the image and the texts without fault
}

// Whether the two pictures differ anywhere in the rectangle.
bool Differ(const QImage& first, const QImage& second, const QRect& rect) {
    // QRect's right and bottom are its last pixels inside, so both loops run inclusively.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (first.pixelColor(x, y) != second.pixelColor(x, y)) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(FolderListCtrlTest, PaintsEveryColumnsTextFromTheRows) {
    const std::vector<FolderRow> blank{Row(1, {"", "", ""}), Row(2, {"", "", ""})};
    const std::vector<FolderRow> rows{Row(1, {"", "WWWWWW", ""}), Row(2, {"", "", "MMMMMM"})};
    list.show();
    // Waits until the window is exposed, so the grabs show painted pixels.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.FillFromRows(blank);
    // The blank fill is the baseline: afterwards only cells that gained text may change.
    const QImage before = list.viewport()->grab().toImage();
    list.FillFromRows(rows);
    const QImage after = list.viewport()->grab().toImage();
    EXPECT_EQ(list.Model().data(list.Model().index(0, 1)).toString(), "WWWWWW");
    EXPECT_EQ(list.Model().data(list.Model().index(1, 2)).toString(), "MMMMMM");
    auto cell = [this](int row, int column) {
        return list.visualRect(list.Model().index(row, column));
    };
    EXPECT_TRUE(Differ(before, after, cell(0, 1)));
    EXPECT_TRUE(Differ(before, after, cell(1, 2)));
    // The cells that stayed empty must paint exactly as before, so each text lands in its own
    // column.
    EXPECT_FALSE(Differ(before, after, cell(0, 2)));
    EXPECT_FALSE(Differ(before, after, cell(1, 1)));
}

TEST_F(FolderListCtrlTest, FillsAFolderOfTheDemo) {
    OpenDemo();
    std::optional<std::string> reply;
    // The request is built from the list's columns, and the demo document answers with the rows'
    // cells for the Pumps folder.
    const std::string request = list.ColumnRequest();
    ASSERT_EQ(frame->document.GetFolderContents(OidOf("Pumps"), &request, nullptr, reply), S_OK);
    const FolderContents contents = CFolderContentsReader(frame->session).Read(*reply);
    ASSERT_FALSE(contents.rows.empty());
    list.FillFromRows(contents.rows);
    ASSERT_EQ(list.RowCount(), static_cast<int>(contents.rows.size()));
    for (int row = 0; row < list.RowCount(); ++row) {
        const FolderRow* shown = list.RowAtIndex(row);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(list.CellText(row, 0).toStdString(), shown->name);
        // Column 2 is the OID column, so it must show the number of the row's oid, and column 0
        // its name.
        EXPECT_EQ(list.CellText(row, 2), QString::number(shown->oid));
    }
}

} // namespace
