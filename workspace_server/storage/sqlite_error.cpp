/*
 * Maps SQLite result codes onto the storage layer's HRESULTs and raises them as StorageError with
 * a message for the user. ThrowSqliteError picks the message by the primary result code, then
 * appends what was being done and SQLite's own detail. It takes its code from CodeFromSqlite, so
 * the two switches must agree on how each result is classed.
 */
#include "workspace_server/storage/sqlite_error.h"

#include <sqlite3.h>
#include <string>

namespace workspace_server {

HRESULT CodeFromSqlite(int result) {
    // Masking with 0xFF keeps the primary code of an extended result: SQLITE_CONSTRAINT_UNIQUE
    // (2067) becomes SQLITE_CONSTRAINT (19) and so maps to DB_E_INTEGRITYVIOLATION.
    switch (result & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return STG_E_LOCKVIOLATION;
    case SQLITE_CONSTRAINT:
        return DB_E_INTEGRITYVIOLATION;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return STG_E_ACCESSDENIED;
    case SQLITE_CANTOPEN:
        return STG_E_FILENOTFOUND;
    case SQLITE_FULL:
        return STG_E_MEDIUMFULL;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return STG_E_INVALIDHEADER;
    case SQLITE_NOMEM:
        return E_OUTOFMEMORY;
    case SQLITE_INTERRUPT:
        return E_ABORT;
    case SQLITE_ERROR:
    case SQLITE_RANGE:
    case SQLITE_MISMATCH:
    case SQLITE_MISUSE:
        return DB_E_ERRORSINCOMMAND;
    // Any code not listed, such as SQLITE_IOERR, becomes the general E_FAIL.
    default:
        return E_FAIL;
    }
}

namespace {

// " " and the connection's file, for messages that must say which file is at fault.
std::string SpaceAndFile(sqlite3* connection) {
    const char* file = connection ? sqlite3_db_filename(connection, "main") : nullptr;
    return file && *file ? " " + std::string(file) : std::string();
}

} // namespace

void ThrowSqliteError(sqlite3* connection, int result, std::string_view doing) {
    // With a connection the detail is its last error message, which can be more specific than the
    // generic text sqlite3_errstr gives for the bare code.
    std::string detail = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(result);
    std::string message;
    switch (result & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        message = "The workspace is busy: another client is writing to it. Try again in a "
                  "moment.";
        break;
    case SQLITE_NOTADB:
        message = "The file" + SpaceAndFile(connection) + " is not a workspace database.";
        break;
    case SQLITE_CORRUPT:
        message = "The workspace file" + SpaceAndFile(connection) + " is damaged.";
        break;
    case SQLITE_FULL:
        message = "The disk holding the workspace is full.";
        break;
    case SQLITE_READONLY:
        message = "The workspace file cannot be written.";
        break;
    case SQLITE_INTERRUPT:
        message = "The operation was stopped.";
        break;
    default:
        message = "The workspace storage failed.";
        break;
    }
    // For example: "The disk holding the workspace is full. (running a statement: database or disk
    // is full)".
    message += " (" + std::string(doing) + ": " + detail + ")";
    throw StorageError(CodeFromSqlite(result), message);
}

} // namespace workspace_server
