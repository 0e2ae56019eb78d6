/*
 * Wraps one prepared SQLite statement. The constructor compiles exactly one SQL statement, Bind
 * fills its positional parameters, Step walks the result rows, and the Column methods read the
 * current row until the next Step or Reset. Every failure becomes a StorageError through
 * ThrowSqliteError, with the connection passed along so that the message carries SQLite's detail.
 */
#include "workspace_server/storage/sqlite_statement.h"

#include "workspace_server/storage/sqlite_error.h"

#include <cctype>
#include <climits>
#include <sqlite3.h>

namespace workspace_server {

SqliteStatement::SqliteStatement(sqlite3* connection, std::string_view sql)
    : connection_(connection) {
    // sqlite3_prepare_v3 takes the length as an int, so a longer text would not survive the cast
    // below.
    if (sql.size() > INT_MAX) {
        throw StorageError(E_INVALIDARG, "The statement is too long.");
    }
    const char* rest = nullptr;
    int result = sqlite3_prepare_v3(connection_, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &statement_, &rest);
    if (result != SQLITE_OK) {
        ThrowSqliteError(connection_, result, "preparing a statement");
    }
    // A text holding only whitespace or comments compiles to a null statement while still
    // returning SQLITE_OK.
    if (!statement_) {
        throw StorageError(DB_E_ERRORSINCOMMAND, "The statement text holds no statement.");
    }
    // SQLite would silently ignore a second statement; one text is one statement here.
    for (; rest && rest < sql.data() + sql.size(); ++rest) {
        // For example, "SELECT 1; " passes because only spaces and semicolons follow the
        // statement, while "SELECT 1; SELECT 2" stops at the second 'S' and throws.
        if (!std::isspace(static_cast<unsigned char>(*rest)) && *rest != ';') {
            // Finalized here because the destructor does not run when a constructor throws.
            sqlite3_finalize(statement_);
            statement_ = nullptr;
            throw StorageError(DB_E_ERRORSINCOMMAND, "The statement text holds more than one "
                                                     "statement.");
        }
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

void SqliteStatement::Bind(int index, const DbValue& value) {
    int result = SQLITE_OK;
    switch (value.GetKind()) {
    case DbValue::Kind::Null:
        result = sqlite3_bind_null(statement_, index);
        break;
    case DbValue::Kind::Integer:
        result = sqlite3_bind_int64(statement_, index, value.Integer());
        break;
    case DbValue::Kind::Real:
        result = sqlite3_bind_double(statement_, index, value.Real());
        break;
    case DbValue::Kind::Text:
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the DbValue need not outlive the
        // binding.
        result = sqlite3_bind_text64(statement_, index, value.Text().data(), value.Text().size(),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    case DbValue::Kind::Blob:
        result = sqlite3_bind_blob64(statement_, index, value.Bytes().data(), value.Bytes().size(),
                                     SQLITE_TRANSIENT);
        break;
    }
    if (result != SQLITE_OK) {
        ThrowSqliteError(connection_, result, "binding a parameter");
    }
}

bool SqliteStatement::Step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    // Rewind at once so that the failure does not stick to the statement's next use.
    sqlite3_reset(statement_);
    ThrowSqliteError(connection_, result, "running a statement");
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    // Clearing the bindings sets every parameter back to NULL, so a parameter not bound again on
    // the next use is NULL rather than its old value.
    sqlite3_clear_bindings(statement_);
}

int SqliteStatement::ColumnCount() const {
    return sqlite3_column_count(statement_);
}

DbValue::Kind SqliteStatement::ColumnKind(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return DbValue::Kind::Integer;
    case SQLITE_FLOAT:
        return DbValue::Kind::Real;
    case SQLITE_TEXT:
        return DbValue::Kind::Text;
    case SQLITE_BLOB:
        return DbValue::Kind::Blob;
    default:
        return DbValue::Kind::Null;
    }
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string_view SqliteStatement::ColumnBytes(int column) const {
    // Blob bytes are read as a blob so that SQLite does not convert them.
    const void* bytes = sqlite3_column_type(statement_, column) == SQLITE_BLOB
                            ? sqlite3_column_blob(statement_, column)
                            : static_cast<const void*>(sqlite3_column_text(statement_, column));
    // The size is read after the pointer, so it matches the form the value was just fetched in.
    int size = sqlite3_column_bytes(statement_, column);
    // A NULL column, an empty text and an empty blob all give an empty view.
    if (!bytes || size <= 0) {
        return {};
    }
    return std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

} // namespace workspace_server
