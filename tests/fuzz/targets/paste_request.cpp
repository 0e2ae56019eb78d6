// The server's paste request: any text is a request or E_INVALIDARG, and a request read
// names each object once and a source folder for every move.
#include "workspace_server/services/folders/paste_request.h"

#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/fuzz_workspace.h"

#include <set>

namespace {

int FuzzPasteRequest(const std::uint8_t* data, std::size_t size) {
    fuzz::RunExpectingServiceErrors([&] {
        using workspace_server::PasteRequest;
        PasteRequest request = PasteRequest::Read(fuzz::Text(data, size));
        std::set<workspace_server::Oid> distinct(request.objects.begin(), request.objects.end());
        fuzz::Check(distinct.size() == request.objects.size(), "each object is pasted once");
        fuzz::Check(request.type != workspace_server::PasteType::Move ||
                        request.fromFolder.has_value(),
                    "a move names its source folder");
    });
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(paste_request, FuzzPasteRequest);
