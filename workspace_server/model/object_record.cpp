#include "workspace_server/model/object_record.h"

#include "workspace_server/model/class_model.h"
#include "workspace_server/storage/database.h"

namespace workspace_server {

ObjectRecord ReadObjectRecord(const Query& query, ClassModel& classes) {
    ObjectRecord record;
    record.oid = query.Int(0);
    record.classId = query.Int64(1);
    if (const ClassInfo* info = classes.Find(record.classId)) {
        record.className = info->name;
    }
    record.name = query.Text(2);
    record.owner = query.Text(3);
    record.claimedBy = query.Text(4);
    record.claimedAt = query.Text(5);
    record.isShared = query.Bool(6);
    record.inScope = query.Bool(7);
    record.lockedBy = query.Text(8);
    record.cloneOf = query.IsNull(9) ? 0 : query.Int(9);
    if (!query.IsNull(10)) {
        record.governingCase = query.Int(10);
    }
    record.createdAt = query.Text(11);
    record.modifiedAt = query.Text(12);
    return record;
}

} // namespace workspace_server
