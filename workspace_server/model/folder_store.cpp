/*
 * Keeps the ordered filing of objects in folders and pipes in the folder_members table, one row
 * per container and member with a position. IsContainer decides by class through ClassModel which
 * objects may hold others. Add checks the container, each member and cycles before appending. The
 * readers list members by position, either collected or handed over one reused record at a time.
 * Positions only grow: Remove leaves gaps, and order depends only on how positions compare.
 */
#include "workspace_server/model/folder_store.h"

#include "workspace_server/model/class_model.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

namespace workspace_server {

namespace {

// The classes whose objects hold other objects in order.
constexpr std::string_view kFolderClass = "FolderBase";
constexpr std::string_view kPipeClass = "Pipe";

} // namespace

FolderStore::FolderStore(Database& database, ClassModel& classes)
    : database_(database), classes_(classes) {}

bool FolderStore::IsContainer(Oid oid) {
    auto classId = database_.QueryInt64("SELECT class_id FROM objects WHERE oid = ?", {oid});
    // An unknown OID is no container, which Add reports as E_INVALIDARG.
    if (!classId) {
        return false;
    }
    // A class missing from the model rules out that kind of container instead of failing.
    const ClassInfo* folder = classes_.Find(kFolderClass);
    const ClassInfo* pipe = classes_.Find(kPipeClass);
    return (folder && classes_.IsDerived(*classId, folder->id)) ||
           (pipe && classes_.IsDerived(*classId, pipe->id));
}

void FolderStore::Add(Oid folder, Oid member) {
    // Wraps the single OID as a span of one, so it gets the same checks and transaction as a
    // batch.
    Add(folder, std::span<const Oid>(&member, 1));
}

void FolderStore::Add(Oid folder, std::span<const Oid> members) {
    // The whole batch shares one transaction committed only at the end, so a throw for any member
    // leaves Commit uncalled for all of them.
    Transaction transaction(database_);
    if (!IsContainer(folder)) {
        throw StorageError(E_INVALIDARG,
                           "The object " + std::to_string(folder) + " is not a folder.");
    }
    for (Oid member : members) {
        if (!database_.QueryInt64("SELECT 1 FROM objects WHERE oid = ?", {member})) {
            throw StorageError(DB_E_NOTFOUND, "There is no object " + std::to_string(member) + ".");
        }
        // Filing a folder in itself or below itself would make the folder tree endless.
        bool cycle = database_
                         .QueryInt64("WITH RECURSIVE below(oid) AS (SELECT ?1 UNION "
                                     "SELECT m.member_oid FROM folder_members m JOIN below b "
                                     "ON m.folder_oid = b.oid) SELECT 1 FROM below WHERE oid = ?2",
                                     {member, folder})
                         .has_value();
        // The walk starts at the member itself and follows folder_members downward, so Add(5, 5)
        // finds 5 at once, and with B filed in A, Add(B, A) reaches B below A. Members inserted
        // earlier in this batch already count.
        if (cycle) {
            throw StorageError(E_INVALIDARG, "The folder " + std::to_string(member) +
                                                 " cannot be filed in itself or below itself.");
        }
        // Appends at the largest position plus one, 1 in an empty folder; NOT EXISTS makes a
        // member already filed, or repeated in the span, a no-op that keeps its old place.
        database_.Execute(
            "INSERT INTO folder_members (folder_oid, member_oid, position) "
            "SELECT ?1, ?2, (SELECT COALESCE(MAX(position), 0) + 1 "
            "FROM folder_members WHERE folder_oid = ?1) WHERE NOT EXISTS "
            "(SELECT 1 FROM folder_members WHERE folder_oid = ?1 AND member_oid = ?2)",
            {folder, member});
    }
    transaction.Commit();
}

bool FolderStore::Remove(Oid folder, Oid member) {
    database_.Execute("DELETE FROM folder_members WHERE folder_oid = ? AND member_oid = ?",
                      {folder, member});
    // Changes counts the rows the DELETE removed, so an unknown folder or member answers false.
    return database_.Changes() > 0;
}

std::vector<ObjectRecord> FolderStore::Members(Oid folder) {
    std::vector<ObjectRecord> records;
    // Moving out of the shared record works because ReadObjectRecord assigns every field on the
    // next row.
    ForEachMember(folder, [&](ObjectRecord& record) { records.push_back(std::move(record)); });
    return records;
}

void FolderStore::ForEachMember(Oid folder, const std::function<void(ObjectRecord&)>& visit) {
    Query query = database_.Prepare(std::string("SELECT ") + kObjectColumns +
                                    " FROM folder_members m JOIN objects o ON o.oid = "
                                    "m.member_oid WHERE m.folder_oid = ? ORDER BY m.position");
    query.Bind(1, folder);
    // One record for all rows: its texts keep their memory from row to row.
    ObjectRecord record;
    while (query.Step()) {
        ReadObjectRecord(query, classes_, record);
        // The next row overwrites the record, so visit must copy or move whatever it keeps past
        // the call.
        visit(record);
    }
}

std::vector<ObjectRecord> FolderStore::Members(Oid folder, std::string_view derivedFrom) {
    std::vector<ObjectRecord> records;
    const ClassInfo* ancestor = classes_.Find(derivedFrom);
    // An unknown class name matches nothing, giving an empty list rather than an error.
    if (!ancestor) {
        return records;
    }
    Query query = database_.Prepare(
        std::string("SELECT ") + kObjectColumns +
        " FROM folder_members m JOIN objects o ON o.oid = m.member_oid JOIN class_ancestors a "
        "ON a.class_id = o.class_id AND a.ancestor_id = ? WHERE m.folder_oid = ? "
        "ORDER BY m.position");
    // The ancestor id binds before the folder, the order the two placeholders take in the SQL.
    query.BindAll({ancestor->id, folder});
    while (query.Step()) {
        records.push_back(ReadObjectRecord(query, classes_));
    }
    return records;
}

std::vector<Oid> FolderStore::MemberOids(Oid folder) {
    std::vector<Oid> oids;
    Query query = database_.Prepare(
        "SELECT member_oid FROM folder_members WHERE folder_oid = ? ORDER BY position");
    query.Bind(1, folder);
    while (query.Step()) {
        oids.push_back(query.Int(0));
    }
    return oids;
}

std::int64_t FolderStore::CountMembers(Oid folder) {
    return database_
        .QueryInt64("SELECT COUNT(*) FROM folder_members WHERE folder_oid = ?", {folder})
        .value_or(0);
}

bool FolderStore::Contains(Oid folder, Oid member) {
    return database_
        .QueryInt64("SELECT 1 FROM folder_members WHERE folder_oid = ? AND member_oid = ?",
                    {folder, member})
        .has_value();
}

std::vector<Oid> FolderStore::ContainersOf(Oid member) {
    // Sorted by container OID, since a member has no position across containers.
    std::vector<Oid> oids;
    Query query = database_.Prepare(
        "SELECT folder_oid FROM folder_members WHERE member_oid = ? ORDER BY folder_oid");
    query.Bind(1, member);
    while (query.Step()) {
        oids.push_back(query.Int(0));
    }
    return oids;
}

} // namespace workspace_server
