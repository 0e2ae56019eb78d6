/*
 * Tests CDBTable, a grid of optional text cells with a search cursor. SetCriterion starts a list
 * of column-equals-text criteria, AddCriterion extends it, and both restart the search at the
 * first row. FindNext moves the cursor to the next row where every criterion holds and returns
 * that row's cell in the asked column. A failed search returns nothing and leaves the cursor,
 * which Walk uses to stop.
 */
#include "controls/db_table.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cell = std::optional<std::string>;

// Attribute rows as the attribute list pours them in: name, case, value.
CDBTable MakeAttributeTable() {
    // Row 4 repeats row 0's name and case but lacks a value, and row 3 has no case, so searches
    // can hit absent cells.
    const std::vector<std::vector<Cell>> rows = {
        {"DesignPressure", "Design", "1200"},       {"DesignTemperature", "Design", "180"},
        {"DesignPressure", "Operating", "950"},     {"Material", std::nullopt, "SS316"},
        {"DesignPressure", "Design", std::nullopt},
    };
    CDBTable table(0, 3);
    for (const auto& cells : rows) {
        // AddRow returns the new row count, so one less is the new row's index.
        const int row = table.AddRow() - 1;
        for (int column = 0; column < 3; ++column) {
            table.SetCell(row, column, cells[column]);
        }
    }
    return table;
}

// The rows FindNext walks through from the cursor, with the cells it returns from `column`.
std::vector<std::pair<int, Cell>> Walk(CDBTable& table, int column) {
    std::vector<std::pair<int, Cell>> found;
    for (;;) {
        const int before = table.CurrentRow();
        Cell cell = table.FindNext(column);
        // A match whose result cell is absent still moves the cursor, so it is recorded; only no
        // move and no cell ends the walk.
        if (table.CurrentRow() == before && !cell) {
            return found;
        }
        found.emplace_back(table.CurrentRow(), cell);
    }
}

class DBTableTest : public ::testing::Test {
protected:
    CDBTable table = MakeAttributeTable();
};

TEST(DBTableShapeTest, EmptyTableGrowsOneRowOfAbsentCellsPerAddRow) {
    CDBTable table(0, 2);
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.ColumnCount(), 2);
    EXPECT_EQ(table.AddRow(), 1);
    EXPECT_EQ(table.AddRow(), 2);
    EXPECT_EQ(table.RowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            EXPECT_FALSE(table.GetCell(row, column).has_value()) << row << "," << column;
        }
    }
}

TEST(DBTableShapeTest, CreatedRowsStartAbsentAndAddRowKeepsTheirCells) {
    CDBTable table(2, 2);
    EXPECT_FALSE(table.GetCell(1, 1).has_value());
    table.SetCell(1, 1, "kept");
    table.SetCell(0, 0, "");
    EXPECT_EQ(table.AddRow(), 3);
    EXPECT_EQ(table.GetCell(1, 1), "kept");
    // The streamed text explains the check: "" is a present value, unlike nullopt.
    EXPECT_EQ(table.GetCell(0, 0), "") << "an empty text is present, not absent";
    EXPECT_FALSE(table.GetCell(2, 1).has_value());
}

TEST(DBTableShapeTest, TableWithoutColumnsStillCountsRows) {
    CDBTable table(0, 0);
    EXPECT_EQ(table.AddRow(), 1);
    EXPECT_EQ(table.RowCount(), 1);
    // With zero columns every column index is out of range.
    EXPECT_THROW(table.FindNext(0), std::out_of_range);
}

TEST(DBTableShapeTest, SetCellOverwritesAndNoneMakesTheCellAbsentAgain) {
    CDBTable table(1, 1);
    table.SetCell(0, 0, "first");
    table.SetCell(0, 0, "second");
    EXPECT_EQ(table.GetCell(0, 0), "second");
    table.SetCell(0, 0, std::nullopt);
    EXPECT_FALSE(table.GetCell(0, 0).has_value());
}

TEST(DBTableShapeTest, OutOfRangeUseThrows) {
    CDBTable table(2, 2);
    EXPECT_THROW(table.GetCell(2, 0), std::out_of_range);
    EXPECT_THROW(table.GetCell(0, 2), std::out_of_range);
    EXPECT_THROW(table.GetCell(-1, 0), std::out_of_range);
    EXPECT_THROW(table.SetCell(0, -1, "x"), std::out_of_range);
    EXPECT_THROW(table.SetCriterion(2, "x"), std::out_of_range);
    EXPECT_THROW(table.FindNext(2), std::out_of_range);
    EXPECT_THROW(CDBTable(-1, 1), std::out_of_range);
}

TEST(DBTableShapeTest, AtMostFiftyCriteria) {
    CDBTable table(1, 1);
    table.SetCell(0, 0, "v");
    table.SetCriterion(0, "v");
    // SetCriterion counts as the first of the kMaxCriteria, so these calls fill the list exactly.
    for (std::size_t i = 1; i < CDBTable::kMaxCriteria; ++i) {
        table.AddCriterion(0, "v");
    }
    // The refused criterion leaves the full list in force.
    EXPECT_THROW(table.AddCriterion(0, "v"), std::length_error);
    EXPECT_EQ(table.FindNext(0), "v") << "the fifty criteria still apply";
    table.SetCriterion(0, "v");
    EXPECT_NO_THROW(table.AddCriterion(0, "v")) << "SetCriterion starts a fresh list";
}

