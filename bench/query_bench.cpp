// Measures the data service on a large folder: a query selecting three attributes of the
// 50000 objects of a generated workspace's largest folder, ordered by one of them, run
// through a data service call as the query editor runs it, synchronously and in the
// background (a worker with its own connection, the end delivered through the
// user-interface dispatcher). The baseline, measured in the same run, is the folder
// services' GetFolderContents of the same folder with the same three attribute columns.
//   query_bench [FILE]
// Without FILE a workspace of 100000 objects with a folder of 50000 is generated first.
// Settings (the query time limit) go to a scratch file, never the user's.

#include "bench/bench_support.h"
#include "platform/error_info.h"
#include "platform/settings_backend.h"
#include "platform/ui_dispatcher.h"
#include "server/data_service_call.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using bench::Clock;
using bench::Milliseconds;

namespace {

constexpr int kWarmUps = 1;
constexpr int kRuns = 7;

[[noreturn]] void Fail(const char* what) {
    auto error = platform::GetErrorInfo();
    std::fprintf(stderr, "%s failed: %s\n", what, error ? error->Description().c_str() : "");
    std::exit(1);
}

// Runs the work after the warm-ups; returns the times in milliseconds, sorted.
std::vector<double> Time(const std::function<void()>& work) {
    for (int i = 0; i < kWarmUps; ++i) {
        work();
    }
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        auto start = Clock::now();
        work();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times;
}

double Median(const std::vector<double>& sorted) {
    return sorted[sorted.size() / 2];
}

// One request on a new call, as the query editor submits it; returns the reply.
std::string RunCall(const WorkspacePtr& workspace, const std::string& request, bool background) {
    std::shared_ptr<IVXDataServiceCall> call;
    if (Failed(workspace->CreateDataServiceCall(call)) || Failed(call->Reset(0)) ||
        Failed(call->SetRequest(request)) || Failed(call->Execute(background))) {
        Fail("the data service call");
    }
    std::int32_t state = kDataServiceCallRunning;
    while (state == kDataServiceCallRunning) {
        platform::DefaultUiDispatcher().WaitAndRunPosted(std::chrono::milliseconds(50));
        call->GetState(state);
    }
    std::string reply;
    if (state != kDataServiceCallCompleted) {
        HRESULT error = S_OK;
        call->GetError(error);
        Fail("the query");
    }
    call->GetResponse(reply);
    return reply;
}

} // namespace

int main(int argc, char** argv) {
    test_support::TempDir scratch;
    test_support::ScopedEnv settings(platform::SettingsBackend::kUserFileVariable,
                                     (scratch / "settings.db").string());
    test_support::ScopedEnv machine(platform::SettingsBackend::kMachineFileVariable,
                                    (scratch / "machine.db").string());
    std::optional<bench::LargestFolder> folder =
        bench::OpenLargestFolder(argc > 1 ? argv[1] : "", scratch);
    if (!folder) {
        return 1;
    }
    WorkspacePtr workspace = folder->workspace;
    const std::string oid = std::to_string(folder->oid);

    const std::string query =
        "<Query Class=\"Object\"><Select><Field Name=\"Name\"/><Attribute "
        "Name=\"DesignPressure\"/><Attribute Name=\"DesignTemperature\"/><Attribute "
        "Name=\"Material\"/></Select><Where><InFolder OID=\"" +
        oid + "\"/></Where><OrderBy><Attribute Name=\"DesignPressure\"/></OrderBy></Query>";
    const std::string columns =
        "<Columns><Column ColID=\"1\" Type=\"DisplayName\"/><Column ColID=\"2\" "
        "Type=\"Attribute\" Attribute=\"DesignPressure\" Case=\"Design\"/><Column ColID=\"3\" "
        "Type=\"Attribute\" Attribute=\"DesignTemperature\" Case=\"Design\"/><Column ColID=\"4\" "
        "Type=\"Attribute\" Attribute=\"Material\" Case=\"Design\"/></Columns>";

    workspace_server::EmbeddedFolderServices services;
    std::string contents;
    std::vector<double> baseline = Time([&] {
        if (Failed(services.GetFolderContents(workspace, folder->oid, columns, "", contents))) {
            Fail("GetFolderContents");
        }
    });
    bench::Report("baseline: GetFolderContents, name + 3 attributes", baseline);
    std::printf("baseline reply: %zu bytes\n", contents.size());

    std::string reply;
    std::vector<double> synchronous = Time([&] { reply = RunCall(workspace, query, false); });
    bench::Report("query, synchronous", synchronous);
    std::vector<double> background = Time([&] { reply = RunCall(workspace, query, true); });
    bench::Report("query, background (own connection)", background);
    std::printf("query reply: %zu bytes, %d rows\n", reply.size(),
                std::atoi(reply.c_str() + reply.find("Rows=\"") + 6));
    std::printf("median ratio to the baseline: synchronous %.2f, background %.2f\n",
                Median(synchronous) / Median(baseline), Median(background) / Median(baseline));
    return 0;
}
