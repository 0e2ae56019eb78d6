/*
 * The SQLite implementation of Statement. It holds the connection for its calls and error
 * messages, and owns the prepared statement, which its destructor finalizes. Copying is deleted so
 * the statement keeps one owner.
 */
#pragma once

#include "workspace_server/storage/statement.h"

#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace workspace_server {

// A prepared SQLite statement behind the engine-neutral Statement interface.
class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* connection, std::string_view sql);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Bind(int index, const DbValue& value) override;
    bool Step() override;
    void Reset() override;

    int ColumnCount() const override;
    DbValue::Kind ColumnKind(int column) const override;
    std::int64_t ColumnInt64(int column) const override;
    double ColumnDouble(int column) const override;
    std::string_view ColumnBytes(int column) const override;

private:
    // Not closed here; it must stay open while this statement exists, since the statement belongs
    // to it.
    sqlite3* connection_;
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace workspace_server
