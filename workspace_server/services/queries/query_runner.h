#pragma once

#include "workspace_server/model/object_record.h"
#include "workspace_server/services/folders/fixed_fields.h"
#include "workspace_server/services/queries/query_plan.h"

#include <string>
#include <vector>

namespace workspace_server {

class QueryReplyWriter;
class QueryStop;
class QueryValues;
class WorkspaceStore;

// Runs a checked plan on a store and writes its "QueryResult" reply. The objects come in
// one read (the scope folder's members of the class, else the whole class), each
// attribute the query names in one more; conditions, order and limit are then applied
// here. Reads only; the caller holds the read transaction. Asks the stop now and then.
class QueryRunner {
public:
    QueryRunner(WorkspaceStore& store, const QueryStop& stop) : store_(store), stop_(stop) {}

    // The reply goes into `reply`, whose memory is reused.
    void Run(const QueryPlan& plan, std::string& reply);

private:
    std::vector<ObjectRecord> Candidates(const QueryPlan& plan);
    std::vector<const ObjectRecord*> Matching(const QueryPlan& plan,
                                              const std::vector<ObjectRecord>& candidates,
                                              QueryValues& values);
    void Sort(const QueryPlan& plan, std::vector<const ObjectRecord*>& rows, QueryValues& values);
    void WriteRow(const QueryPlan& plan, const ObjectRecord& row, QueryValues& values,
                  QueryReplyWriter& writer);
    void WriteAttribute(const QueryTerm& term, const ObjectRecord& row, QueryValues& values,
                        QueryReplyWriter& writer);
    // Every so many rows the stop is asked.
    void CheckStop(std::size_t row) const;

    WorkspaceStore& store_;
    const QueryStop& stop_;
    FixedFieldCell field_; // reused for every field cell
};

} // namespace workspace_server
