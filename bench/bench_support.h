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
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

inline double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One line for tools/bench to collect: SUMMARY|<id>|<what>|<value>|<target>|<verdict>.
// `value` carries its own format (a ratio with 2 decimals, or a figure with its unit); the
// verdict is "-" when there is no target.
inline void Summary(const char* id, const char* what, const std::string& value, const char* target,
                    std::optional<bool> met) {
    const char* verdict = !met ? "-" : *met ? "met" : "missed";
    std::printf("SUMMARY|%s|%s|%s|%s|%s\n", id, what, value.c_str(), target, verdict);
    std::fflush(stdout);
}

// A ratio as Summary shows it: 2 decimals.
inline std::string Ratio(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ratio);
    return text;
}

// A plain figure as Summary shows it: 2 decimals and its unit ("0.42 ms/object").
inline std::string WithUnit(double value, const char* unit) {
    return Ratio(value) + " " + unit;
}

// Escapes text for an XML attribute as a plain program would: the bare work's own, not the
// project's, so that it stays the plain baseline.
inline void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

// Settings in `scratch`, never the user's.
inline void UseScratchSettings(const test_support::TempDir& scratch) {
    setenv("EXPLORER_SETTINGS_FILE", (scratch / "settings.db").c_str(), 1);
    setenv("EXPLORER_MACHINE_SETTINGS_FILE", (scratch / "machine-settings.db").c_str(), 1);
}

struct LargestFolder {
    std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace;
    workspace_server::Oid oid = 0;
    std::int64_t members = -1;
};

// Sets the largest top-level folder of the open workspace and its member count.
inline void FindLargestFolder(LargestFolder& largest) {
    auto& store = largest.workspace->Store();
    for (const auto& folder : store.Folders().Members(store.RootFolder(), "FolderBase")) {
        std::int64_t count = store.Folders().CountMembers(folder.oid);
        if (count > largest.members) {
            largest.oid = folder.oid;
            largest.members = count;
        }
    }
}

// What a folder benchmark measures: a workspace file, or, without one, how many objects a
// generated workspace holds (half of them in one folder).
struct FolderArguments {
    std::filesystem::path file;
    int objects = 100000;
};

// Reads "[--objects N] [FILE]"; nothing, after saying why, when they cannot be read.
inline std::optional<FolderArguments> ReadFolderArguments(int argc, char** argv) {
    FolderArguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--objects" && i + 1 < argc) {
            arguments.objects = std::atoi(argv[++i]);
        } else if (!argument.starts_with("--")) {
            arguments.file = argument;
        } else {
            arguments.objects = 0;
        }
        if (arguments.objects < 2) {
            std::fprintf(stderr, "usage: %s [--objects N (at least 2)] [FILE]\n", argv[0]);
            return std::nullopt;
        }
    }
    return arguments;
}

// Opens `file`, or, when it is empty, a workspace of `objects` objects with half of them in
// one folder generated in `scratch`, and finds its largest top-level folder. Nothing when
// it cannot be opened.
inline std::optional<LargestFolder> OpenLargestFolder(std::filesystem::path file,
                                                      const test_support::TempDir& scratch,
                                                      int objects = 100000) {
    if (file.empty()) {
        file = scratch / "generated.vxws";
        auto report = workspace_server::GenerateWorkspace(file, objects, objects / 2);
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
    FindLargestFolder(largest);
    std::printf("largest folder: OID %d with %lld members\n", largest.oid,
                static_cast<long long>(largest.members));
    return largest;
}

} // namespace bench
