/*
 * Wraps one sqlite3_stmt. The constructor prepares it, the Bind calls attach parameters, and Step
 * and Run execute it, retrying a busy prepare or step up to kBusyAttempts tries in all. ExecuteSql
 * builds on the same path.
 */
#include "platform/sqlite_statement.h"

#include <sqlite3.h>

namespace platform {

// The busy timeout already waits; these extra rounds cover a writer that holds the file
// a little longer than one timeout.
static constexpr int kBusyAttempts = 3;

// Masking to the low byte folds extended codes such as SQLITE_BUSY_SNAPSHOT into their primary
// code.
static bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    prepareResult_ = sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr);
    for (int attempt = 1; IsBusy(prepareResult_) && attempt < kBusyAttempts; ++attempt) {
        prepareResult_ = sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr);
    }
    // After a failed prepare statement_ is null, and Step then returns the prepare code.
    if (prepareResult_ != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

// A null pointer would bind SQL NULL, so an empty text still gets a real address.
SqliteStatement& SqliteStatement::BindText(int index, std::string_view text) {
    sqlite3_bind_text64(statement_, index, text.empty() ? "" : text.data(), text.size(),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
    if (bytes.empty()) {
        // An empty view may carry a null pointer, which would bind NULL; a zero-length blob keeps
        // the value a blob.
        sqlite3_bind_zeroblob(statement_, index, 0);
    } else {
        sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    }
    return *this;
}

int SqliteStatement::Step() {
    if (!statement_) {
        // A prepare that succeeded yet produced no statement, as for SQL that is only whitespace
        // or a comment, reports SQLITE_MISUSE.
        return prepareResult_ == SQLITE_OK ? SQLITE_MISUSE : prepareResult_;
    }
    int rc = sqlite3_step(statement_);
    for (int attempt = 1; IsBusy(rc) && attempt < kBusyAttempts; ++attempt) {
        // The statement is reset before each new try.
        sqlite3_reset(statement_);
        rc = sqlite3_step(statement_);
    }
    return rc;
}

int SqliteStatement::Run() {
    int rc = Step();
    while (rc == SQLITE_ROW) {
        // Rows after the first are read without the busy retry.
        rc = sqlite3_step(statement_);
    }
    return rc;
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(statement_, column);
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::ColumnBytes(int column) const {
    // The pointer is fetched before the size, the order SQLite asks for; a NULL cell gives an
    // empty string.
    const void* bytes = sqlite3_column_blob(statement_, column);
    int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string();
}

int ExecuteSql(sqlite3* db, const char* sql) {
    SqliteStatement statement(db, sql);
    int rc = statement.Run();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace platform
