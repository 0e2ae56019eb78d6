#pragma once

#include "workspace_server/model/object_record.h"
#include "workspace_server/storage/database.h"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace workspace_server {

class ClassModel;

// Ordered membership of objects in containers: folders (FolderBase and below) and pipes
// holding their components. An object may be filed in several containers; taking it out
// of one never deletes it. A container cannot end up inside itself.
class FolderStore {
public:
    FolderStore(Database& database, ClassModel& classes);

    // Appends at the end; nothing when the object is there already.
    void Add(Oid folder, Oid member);
    void Add(Oid folder, std::span<const Oid> members);
    // True when the object was in the folder.
    bool Remove(Oid folder, Oid member);

    // The members in order with their fields, read in one query.
    std::vector<ObjectRecord> Members(Oid folder);
    // The same, handed over one at a time as the query reads them, for a caller that need
    // not keep them all: a large folder's records take tens of megabytes.
    void ForEachMember(Oid folder, const std::function<void(ObjectRecord&)>& visit);
    // Only the members of the class and of the classes derived from it ("FolderBase" for
    // the sub-folders).
    std::vector<ObjectRecord> Members(Oid folder, std::string_view derivedFrom);
    std::vector<Oid> MemberOids(Oid folder);
    std::int64_t CountMembers(Oid folder);
    bool Contains(Oid folder, Oid member);
    // The containers the object is filed in, by OID.
    std::vector<Oid> ContainersOf(Oid member);
    // Whether objects can be filed in it: a folder or a pipe.
    bool IsContainer(Oid oid);

private:
    Database& database_;
    ClassModel& classes_;
};

} // namespace workspace_server
