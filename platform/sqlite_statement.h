#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// One prepared statement. Values always travel as bound parameters, never as SQL text.
// A step that finds the file busy past the connection's busy timeout is tried again a
// few times before the busy code is returned.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, as SQLite numbers them.
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& BindText(int index, std::string_view text);
    SqliteStatement& BindBlob(int index, std::string_view bytes);

    // SQLITE_ROW, SQLITE_DONE or the failure code.
    int Step();
    // Steps to the end; SQLITE_DONE on success.
    int Run();

    int ColumnType(int column) const;
    std::int64_t ColumnInt(int column) const;
    // The column's bytes, for text and blob columns alike.
    std::string ColumnBytes(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    int prepareResult_;
};

// Runs SQL that takes no parameters (pragmas, transaction control), with the same retry.
int ExecuteSql(sqlite3* db, const char* sql);

} // namespace platform
