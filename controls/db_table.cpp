/*
 * Stores the cells row after row in one flat vector indexed by row * columnCount + column. It also
 * keeps the criteria and a cursor that FindNext moves past each match, and any change of criteria
 * restarts the search at the first row.
 */
#include "controls/db_table.h"

#include <algorithm>
#include <stdexcept>

namespace {

int CheckedCount(int count) {
    if (count < 0) {
        throw std::out_of_range("CDBTable: negative size");
    }
    return count;
}

} // namespace

// rowCount_ and columnCount_ are declared before cells_, so both counts are checked, and a
// negative one throws, before the vector is sized.
CDBTable::CDBTable(int rowCount, int columnCount)
    : rowCount_(CheckedCount(rowCount)), columnCount_(CheckedCount(columnCount)),
      cells_(static_cast<std::size_t>(rowCount_) * static_cast<std::size_t>(columnCount_)) {}

int CDBTable::AddRow() {
    cells_.resize(cells_.size() + static_cast<std::size_t>(columnCount_));
    return ++rowCount_;
}

void CDBTable::CheckColumn(int column) const {
    if (column < 0 || column >= columnCount_) {
        throw std::out_of_range("CDBTable: column outside the table");
    }
}

std::size_t CDBTable::Index(int row, int column) const {
    CheckColumn(column);
    if (row < 0 || row >= rowCount_) {
        throw std::out_of_range("CDBTable: row outside the table");
    }
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount_) +
           static_cast<std::size_t>(column);
}

void CDBTable::SetCell(int row, int column, std::optional<std::string> text) {
    cells_[Index(row, column)] = std::move(text);
}

const std::optional<std::string>& CDBTable::GetCell(int row, int column) const {
    return cells_[Index(row, column)];
}

void CDBTable::SetCriterion(int column, std::string value) {
    criteria_.clear();
    AddCriterion(column, std::move(value));
}

void CDBTable::AddCriterion(int column, std::string value) {
    CheckColumn(column);
    // Dropping a criterion silently would widen the search, so refuse it.
    if (criteria_.size() >= kMaxCriteria) {
        throw std::length_error("CDBTable: more than 50 criteria");
    }
    criteria_.push_back({column, std::move(value)});
    cursor_ = 0;
}

bool CDBTable::Matches(int row) const {
    return std::all_of(criteria_.begin(), criteria_.end(), [&](const Criterion& criterion) {
        const std::optional<std::string>& cell = GetCell(row, criterion.column);
        return cell && *cell == criterion.value;
    });
}

std::optional<std::string> CDBTable::FindNext(int column) {
    CheckColumn(column);
    // std::max keeps a cursor made negative by SetCursor with a row below -1 from starting before
    // the first row.
    for (int row = std::max(cursor_, 0); row < rowCount_; ++row) {
        if (Matches(row)) {
            // The cursor moves past the match before its cell is read, so a match with an absent
            // cell still counts as found and the next search continues after it.
            cursor_ = row + 1;
            return GetCell(row, column);
        }
    }
    return std::nullopt;
}

void CDBTable::SetCursor(int row) {
    // Storing row + 1 lets CurrentRow return row again; for example, SetCursor(4) makes the next
    // search begin at row 5.
    cursor_ = row + 1;
}
