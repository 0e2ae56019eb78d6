/*
 * Builds the SQLite options for a hub catalogue: the rollback journal, the caller's busy timeout,
 * and the names used in its messages.
 */
#include "workspace_server/exchange/hub_database.h"

namespace workspace_server {

SqliteOptions HubCatalogueOptions(std::chrono::milliseconds busyTimeout) {
    SqliteOptions options;
    options.busyTimeout = busyTimeout;
    options.rollbackJournal = true;
    options.fileName = "The exchange hub's catalogue";
    options.busyText = "The exchange hub is busy: another workspace";
    return options;
}

} // namespace workspace_server
