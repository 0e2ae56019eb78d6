/*
 * Keeps the rows of the objects table. It creates them, looks them up by OID, name, class or
 * claimer, and updates their fixed fields one column at a time. Class names are resolved through
 * ClassModel, and "this class and those derived from it" is a join on class_ancestors, which pairs
 * each class with itself and with each of its ancestors. Create and Rename write the name change
 * to HistoryStore in the same transaction as the row, so the row and its history entry are
 * committed together. Every single-column change goes through Update, which reports a missing row
 * as DB_E_NOTFOUND.
 */
#include "workspace_server/model/object_store.h"

#include "workspace_server/model/class_model.h"
#include "workspace_server/model/history_store.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

namespace workspace_server {

namespace {

// Get, Create and Update all report an unknown OID through this, so the code and the message are
// the same everywhere.
[[noreturn]] void ThrowUnknownObject(Oid oid) {
    throw StorageError(DB_E_NOTFOUND, "There is no object " + std::to_string(oid) + ".");
}

} // namespace

ObjectStore::ObjectStore(Database& database, ClassModel& classes, HistoryStore& history,
                         const Clock& clock)
    : database_(database), classes_(classes), history_(history), clock_(clock) {}

Oid ObjectStore::Create(const NewObject& object, const ChangeAuthor& author) {
    // The class is resolved and abstract classes are refused before the transaction opens, so
    // nothing is written for a class that cannot have objects.
    const ClassInfo& info = classes_.Get(object.className);
    if (info.isAbstract) {
        throw StorageError(E_INVALIDARG,
                           "No object can be made of the abstract class \"" + info.name + "\".");
    }
    // A class without the display-name attribute is still allowed; its objects are created without
    // a history entry for the name.
    const AttributeDefinition* nameAttribute =
        classes_.FindAttribute(info.id, kDisplayNameAttribute);
    Transaction transaction(database_);
    // A cloneOf of 0 means "not a clone" and is stored as NULL. Any other OID must name an
    // existing object, and it is checked inside the same transaction as the insert.
    if (object.cloneOf && !Exists(object.cloneOf)) {
        ThrowUnknownObject(object.cloneOf);
    }
    // One timestamp serves as both created_at and modified_at.
    std::string now = FormatTimestamp(clock_());
    database_.Execute("INSERT INTO objects (class_id, name, owner, is_shared, in_scope, clone_of, "
                      "created_at, modified_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {info.id, object.name, author.user, object.isShared, object.inScope,
                       object.cloneOf ? DbValue(object.cloneOf) : DbValue(), now, now});
    // The OID is read right after the insert, before history_.Record adds a row of its own. The
    // schema keeps oid between 1 and 2147483647.
    auto oid = static_cast<Oid>(database_.LastInsertId());
    if (nameAttribute) {
        // The name belongs to no case and is a single value, so the case and the element index are
        // empty; the recorded new value is the name itself.
        history_.Record(oid, nameAttribute->id, std::nullopt, std::nullopt, author, object.name);
    }
    transaction.Commit();
    return oid;
}

std::optional<ObjectRecord> ObjectStore::Find(Oid oid) {
    // The OID is the key, so at most one row matches. The columns come from kObjectColumns with
    // the alias o, as in the other queries here.
    Query query = database_.Prepare(std::string("SELECT ") + kObjectColumns +
                                    " FROM objects o WHERE oid = ?");
    query.Bind(1, oid);
    if (!query.Step()) {
        return std::nullopt;
    }
    return ReadObjectRecord(query, classes_);
}

ObjectRecord ObjectStore::Get(Oid oid) {
    std::optional<ObjectRecord> record = Find(oid);
    if (!record) {
        ThrowUnknownObject(oid);
    }
    return *record;
}

// Each OID costs one query. Duplicates are kept and unknown OIDs are dropped. For example, {5, 99,
// 5} with 99 unknown answers the record of 5 twice.
std::vector<ObjectRecord> ObjectStore::FindMany(std::span<const Oid> oids) {
    std::vector<ObjectRecord> records;
    records.reserve(oids.size());
    for (Oid oid : oids) {
        if (std::optional<ObjectRecord> record = Find(oid)) {
            records.push_back(std::move(*record));
        }
    }
    return records;
}

bool ObjectStore::Exists(Oid oid) {
    return database_.QueryInt64("SELECT 1 FROM objects WHERE oid = ?", {oid}).has_value();
}

// Answers empty both for an unknown OID and for a class_id that ClassModel does not know.
std::string ObjectStore::ClassName(Oid oid) {
    auto classId = database_.QueryInt64("SELECT class_id FROM objects WHERE oid = ?", {oid});
    if (!classId) {
        return {};
    }
    const ClassInfo* info = classes_.Find(*classId);
    return info ? info->name : std::string();
}

std::vector<ObjectRecord> ObjectStore::FindByName(std::string_view name,
                                                  std::string_view className) {
    std::vector<ObjectRecord> records;
    // An unknown class name answers nothing; it does not fall back to every object of that name.
    const ClassInfo* info = className.empty() ? nullptr : classes_.Find(className);
    if (!className.empty() && !info) {
        return records;
    }
    // When no class is asked, ?2 binds NULL and the EXISTS test is skipped for every row.
    // Otherwise the match covers the class itself (distance 0) and its subclasses.
    Query query = database_.Prepare(
        std::string("SELECT ") + kObjectColumns +
        " FROM objects o WHERE o.name = ?1 AND (?2 IS NULL OR EXISTS (SELECT 1 FROM "
        "class_ancestors a WHERE a.class_id = o.class_id AND a.ancestor_id = ?2)) ORDER BY o.oid");
    query.BindAll({name, info ? DbValue(info->id) : DbValue()});
    while (query.Step()) {
        records.push_back(ReadObjectRecord(query, classes_));
    }
    return records;
}

