// The data service: any request text is a Query, a Change or E_INVALIDARG. A query runs on
// the demo workspace, a change too in a transaction that is rolled back; either reply is
// well-formed XML.
#include "platform/xml.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/fuzz_workspace.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/queries/change_request.h"
#include "workspace_server/services/queries/data_service_request.h"
#include "workspace_server/services/queries/query_stop.h"

namespace {

void CheckReply(const std::string& reply) {
    pugi::xml_document document;
    fuzz::Check(platform::LoadXml(reply, document).ok, "a data service reply is well-formed XML");
}

void RunChange(const pugi::xml_node& change) {
    fuzz::RunRolledBack([&](workspace_server::ServiceContext& context) {
        auto workspace = std::static_pointer_cast<workspace_server::EmbeddedWorkspace>(
            context.workspace.shared_from_this());
        CheckReply(workspace_server::ChangeRequest(workspace).Run(change));
    });
}

int FuzzDataServiceQuery(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<const workspace_server::DataServiceRequest> request;
    fuzz::RunExpectingServiceErrors(
        [&] { request = workspace_server::DataServiceRequest::Read(fuzz::Text(data, size)); });
    if (!request) {
        return 0;
    }
    if (request->GetKind() == workspace_server::DataServiceRequest::Kind::Change) {
        RunChange(request->Root());
        return 0;
    }
    fuzz::RunExpectingServiceErrors([&] {
        // A limit keeps a slow plan from stalling the fuzzer; it ends as E_ABORT.
        workspace_server::QueryStop stop(workspace_server::SystemSteadyClock(),
                                         std::chrono::seconds(2));
        std::string reply;
        workspace_server::ExecuteQuery(fuzz::DemoStore(), request->Root(), stop, reply);
        CheckReply(reply);
    });
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(data_service_query, FuzzDataServiceQuery);
