#pragma once

#include "workspace_server/storage/storage_error.h"

#include <chrono>
#include <string_view>

struct sqlite3;

namespace workspace_server {

// Turns a failed SQLite result into the StorageError that reports it: the code of the
// component boundary that fits, and a message naming what failed and why.
[[noreturn]] void ThrowSqliteError(sqlite3* connection, int result, std::string_view doing);

HRESULT CodeFromSqlite(int result);

} // namespace workspace_server
