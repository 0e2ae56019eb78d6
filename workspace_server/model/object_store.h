#pragma once

#include "workspace_server/model/object_record.h"
#include "workspace_server/storage/database.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

class ClassModel;
class HistoryStore;

struct NewObject {
    NewObject() = default;
    NewObject(std::string ofClass, std::string objectName, bool shared = false, bool scoped = true,
              Oid original = 0)
        : className(std::move(ofClass)), name(std::move(objectName)), isShared(shared),
          inScope(scoped), cloneOf(original) {}

    std::string className;
    std::string name;
    bool isShared = false;
    bool inScope = true;
    Oid cloneOf = 0;
};

// The objects of a workspace and their fixed fields (name, owner, claim, shared, scope,
// lock, clone). Values of attributes are the AttributeStore's; membership of folders is
// the FolderStore's. Every change of the name is written to the history.
class ObjectStore {
public:
    ObjectStore(Database& database, ClassModel& classes, HistoryStore& history, const Clock& clock);

    // A new object of a concrete class, owned by the author; answers its new OID.
    Oid Create(const NewObject& object, const ChangeAuthor& author);
    std::optional<ObjectRecord> Find(Oid oid);
    // Throws DB_E_NOTFOUND for an unknown OID.
    ObjectRecord Get(Oid oid);
    // The objects that exist, in the order asked; unknown OIDs are left out.
    std::vector<ObjectRecord> FindMany(std::span<const Oid> oids);
    bool Exists(Oid oid);
    // Empty for an unknown OID.
    std::string ClassName(Oid oid);
    // Objects with exactly this name, optionally only of a class and those derived from it.
    std::vector<ObjectRecord> FindByName(std::string_view name, std::string_view className = {});
    // Every object of the class and of the classes derived from it, by OID.
    std::vector<ObjectRecord> OfClass(std::string_view className);
    // The objects the user has claimed, by name; none for an empty user.
    std::vector<ObjectRecord> ClaimedBy(std::string_view user);
    std::int64_t Count();

    void Rename(Oid oid, std::string_view name, const ChangeAuthor& author);
    void Claim(Oid oid, std::string_view user);
    void Release(Oid oid);
    void SetShared(Oid oid, bool isShared);
    void SetInScope(Oid oid, bool inScope);
    void Lock(Oid oid, std::string_view user);
    void Unlock(Oid oid);
    // Values of attributes the new class does not have are dropped.
    void ChangeClass(Oid oid, std::string_view className);
    // Marks the object modified now.
    void Touch(Oid oid);
    // The object goes with its values, memberships and history; references to it empty.
    void Delete(Oid oid);

private:
    void Update(std::string_view sql, std::initializer_list<DbValue> parameters, Oid oid);

    Database& database_;
    ClassModel& classes_;
    HistoryStore& history_;
    const Clock& clock_;
};

} // namespace workspace_server