std::vector<ObjectRecord> ObjectStore::OfClass(std::string_view className) {
    std::vector<ObjectRecord> records;
    const ClassInfo* info = classes_.Find(className);
    if (!info) {
        return records;
    }
    // Because class_ancestors includes distance 0, the class's own objects are listed along with
    // those of its subclasses.
    Query query = database_.Prepare(std::string("SELECT ") + kObjectColumns +
                                    " FROM class_ancestors a JOIN objects o ON o.class_id = "
                                    "a.class_id WHERE a.ancestor_id = ? ORDER BY o.oid");
    query.Bind(1, info->id);
    while (query.Step()) {
        records.push_back(ReadObjectRecord(query, classes_));
    }
    return records;
}

std::vector<ObjectRecord> ObjectStore::ClaimedBy(std::string_view user) {
    std::vector<ObjectRecord> records;
    // Released objects hold NULL in claimed_by, so they never match.
    if (user.empty()) {
        return records;
    }
    Query query =
        database_.Prepare(std::string("SELECT ") + kObjectColumns +
                          " FROM objects o WHERE o.claimed_by = ? ORDER BY o.name, o.oid");
    query.Bind(1, user);
    while (query.Step()) {
        records.push_back(ReadObjectRecord(query, classes_));
    }
    return records;
}

std::int64_t ObjectStore::Count() {
    // value_or(0) covers a query that yields no row.
    return database_.QueryInt64("SELECT COUNT(*) FROM objects").value_or(0);
}

// Each statement is keyed by oid, so it changes at most one row; zero changed rows is taken to
// mean the object does not exist. The oid parameter is used only to name the object in the error.
void ObjectStore::Update(std::string_view sql, std::initializer_list<DbValue> parameters, Oid oid) {
    database_.Execute(sql, parameters);
    if (database_.Changes() == 0) {
        ThrowUnknownObject(oid);
    }
}

void ObjectStore::Rename(Oid oid, std::string_view name, const ChangeAuthor& author) {
    Transaction transaction(database_);
    // Get, inside the transaction, both checks that the object exists and supplies the classId
    // needed to find the name attribute.
    ObjectRecord record = Get(oid);
    Update("UPDATE objects SET name = ?, modified_at = ? WHERE oid = ?",
           {name, FormatTimestamp(clock_()), oid}, oid);
    if (const AttributeDefinition* nameAttribute =
            classes_.FindAttribute(record.classId, kDisplayNameAttribute)) {
        history_.Record(oid, nameAttribute->id, std::nullopt, std::nullopt, author, name);
    }
    transaction.Commit();
}

// A new claim replaces any earlier claimer and claim time.
void ObjectStore::Claim(Oid oid, std::string_view user) {
    Update("UPDATE objects SET claimed_by = ?, claimed_at = ? WHERE oid = ?",
           {user, FormatTimestamp(clock_()), oid}, oid);
}

// Both claim columns are cleared, so ClaimedBy no longer lists the object.
void ObjectStore::Release(Oid oid) {
    Update("UPDATE objects SET claimed_by = NULL, claimed_at = NULL WHERE oid = ?", {oid}, oid);
}

void ObjectStore::SetShared(Oid oid, bool isShared) {
    Update("UPDATE objects SET is_shared = ? WHERE oid = ?", {isShared, oid}, oid);
}

void ObjectStore::SetInScope(Oid oid, bool inScope) {
    Update("UPDATE objects SET in_scope = ? WHERE oid = ?", {inScope, oid}, oid);
}

void ObjectStore::Lock(Oid oid, std::string_view user) {
    Update("UPDATE objects SET locked_by = ? WHERE oid = ?", {user, oid}, oid);
}

void ObjectStore::Unlock(Oid oid) {
    Update("UPDATE objects SET locked_by = NULL WHERE oid = ?", {oid}, oid);
}

void ObjectStore::ChangeClass(Oid oid, std::string_view className) {
    const ClassInfo& info = classes_.Get(className);
    if (info.isAbstract) {
        throw StorageError(E_INVALIDARG,
                           "No object can be made of the abstract class \"" + info.name + "\".");
    }
    // The class change and the removal of values commit together.
    Transaction transaction(database_);
    Update("UPDATE objects SET class_id = ?, modified_at = ? WHERE oid = ?",
           {info.id, FormatTimestamp(clock_()), oid}, oid);
    // Inherited attributes keep their definition, so the values the two classes share
    // stay; the others have no meaning in the new class.
    database_.Execute("DELETE FROM attribute_values WHERE oid = ?1 AND attribute_id NOT IN "
                      "(SELECT d.id FROM attribute_definitions d JOIN class_ancestors a "
                      "ON a.ancestor_id = d.class_id WHERE a.class_id = ?2)",
                      {oid, info.id});
    transaction.Commit();
}

void ObjectStore::Touch(Oid oid) {
    Update("UPDATE objects SET modified_at = ? WHERE oid = ?", {FormatTimestamp(clock_()), oid},
           oid);
}

// Per the schema, its values, case and folder memberships, history, file and security rows
// cascade; clone_of and ref_oid in other rows become NULL.
void ObjectStore::Delete(Oid oid) {
    Update("DELETE FROM objects WHERE oid = ?", {oid}, oid);
}

} // namespace workspace_server
