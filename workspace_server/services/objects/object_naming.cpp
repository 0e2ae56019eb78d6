/*
 * Builds default names for new, copied and cloned objects and makes each one unique across the
 * whole workspace by asking ObjectStore::FindByName about each candidate with a rising bracketed
 * number. OwnedTableName renames a table whose name starts with its owner's name.
 */
#include "workspace_server/services/objects/object_naming.h"

#include "workspace_server/model/workspace_store.h"

namespace workspace_server {

std::string ObjectNaming::NewObjectName(const std::string& className) {
    return Unique("New " + store_.Classes().Get(className).displayName);
}

std::string ObjectNaming::CopyName(const ObjectRecord& source) {
    return Unique("Copy of " + NameOf(source));
}

std::string ObjectNaming::CloneName(const ObjectRecord& source) {
    return Unique("Clone of " + NameOf(source));
}

std::string ObjectNaming::Unique(const std::string& base) {
    ObjectStore& objects = store_.Objects();
    std::string name = base;
    // The base itself is tried first, then numbering starts at 2: a taken "Copy of P-101A" tries
    // "Copy of P-101A (2)", then "(3)", and so on until no object has the name.
    for (int number = 2; !objects.FindByName(name).empty(); ++number) {
        name = base + " (" + std::to_string(number) + ")";
    }
    return name;
}

std::string OwnedTableName(const std::string& tableName, const std::string& ownerName,
                           const std::string& newOwnerName) {
    // An empty owner name would match every table, so it leaves the name as it is. The prefix
    // match is case-sensitive, and a table whose name does not start with the owner's name keeps
    // its name.
    if (!ownerName.empty() && tableName.starts_with(ownerName)) {
        // Example: "V-101 Nozzle Schedule" with owner "V-101" and new owner "P-7" gives "P-7
        // Nozzle Schedule".
        return newOwnerName + tableName.substr(ownerName.size());
    }
    return tableName;
}

std::string ObjectNaming::NameOf(const ObjectRecord& object) {
    return object.name.empty() ? store_.Classes().Get(object.classId).displayName : object.name;
}

} // namespace workspace_server
