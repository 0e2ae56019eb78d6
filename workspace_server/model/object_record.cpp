/*
 * Fills an ObjectRecord from the current row of a query whose first thirteen columns are
 * kObjectColumns, in that order.
 */
#include "workspace_server/model/object_record.h"

#include "workspace_server/model/class_model.h"
#include "workspace_server/storage/database.h"

namespace workspace_server {

ObjectRecord ReadObjectRecord(const Query& query, ClassModel& classes) {
    ObjectRecord record;
    ReadObjectRecord(query, classes, record);
    return record;
}

void ReadObjectRecord(const Query& query, ClassModel& classes, ObjectRecord& record) {
    record.oid = query.Int(0);
    record.classId = query.Int64(1);
    const ClassInfo* info = classes.Find(record.classId);
    // A class id the model does not know leaves className empty.
    record.className.assign(info ? std::string_view(info->name) : std::string_view());
    // assign reuses the strings' memory from earlier rows.
    record.name.assign(query.TextView(2));
    record.owner.assign(query.TextView(3));
    record.claimedBy.assign(query.TextView(4));
    record.claimedAt.assign(query.TextView(5));
    record.isShared = query.Bool(6);
    record.inScope = query.Bool(7);
    record.lockedBy.assign(query.TextView(8));
    record.cloneOf = query.IsNull(9) ? 0 : query.Int(9);
    // Cleared first because a reused record would otherwise keep the previous row's case when this
    // row has none.
    record.governingCase.reset();
    if (!query.IsNull(10)) {
        record.governingCase = query.Int(10);
    }
    record.createdAt.assign(query.TextView(11));
    record.modifiedAt.assign(query.TextView(12));
}

} // namespace workspace_server