TEST_F(DBTableTest, FindNextReturnsEachMatchingRowInOrderThenAbsent) {
    table.SetCriterion(0, "DesignTemperature");
    EXPECT_EQ(table.FindNext(2), "180");
    EXPECT_EQ(table.CurrentRow(), 1);
    EXPECT_FALSE(table.FindNext(2).has_value());
    // The search stays at row 1, the last match, and stays there on repeated failure.
    EXPECT_EQ(table.CurrentRow(), 1) << "a failed search leaves the cursor";

    CDBTable pair(0, 1);
    for (const char* name : {"A", "B", "A"}) {
        pair.SetCell(pair.AddRow() - 1, 0, name);
    }
    pair.SetCriterion(0, "A");
    EXPECT_EQ(pair.FindNext(0), "A");
    EXPECT_EQ(pair.CurrentRow(), 0);
    EXPECT_EQ(pair.FindNext(0), "A");
    EXPECT_EQ(pair.CurrentRow(), 2);
    EXPECT_FALSE(pair.FindNext(0).has_value());
    EXPECT_EQ(pair.CurrentRow(), 2);
}

struct SearchCase {
    const char* name;
    std::vector<std::pair<int, std::string>> criteria;
    int resultColumn;
    std::vector<std::pair<int, Cell>> found;
};

TEST_F(DBTableTest, CriteriaMatchWholeTextsExactly) {
    // Matching is whole-text and case-sensitive; all criteria must hold; an absent cell matches no
    // criterion, not even "". A row whose result cell is absent is still found, as row 4 shows.
    const std::vector<SearchCase> cases = {
        {"one criterion",
         {{0, "DesignPressure"}},
         1,
         {{0, "Design"}, {2, "Operating"}, {4, "Design"}}},
        {"all criteria must hold",
         {{0, "DesignPressure"}, {1, "Design"}},
         2,
         {{0, "1200"}, {4, std::nullopt}}},
        {"case-sensitive", {{0, "designpressure"}}, 2, {}},
        {"whole text only", {{0, "Design"}}, 2, {}},
        {"absent cell matches nothing", {{1, ""}}, 0, {}},
        {"absent cell does not match another criterion", {{2, "SS316"}, {1, "Design"}}, 0, {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetCriterion replaces the previous case's list and restarts the walk at the first row.
        table.SetCriterion(c.criteria[0].first, c.criteria[0].second);
        for (std::size_t i = 1; i < c.criteria.size(); ++i) {
            table.AddCriterion(c.criteria[i].first, c.criteria[i].second);
        }
        EXPECT_EQ(Walk(table, c.resultColumn), c.found);
    }
}

TEST(DBTableSearchTest, WithoutCriteriaEveryRowMatches) {
    CDBTable table = MakeAttributeTable();
    const std::vector<std::pair<int, Cell>> expected = {
        {0, "1200"}, {1, "180"}, {2, "950"}, {3, "SS316"}, {4, std::nullopt}};
    // With no criterion set, every row is returned, absent cells included.
    EXPECT_EQ(Walk(table, 2), expected);
}

TEST_F(DBTableTest, ChangingTheCriteriaRestartsAtTheFirstRow) {
    table.SetCriterion(0, "DesignPressure");
    EXPECT_EQ(table.FindNext(1), "Design");
    EXPECT_EQ(table.FindNext(1), "Operating");
    // Setting the same criterion again still resets the cursor to before row 0.
    table.SetCriterion(0, "DesignPressure");
    EXPECT_EQ(table.FindNext(2), "1200");
    EXPECT_EQ(table.CurrentRow(), 0);
    EXPECT_EQ(table.FindNext(1), "Operating");
    table.AddCriterion(1, "Design");
    EXPECT_EQ(table.FindNext(2), "1200") << "AddCriterion restarts too";
}

// SetCursor(n) makes the next search start at row n + 1, and -1 starts it at row 0; from the last
// match it finds nothing and the cursor stays.
TEST_F(DBTableTest, SetCursorStartsTheNextSearchAfterTheRow) {
    table.SetCriterion(0, "DesignPressure");
    table.SetCursor(0);
    EXPECT_EQ(table.CurrentRow(), 0);
    EXPECT_EQ(table.FindNext(1), "Operating");
    EXPECT_EQ(table.CurrentRow(), 2);
    table.SetCursor(2);
    EXPECT_EQ(table.FindNext(1), "Design");
    EXPECT_EQ(table.CurrentRow(), 4);
    table.SetCursor(-1);
    EXPECT_EQ(table.FindNext(1), "Design");
    EXPECT_EQ(table.CurrentRow(), 0);
    table.SetCursor(4);
    EXPECT_FALSE(table.FindNext(1).has_value());
    EXPECT_EQ(table.CurrentRow(), 4);
}

TEST_F(DBTableTest, RowsAddedAfterTheCursorAreFound) {
    table.SetCriterion(0, "Material");
    EXPECT_EQ(table.FindNext(2), "SS316");
    EXPECT_FALSE(table.FindNext(2).has_value());
    // The row is appended after an exhausted search, and the next FindNext reaches it.
    const int row = table.AddRow() - 1;
    table.SetCell(row, 0, "Material");
    table.SetCell(row, 2, "CS");
    EXPECT_EQ(table.FindNext(2), "CS");
    EXPECT_EQ(table.CurrentRow(), row);
}

} // namespace
