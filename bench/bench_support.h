#pragma once

// What the benchmarks share: times in milliseconds, their report line, and the largest
// folder of a workspace (generated when no file is named).

#include "tests/support/temp_dir.h"
#include "workspace_server/sample/workspace_generator.h"
#include "workspace_server/services/core/embedded_workspace.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One line: the fastest, the median and the slowest of the times.
inline void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-44s min %8.1f ms   median %8.1f ms   max %8.1f ms\n", what, times.front(),
                times[times.size() / 2], times.back());
}

struct LargestFolder {
    std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace;
    workspace_server::Oid oid = 0;
    std::int64_t members = -1;
};

// Opens `file`, or, when it is empty, a workspace of 100000 objects with a folder of 50000
// generated in `scratch`, and finds its largest top-level folder. Nothing when it cannot
// be opened.
inline std::optional<LargestFolder> OpenLargestFolder(std::filesystem::path file,
                                                      const test_support::TempDir& scratch) {
    if (file.empty()) {
        file = scratch / "generated.vxws";
        auto report = workspace_server::GenerateWorkspace(file, 100000, 50000);
        std::printf("generated %d objects in %d folders in %lld ms\n", report.objects,
                    report.folders, static_cast<long long>(report.elapsed.count()));
    }
    LargestFolder largest;
    largest.workspace = std::make_shared<workspace_server::EmbeddedWorkspace>();
    largest.workspace->Bind(file, "bench");
    if (Failed(largest.workspace->Open())) {
        std::fprintf(stderr, "cannot open %s\n", file.string().c_str());
        return std::nullopt;
    }
    auto& store = largest.workspace->Store();
    for (const auto& folder : store.Folders().Members(store.RootFolder(), "FolderBase")) {
        std::int64_t count = store.Folders().CountMembers(folder.oid);
        if (count > largest.members) {
            largest.oid = folder.oid;
            largest.members = count;
        }
    }
    std::printf("largest folder: OID %d with %lld members\n", largest.oid,
                static_cast<long long>(largest.members));
    return largest;
}

} // namespace bench
