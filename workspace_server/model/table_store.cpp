/*
 * Treats an object whose class derives from "Table" as a grid. Each column is a vector attribute
 * with a column position, and row i is element i of every column's vector within one case. Columns
 * checks the class and yields the ordered column definitions, and every other method starts with
 * it. The row count comes from AttributeStore::TableRows. Write, AppendRow and RemoveRow each run
 * in their own transaction, write through the AttributeStore, record history per column and Touch
 * the table object before committing.
 */
#include "workspace_server/model/table_store.h"

#include "workspace_server/model/attribute_store.h"
#include "workspace_server/model/class_model.h"
#include "workspace_server/model/history_store.h"
#include "workspace_server/model/object_store.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <algorithm>

namespace workspace_server {

TableStore::TableStore(Database& database, ClassModel& classes, ObjectStore& objects,
                       AttributeStore& attributes)
    : database_(database), classes_(classes), objects_(objects), attributes_(attributes) {}

// Throws E_INVALIDARG for any object not derived from "Table". The stable sort keeps definition
// order among equal positions. NozzleSchedule yields Mark, Size, Rating, Service.
std::vector<const AttributeDefinition*> TableStore::Columns(Oid table) {
    ObjectRecord object = objects_.Get(table);
    if (!classes_.IsDerived(object.className, "Table")) {
        throw StorageError(E_INVALIDARG,
                           "The object " + std::to_string(table) + " is not a table.");
    }
    std::vector<const AttributeDefinition*> columns;
    for (const AttributeDefinition* definition : classes_.Attributes(object.classId)) {
        if (definition->isVector && definition->columnPosition) {
            columns.push_back(definition);
        }
    }
    std::stable_sort(columns.begin(), columns.end(), [](const auto* a, const auto* b) {
        return *a->columnPosition < *b->columnPosition;
    });
    return columns;
}

int TableStore::RowCount(Oid table, CaseId caseId) {
    // Called only for its table check; the column list is discarded.
    Columns(table);
    return attributes_.TableRows(table, caseId);
}

TableContents TableStore::Read(Oid table, CaseId caseId) {
    TableContents contents;
    contents.columns = Columns(table);
    int rows = attributes_.TableRows(table, caseId);
    // Rows start as default values, so a column vector shorter than the row count leaves blanks,
    // and elements past the count are dropped by the loop bound below.
    contents.rows.assign(static_cast<std::size_t>(rows),
                         std::vector<AttributeValue>(contents.columns.size()));
    for (std::size_t column = 0; column < contents.columns.size(); ++column) {
        std::vector<AttributeValue> values =
            attributes_.GetVector(table, contents.columns[column]->name, caseId);
        for (std::size_t row = 0; row < values.size() && row < contents.rows.size(); ++row) {
            contents.rows[row][column] = std::move(values[row]);
        }
    }
    return contents;
}

void TableStore::Write(Oid table, CaseId caseId,
                       const std::vector<std::vector<AttributeValue>>& rows,
                       const ChangeAuthor& author) {
    Transaction transaction(database_);
    std::vector<const AttributeDefinition*> columns = Columns(table);
    attributes_.CheckCase(table, caseId);
    // Every row's width is checked before anything is written, so a single three-value row for a
    // four-column table throws and leaves all columns as they were.
    for (const auto& row : rows) {
        if (row.size() != columns.size()) {
            throw StorageError(E_INVALIDARG, "Every row of the table needs one value for each of "
                                             "its " +
                                                 std::to_string(columns.size()) + " columns.");
        }
    }
    // Writes column by column: each column's vector is gathered from row[column] of every row and
    // replaced as a whole.
    for (std::size_t column = 0; column < columns.size(); ++column) {
        std::vector<AttributeValue> values;
        values.reserve(rows.size());
        for (const auto& row : rows) {
            values.push_back(row[column]);
        }
        AttributeStore::Target target{table, 0, columns[column], true};
        attributes_.WriteVector(target, caseId, values, author);
    }
    objects_.Touch(table);
    transaction.Commit();
}

void TableStore::AppendRow(Oid table, CaseId caseId, const std::vector<AttributeValue>& row,
                           const ChangeAuthor& author) {
    Transaction transaction(database_);
    std::vector<const AttributeDefinition*> columns = Columns(table);
    attributes_.CheckCase(table, caseId);
    if (row.size() != columns.size()) {
        throw StorageError(E_INVALIDARG, "A row of the table needs one value for each of its " +
                                             std::to_string(columns.size()) + " columns.");
    }
    // The current row count is the new row's index; with 3 rows, each column gets its element at
    // index 3.
    int index = attributes_.TableRows(table, caseId);
    for (std::size_t column = 0; column < columns.size(); ++column) {
        // Each value is checked against its own column definition, and the checked value is what
        // is stored and described in history.
        AttributeValue checked = attributes_.checker_.Check(*columns[column], row[column]);
        attributes_.Write(table, columns[column]->id, caseId, index, checked);
        attributes_.history_.Record(table, columns[column]->id, caseId, index, author,
                                    attributes_.Describe(*columns[column], checked));
    }
    objects_.Touch(table);
    transaction.Commit();
}

void TableStore::RemoveRow(Oid table, CaseId caseId, int row, const ChangeAuthor& author) {
    Transaction transaction(database_);
    std::vector<const AttributeDefinition*> columns = Columns(table);
    // With 3 rows only 0 to 2 are accepted; -1 or 3 throws DISP_E_BADINDEX before any change.
    if (row < 0 || row >= attributes_.TableRows(table, caseId)) {
        throw StorageError(DISP_E_BADINDEX, "The table has no row " + std::to_string(row) + ".");
    }
    for (const AttributeDefinition* column : columns) {
        std::vector<AttributeValue> values = attributes_.GetVector(table, column->name, caseId);
        // A column vector may be shorter than the row count and then has nothing at this row to
        // erase.
        if (row < static_cast<int>(values.size())) {
            values.erase(values.begin() + row);
        }
        // The rows below move up unchanged; history records the removed row only.
        database_.Execute("DELETE FROM attribute_values WHERE oid = ? AND attribute_id = ? AND "
                          "case_id = ? AND element_index >= 0",
                          {table, column->id, caseId});
        // After every element of the column is deleted, the remaining values are rewritten at
        // 0..n-1. Removing row 1 from A, B, C stores A at 0 and C at 1.
        for (std::size_t i = 0; i < values.size(); ++i) {
            attributes_.Write(table, column->id, caseId, static_cast<int>(i), values[i]);
        }
        // The entry names the removed row index with an empty description.
        attributes_.history_.Record(table, column->id, caseId, row, author, "");
    }
    objects_.Touch(table);
    transaction.Commit();
}

} // namespace workspace_server
