/*
 * Keeps per-object security: a restricted flag in object_security and a list of writer names in
 * object_writers. Set replaces both in one transaction and Get reads them back. KnownUsers gathers
 * every non-blank user name the workspace mentions.
 */
#include "workspace_server/model/object_security_store.h"

#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <set>

namespace workspace_server {

namespace {

bool IsBlank(std::string_view text) {
    // Empty text and text of only spaces, tabs and line breaks both count as blank.
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

ObjectSecurityStore::ObjectSecurityStore(Database& database) : database_(database) {}

ObjectSecurity ObjectSecurityStore::Get(Oid oid) {
    ObjectSecurity security;
    // An object with no security row, known or not, reads as unrestricted.
    security.isRestricted =
        database_.QueryInt64("SELECT is_restricted FROM object_security WHERE oid = ?", {oid})
            .value_or(0) != 0;
    Query writers =
        database_.Prepare("SELECT user_name FROM object_writers WHERE oid = ? ORDER BY user_name");
    writers.Bind(1, oid);
    while (writers.Step()) {
        security.writers.push_back(writers.Text(0));
    }
    return security;
}

void ObjectSecurityStore::Set(Oid oid, const ObjectSecurity& security) {
    Transaction transaction(database_);
    if (!database_.QueryInt64("SELECT 1 FROM objects WHERE oid = ?", {oid})) {
        throw StorageError(DB_E_NOTFOUND, "There is no object " + std::to_string(oid) + ".");
    }
    database_.Execute("INSERT INTO object_security (oid, is_restricted) VALUES (?1, ?2) "
                      "ON CONFLICT (oid) DO UPDATE SET is_restricted = ?2",
                      {oid, security.isRestricted});
    // The old writers are dropped and the given list written anew, so Set replaces rather than
    // merges.
    database_.Execute("DELETE FROM object_writers WHERE oid = ?", {oid});
    for (const std::string& user : security.writers) {
        if (!IsBlank(user)) {
            // Blank names are skipped, and OR IGNORE drops a row that conflicts with an existing
            // one instead of failing the Set.
            database_.Execute("INSERT OR IGNORE INTO object_writers (oid, user_name) VALUES (?, ?)",
                              {oid, user});
        }
    }
    transaction.Commit();
}

std::vector<std::string> ObjectSecurityStore::KnownUsers() {
    std::set<std::string> users;
    Query query =
        database_.Prepare("SELECT owner FROM objects UNION SELECT claimed_by FROM objects "
                          "WHERE claimed_by IS NOT NULL UNION SELECT user_name FROM history "
                          "UNION SELECT user_name FROM object_writers");
    while (query.Step()) {
        if (std::string user = query.Text(0); !IsBlank(user)) {
            users.insert(std::move(user));
        }
    }
    // The set hands the names back sorted, with the blank ones already left out.
    return {users.begin(), users.end()};
}

} // namespace workspace_server
