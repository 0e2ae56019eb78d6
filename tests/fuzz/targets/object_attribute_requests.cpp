// The attributes view's assert, remove and change-class requests on the demo workspace, in
// a transaction that is rolled back. The first byte picks the request.
#include "workspace_server/services/attributes/object_attribute_requests.h"

#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/fuzz_workspace.h"
#include "workspace_server/services/core/service_operation.h"

namespace {

int FuzzObjectAttributeRequests(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t which = data[0] % 3;
    fuzz::RunRolledBack([&](workspace_server::ServiceContext& context) {
        pugi::xml_document document;
        workspace_server::ParseRequest(fuzz::Text(data + 1, size - 1), document);
        workspace_server::ObjectAttributeRequests requests(context.store, context.author);
        if (which == 0) {
            requests.Assert(document.document_element());
        } else if (which == 1) {
            requests.Remove(document.document_element());
        } else {
            requests.ChangeClass(document.document_element());
        }
    });
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(object_attribute_requests, FuzzObjectAttributeRequests);
