#pragma once

#include "workspace_server/storage/sqlite_database.h"

#include <chrono>

namespace workspace_server {

// How a hub's catalogue is opened. Unlike a workspace file it keeps SQLite's rollback
// journal: the hub folder may sit on a shared drive, where the shared memory of WAL does
// not work. Writes begin with BEGIN IMMEDIATE and wait for another writer up to the busy
// timeout.
SqliteOptions HubCatalogueOptions(std::chrono::milliseconds busyTimeout);

} // namespace workspace_server
