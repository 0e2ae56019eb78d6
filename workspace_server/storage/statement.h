#pragma once

#include "workspace_server/storage/db_value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace workspace_server {

// One prepared statement of a database engine. Parameters are positional, numbered from
// 1 in the order of the "?" marks of the SQL. Failures throw StorageError.
class Statement {
public:
    virtual ~Statement() = default;

    virtual void Bind(int index, const DbValue& value) = 0;
    // Steps to the next row: true when a row is ready, false when the statement is done.
    virtual bool Step() = 0;
    // Rewinds the statement and clears its parameters, ready for its next use.
    virtual void Reset() = 0;

    virtual int ColumnCount() const = 0;
    virtual DbValue::Kind ColumnKind(int column) const = 0;
    bool IsNull(int column) const { return ColumnKind(column) == DbValue::Kind::Null; }
    virtual std::int64_t ColumnInt64(int column) const = 0;
    virtual double ColumnDouble(int column) const = 0;
    // The column as bytes: text for text columns, the raw bytes for blobs; empty for null.
    // The view holds until the statement steps or resets.
    virtual std::string_view ColumnBytes(int column) const = 0;
    std::string ColumnText(int column) const { return std::string(ColumnBytes(column)); }
};

} // namespace workspace_server
