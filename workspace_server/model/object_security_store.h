#pragma once

#include "workspace_server/model/model_types.h"
#include "workspace_server/storage/database.h"

#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// Who may change an object besides its owner. While `isRestricted` is off every user may;
// the writers stay listed so that restricting it again restores them.
struct ObjectSecurity {
    bool isRestricted = false;
    std::vector<std::string> writers; // sorted by their bytes, each once
};

// The write rights of objects. Rows go with their object (the tables cascade).
class ObjectSecurityStore {
public:
    explicit ObjectSecurityStore(Database& database);

    // An object with nothing stored is not restricted and lists no writers.
    ObjectSecurity Get(Oid oid);
    // Replaces what is stored; blank user names are dropped. Throws DB_E_NOTFOUND for an
    // unknown object.
    void Set(Oid oid, const ObjectSecurity& security);
    // Every user the workspace knows of: owners and claimers of objects, the users its
    // history names, and the listed writers; sorted by their bytes, each once.
    std::vector<std::string> KnownUsers();

private:
    Database& database_;
};

} // namespace workspace_server
