#pragma once

#include "workspace_server/storage/database.h"

namespace workspace_server {

// The versioned schema of a workspace file. The version lives in the file (SQLite's
// user_version); Migrate runs every step from the file's version up to the newest, each
// in its own transaction together with the new version number, so a file is always at
// one whole version. A file newer than this code is refused rather than guessed at.
class Schema {
public:
    static int LatestVersion();

    // Brings the database to the latest version; a new, empty file gets the whole schema.
    static void Migrate(Database& database);
};

} // namespace workspace_server
