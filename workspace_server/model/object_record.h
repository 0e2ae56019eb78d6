#pragma once

#include "workspace_server/model/model_types.h"

#include <optional>
#include <string>

namespace workspace_server {

class ClassModel;
class Query;

// The fields every object has, as one row of the objects table holds them.
struct ObjectRecord {
    Oid oid = 0;
    ClassId classId = 0;
    std::string className;
    std::string name; // the DisplayName attribute
    std::string owner;
    std::string claimedBy; // empty when not claimed
    std::string claimedAt;
    bool isShared = false;
    bool inScope = true;
    std::string lockedBy;                // empty when not locked
    Oid cloneOf = 0;                     // 0 when not a clone
    std::optional<CaseId> governingCase; // nothing: the default case governs
    std::string createdAt;
    std::string modifiedAt;

    bool IsClaimed() const { return !claimedBy.empty(); }
    bool IsLocked() const { return !lockedBy.empty(); }
};

// The select list that ReadObjectRecord reads, for a query that names the objects
// table "o"; the object's columns come first in the row.
inline constexpr const char* kObjectColumns =
    "o.oid, o.class_id, o.name, o.owner, o.claimed_by, o.claimed_at, o.is_shared, o.in_scope, "
    "o.locked_by, o.clone_of, o.governing_case_id, o.created_at, o.modified_at";

ObjectRecord ReadObjectRecord(const Query& query, ClassModel& classes);
// The same into a record whose texts keep their memory, for reading many rows in turn.
void ReadObjectRecord(const Query& query, ClassModel& classes, ObjectRecord& record);

} // namespace workspace_server
