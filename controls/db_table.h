#pragma once

#include <optional>
#include <string>
#include <vector>

// A small in-memory table of texts with a search cursor: FindNext returns, row after
// row, the rows whose cells equal every criterion. Cells start absent; an absent cell
// matches no criterion. Rows and columns out of range, a negative count and a 51st
// criterion are programming errors and throw (std::out_of_range, std::length_error).
class CDBTable {
public:
    static constexpr std::size_t kMaxCriteria = 50;

    CDBTable(int rowCount, int columnCount);

    // Appends a row of absent cells; returns the new row count.
    int AddRow();

    void SetCell(int row, int column, std::optional<std::string> text);
    // Valid until the next AddRow.
    const std::optional<std::string>& GetCell(int row, int column) const;

    int RowCount() const { return rowCount_; }
    int ColumnCount() const { return columnCount_; }

    // Both reset the cursor to the first row.
    void SetCriterion(int column, std::string value);
    void AddCriterion(int column, std::string value);

    // The cell in `column` of the next matching row, or absent when none is left (the
    // cursor then stays). A match whose cell is absent also gives absent, but moves
    // CurrentRow.
    std::optional<std::string> FindNext(int column);

    // The row of the last successful FindNext (-1 before any).
    int CurrentRow() const { return cursor_ - 1; }
    // The next search starts after `row`; -1 starts it at the first row.
    void SetCursor(int row);

private:
    struct Criterion {
        int column;
        std::string value;
    };

    void CheckColumn(int column) const;
    std::size_t Index(int row, int column) const;
    bool Matches(int row) const;

    int rowCount_;
    int columnCount_;
    std::vector<std::optional<std::string>> cells_; // row after row
    std::vector<Criterion> criteria_;
    int cursor_ = 0;
};
