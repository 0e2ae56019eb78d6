// The XMpLant reader: any text is a plant model or E_INVALIDARG.
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/fuzz_workspace.h"
#include "workspace_server/packages/xmplant_reader.h"

namespace {

int FuzzXMpLant(const std::uint8_t* data, std::size_t size) {
    fuzz::RunExpectingServiceErrors(
        [&] { workspace_server::XMpLantReader::Read(fuzz::Text(data, size), "fuzz.xml"); });
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(xmplant, FuzzXMpLant);
