#include "workspace_server/storage/sqlite_database.h"

#include "workspace_server/storage/sqlite_error.h"
#include "workspace_server/storage/sqlite_statement.h"

#include <sqlite3.h>
#include <string>
#include <system_error>

namespace workspace_server {

namespace {

// Virtual machine steps between two questions to the stop check: a fraction of a
// millisecond, so a stop takes effect at once while the check costs nothing measurable.
constexpr int kStepsPerStopCheck = 4000;

int AskStopCheck(void* check) {
    return (*static_cast<std::function<bool()>*>(check))() ? 1 : 0;
}

} // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, SqliteOptions options)
    : path_(file), options_(options) {
    std::error_code error;
    if (!options_.createIfMissing && !std::filesystem::exists(path_, error)) {
        throw StorageError(STG_E_FILENOTFOUND,
                           options_.fileName + " " + path_.string() + " does not exist.");
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (options_.createIfMissing) {
        flags |= SQLITE_OPEN_CREATE;
    }
    int result = sqlite3_open_v2(path_.c_str(), &connection_, flags, nullptr);
    if (result != SQLITE_OK) {
        std::string detail = connection_ ? sqlite3_errmsg(connection_) : sqlite3_errstr(result);
        sqlite3_close_v2(connection_);
        connection_ = nullptr;
        throw StorageError(CodeFromSqlite(result), options_.fileName + " " + path_.string() +
                                                       " cannot be opened (" + detail + ").");
    }
    try {
        Configure();
    } catch (...) {
        sqlite3_close_v2(connection_);
        connection_ = nullptr;
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    ClearStatementCache();
    sqlite3_close_v2(connection_);
}

void SqliteDatabase::Configure() {
    sqlite3_extended_result_codes(connection_, 1);
    sqlite3_busy_timeout(connection_, static_cast<int>(options_.busyTimeout.count()));
    if (options_.verifyExisting) {
        VerifyExisting();
    }
    // The first read of the file happens here, so a file that is no database fails now.
    // Savepoint journals stay in memory: they hold one store operation's pages, and on
    // disk they would cost a write for every page a nested operation touches.
    // A change reported as saved must survive a power loss: WAL syncs the log at every
    // commit (FULL); the rollback journal also syncs its folder after the journal's
    // deletion, which is what commits there (EXTRA).
    ExecuteScript(options_.rollbackJournal
                      ? "PRAGMA foreign_keys = ON; PRAGMA journal_mode = DELETE; "
                        "PRAGMA synchronous = EXTRA; PRAGMA temp_store = MEMORY;"
                      : "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; "
                        "PRAGMA synchronous = FULL; PRAGMA temp_store = MEMORY;");
}

std::string SqliteDatabase::Named() const {
    return options_.fileName + " " + path_.string();
}

// Reads only: a file refused here has had nothing written to it, not even a journal mode.
void SqliteDatabase::VerifyExisting() {
    sqlite3_stmt* check = nullptr;
    int result = sqlite3_prepare_v2(connection_, "PRAGMA quick_check(1)", -1, &check, nullptr);
    std::string verdict;
    if (result == SQLITE_OK && (result = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
        result = SQLITE_OK;
    }
    sqlite3_finalize(check);
    switch (result & 0xFF) {
    case SQLITE_OK:
        break;
    case SQLITE_NOTADB:
        throw StorageError(STG_E_INVALIDHEADER, Named() + " is not a database.");
    case SQLITE_CORRUPT:
        verdict = sqlite3_errmsg(connection_);
        break;
    default:
        ThrowSqliteError(connection_, result, "checking " + path_.string());
    }
    if (verdict != "ok") {
        // The check's own heading line says nothing a user could act on.
        constexpr std::string_view kHeading = "*** in database main ***\n";
        if (verdict.starts_with(kHeading)) {
            verdict.erase(0, kHeading.size());
        }
        throw StorageError(STG_E_INVALIDHEADER,
                           Named() + " is damaged and cannot be opened (" + verdict + ").");
    }
    if (!options_.markerTable.empty() && !HasTable(options_.markerTable)) {
        throw StorageError(STG_E_INVALIDHEADER, Named() + " " + options_.markerMissingText + ".");
    }
}

// A statement of its own, not the cache's: the connection may be refused and closed.
bool SqliteDatabase::HasTable(const std::string& name) {
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(connection_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
                       -1, &find, nullptr);
    sqlite3_bind_text(find, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(find) == SQLITE_ROW;
    sqlite3_finalize(find);
    return found;
}

void SqliteDatabase::ExecuteScript(std::string_view sql) {
    std::string text(sql);
    char* error = nullptr;
    int result = sqlite3_exec(connection_, text.c_str(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (result != SQLITE_OK) {
        ThrowSqliteError(connection_, result, "running " + text.substr(0, 40));
    }
}

std::int64_t SqliteDatabase::LastInsertId() const {
    return sqlite3_last_insert_rowid(connection_);
}

std::int64_t SqliteDatabase::Changes() const {
    return sqlite3_changes64(connection_);
}

int SqliteDatabase::SchemaVersion() {
    return static_cast<int>(QueryInt64("PRAGMA user_version").value_or(0));
}

void SqliteDatabase::SetSchemaVersion(int version) {
    // A pragma takes no parameters; the version is our own number, never request text.
    ExecuteScript("PRAGMA user_version = " + std::to_string(version));
}

std::int64_t SqliteDatabase::DataVersion() {
    return QueryInt64("PRAGMA data_version").value_or(0);
}

void SqliteDatabase::SetStopCheck(std::function<bool()> stop) {
    stop_ = std::move(stop);
    if (stop_) {
        sqlite3_progress_handler(connection_, kStepsPerStopCheck, &AskStopCheck, &stop_);
    } else {
        sqlite3_progress_handler(connection_, 0, nullptr, nullptr);
    }
}

std::unique_ptr<Statement> SqliteDatabase::CreateStatement(std::string_view sql) {
    return std::make_unique<SqliteStatement>(connection_, sql);
}

void SqliteDatabase::BeginTransaction(TransactionKind kind) {
    try {
        ExecuteScript(kind == TransactionKind::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
    } catch (const StorageError& error) {
        if (error.Code() != STG_E_LOCKVIOLATION) {
            throw;
        }
        throw StorageError(STG_E_LOCKVIOLATION, options_.busyText +
                                                    " has been writing to it for longer than " +
                                                    std::to_string(options_.busyTimeout.count()) +
                                                    " ms. Try again in a moment.");
    }
}

void SqliteDatabase::CommitTransaction() {
    ExecuteScript("COMMIT");
}

void SqliteDatabase::RollbackTransaction() {
    // SQLite ends the transaction itself after some failures (a full disk, for one).
    if (!sqlite3_get_autocommit(connection_)) {
        ExecuteScript("ROLLBACK");
    }
}

} // namespace workspace_server
