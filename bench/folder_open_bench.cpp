// Measures the server side of opening a large folder: the folder services'
// GetFolderContents over the largest folder of a generated workspace.
//   folder_open_bench [FILE]
// Without FILE a workspace of 100000 objects with a folder of 50000 is generated first.

#include "bench/bench_support.h"
#include "platform/error_info.h"
#include "platform/xml.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/sample/workspace_generator.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using bench::Clock;
using bench::Milliseconds;
using bench::Report;

namespace {

// Runs the work `runs` times; returns the times in milliseconds, sorted.
std::vector<double> Time(int runs, const std::function<void()>& work) {
    // Each run is timed separately, so a run's work includes whatever it leaves for the next run
    // to clean up.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        work();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace

int main(int argc, char** argv) {
    test_support::TempDir scratch;
    std::optional<bench::LargestFolder> folder =
        bench::OpenLargestFolder(argc > 1 ? argv[1] : "", scratch);
    if (!folder) {
        return 1;
    }
    auto workspace = folder->workspace;
    workspace_server::Oid largest = folder->oid;

    const std::string defaultColumns =
        "<Columns><Column ColID=\"1\" Type=\"DisplayName\"/><Column ColID=\"2\" Type=\"Class\"/>"
        "<Column ColID=\"3\" Type=\"OID\"/><Column ColID=\"4\" Type=\"In Scope\"/>"
        "<Column ColID=\"5\" Type=\"Claim Status\"/><Column ColID=\"6\" Type=\"Claimed By\"/>"
        "<Column ColID=\"7\" Type=\"Shared\"/></Columns>";
    const std::string withAttribute =
        defaultColumns.substr(0, defaultColumns.size() - 10) +
        "<Column ColID=\"8\" Type=\"Attribute\" Attribute=\"DesignPressure\" Case=\"Design\" "
        "/></Columns>";

    workspace_server::EmbeddedFolderServices services;
    std::string reply;
    // Returns a work closure that keeps its own copy of the request and shares services,
    // workspace, largest and reply by reference. Each call overwrites reply, and a failure exits
    // with 1.
    auto fetch = [&](const std::string& request) {
        return [&, request] {
            if (Failed(services.GetFolderContents(workspace, largest, request, "", reply))) {
                auto error = platform::GetErrorInfo();
                std::fprintf(stderr, "GetFolderContents failed: %s\n",
                             error ? error->Description().c_str() : "");
                std::exit(1);
            }
        };
    };
    const int runs = 7;
    Report("GetFolderContents, 7 default columns", Time(runs, fetch(defaultColumns)));
    // reply now holds the last default-column reply, so this size is for the seven-column request.
    std::printf("reply: %zu bytes\n", reply.size());
    Report("GetFolderContents, plus an attribute column", Time(runs, fetch(withAttribute)));
    pugi::xml_document document;
    // reply holds the attribute-column reply from the runs before, so that is the text whose parse
    // is timed.
    Report("parse of the reply (strict loader)",
           Time(runs, [&] { platform::LoadXml(reply, document); }));
    return 0;
}
