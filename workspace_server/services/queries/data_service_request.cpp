/*
 * Reads a data service request and sorts it into a Query or a Change by its root element.
 * ExecuteQuery plans and runs a Query under a stop guard and a read transaction.
 */
#include "workspace_server/services/queries/data_service_request.h"

#include "platform/hresult.h"
#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/queries/query_planner.h"
#include "workspace_server/services/queries/query_runner.h"
#include "workspace_server/services/queries/query_stop.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

namespace workspace_server {

std::shared_ptr<const DataServiceRequest> DataServiceRequest::Read(std::string_view text) {
    auto request = std::make_shared<DataServiceRequest>();
    ParseRequest(text, request->document_);
    std::string_view root = platform::BaseName(request->Root());
    // The root's base name is compared, and only these two names are accepted.
    if (root == "Query") {
        request->kind_ = Kind::Query;
    } else if (root == "Change") {
        request->kind_ = Kind::Change;
    } else {
        ThrowServiceError(E_INVALIDARG, "The data service reads a \"Query\" or a \"Change\" "
                                        "element, not \"" +
                                            std::string(root) + "\".");
    }
    return request;
}

void ExecuteQuery(WorkspaceStore& store, const pugi::xml_node& query, const QueryStop& stop,
                  std::string& reply) {
    // The guard covers planning and the run alike, and it stays in place through the catch block
    // below.
    QueryStop::Guard guard(store.GetDatabase(), stop);
    try {
        Transaction transaction(store.GetDatabase(), TransactionKind::Read);
        QueryPlan plan = QueryPlanner(store).Plan(query);
        QueryRunner(store, stop).Run(plan, reply);
        // A read transaction is committed only after the runner has written the whole reply.
        transaction.Commit();
    } catch (const StorageError&) {
        // An interrupted statement says only that it was stopped; the stop knows why.
        stop.ThrowIfStopped();
        throw;
    }
}

} // namespace workspace_server
