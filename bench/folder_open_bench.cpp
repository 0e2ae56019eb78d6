// Measures the server side of opening a large folder: the folder services'
// GetFolderContents over the largest folder of a generated workspace.
//   folder_open_bench [FILE]
// Without FILE a workspace of 100000 objects with a folder of 50000 is generated first.

#include "platform/error_info.h"
#include "platform/xml.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/sample/workspace_generator.h"
#include "workspace_server/services/embedded_folder_services.h"
#include "workspace_server/services/embedded_workspace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the work `runs` times; returns the times in milliseconds, sorted.
std::vector<double> Time(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        work();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times;
}

void Report(const char* what, const std::vector<double>& times) {
    std::printf("%-44s min %8.1f ms   median %8.1f ms   max %8.1f ms\n", what, times.front(),
                times[times.size() / 2], times.back());
}

} // namespace

int main(int argc, char** argv) {
    test_support::TempDir scratch;
    std::filesystem::path file =
        argc > 1 ? std::filesystem::path(argv[1]) : scratch / "generated.vxws";
    if (argc <= 1) {
        auto report = workspace_server::GenerateWorkspace(file, 100000, 50000);
        std::printf("generated %d objects in %d folders in %lld ms\n", report.objects,
                    report.folders, static_cast<long long>(report.elapsed.count()));
    }

    auto workspace = std::make_shared<workspace_server::EmbeddedWorkspace>();
    workspace->Bind(file, "bench");
    if (Failed(workspace->Open())) {
        std::fprintf(stderr, "cannot open %s\n", file.string().c_str());
        return 1;
    }
    workspace_server::Oid largest = 0;
    std::int64_t members = -1;
    auto& store = workspace->Store();
    for (const auto& folder : store.Folders().Members(store.RootFolder(), "FolderBase")) {
        std::int64_t count = store.Folders().CountMembers(folder.oid);
        if (count > members) {
            largest = folder.oid;
            members = count;
        }
    }
    std::printf("largest folder: OID %d with %lld members\n", largest,
                static_cast<long long>(members));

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
    std::printf("reply: %zu bytes\n", reply.size());
    Report("GetFolderContents, plus an attribute column", Time(runs, fetch(withAttribute)));
    pugi::xml_document document;
    Report("parse of the reply (strict loader)",
           Time(runs, [&] { platform::LoadXml(reply, document); }));
    return 0;
}
