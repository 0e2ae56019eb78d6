#pragma once

#include "workspace_server/model/object_record.h"
#include "workspace_server/model/value_condition.h"
#include "workspace_server/services/folders/fixed_fields.h"
#include "workspace_server/services/queries/query_plan.h"

#include <unordered_map>
#include <unordered_set>

namespace workspace_server {

class QueryValues;
class WorkspaceStore;

// Decides a query's condition tree for one object at a time. What the tree needs from
// the workspace (folder members, attribute values) is read once, before the first object.
class ConditionEvaluator {
public:
    ConditionEvaluator(WorkspaceStore& store, QueryValues& values, const QueryCondition& where);

    bool Holds(const ObjectRecord& object) { return Holds(where_, object); }

private:
    void Prepare(const QueryCondition& condition);
    bool Holds(const QueryCondition& condition, const ObjectRecord& object);
    bool Compare(const QueryCondition& condition, const ObjectRecord& object);

    WorkspaceStore& store_;
    QueryValues& values_;
    const QueryCondition& where_;
    std::unordered_map<Oid, std::unordered_set<Oid>> members_; // by folder
    std::unordered_map<const QueryCondition*, ValueCondition> tests_;
    FixedFieldCell field_; // reused for every field test
};

} // namespace workspace_server
