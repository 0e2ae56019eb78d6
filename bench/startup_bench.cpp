// Times the Explorer's start-up against the least a Qt program does to show a window:
// startup_probe "Demo Plant" (the Explorer's start-up, ended at its first paint with the
// folder tree filled) and empty_window (an empty QMainWindow, ended at its first paint),
// both whole processes on the offscreen platform, from spawn to exit, in scratch settings
// and workspace folders.
//   startup_bench [--runs N] [--warmups N]
// Defaults: 7 runs of each after 2 warm-up runs; the demo workspace is created first, by a
// run of its own.

#include "bench/bench_support.h"
#include "tests/support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using bench::Clock;
using bench::Median;
using bench::Milliseconds;

namespace {

const char* const kProbe = STARTUP_PROBE;
const char* const kEmptyWindow = EMPTY_WINDOW;

// Points everything the programs read or write at the scratch folder: no user's settings
// or workspaces are touched.
void UseScratchEnvironment(const test_support::TempDir& scratch) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("EXPLORER_SETTINGS_FILE", (scratch / "settings.db").c_str(), 1);
    setenv("EXPLORER_MACHINE_SETTINGS_FILE", (scratch / "machine-settings.db").c_str(), 1);
    setenv("EXPLORER_WORKSPACES_DIR", (scratch / "workspaces").c_str(), 1);
    setenv("EXPLORER_CHECKOUT_DIR", (scratch / "checkout").c_str(), 1);
    setenv("EXPLORER_DOCUMENTS_DIR", (scratch / "documents").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    unsetenv("EXPLORER_TRACE_FILE");
}

// Runs a program to its end, its output into `log`; its time from spawn to exit in
// milliseconds, or nothing (said on stderr, with the log) when it fails.
std::optional<double> TimeProcess(std::vector<std::string> command,
                                  const std::filesystem::path& log) {
    std::vector<char*> arguments;
    for (std::string& argument : command) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);

    auto start = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
    int status = 0;
    bool ended = spawned == 0 && waitpid(pid, &status, 0) == pid;
    double elapsed = Milliseconds(Clock::now() - start);
    posix_spawn_file_actions_destroy(&actions);

    if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return elapsed;
    }
    std::fprintf(stderr, "%s failed (%s); its output:\n", arguments[0],
                 spawned != 0 ? std::strerror(spawned) : "exit status");
    std::cerr << std::ifstream(log).rdbuf() << std::endl;
    return std::nullopt;
}

struct Programs {
    std::vector<std::string> explorer{kProbe, "Demo Plant"};
    std::vector<std::string> emptyWindow{kEmptyWindow};
    std::filesystem::path log;
};

struct Times {
    std::vector<double> explorer;
    std::vector<double> emptyWindow;
};

// Runs both programs `runs` times, alternately, so that a change in the machine's load
// falls on both alike.
std::optional<Times> RunBoth(const Programs& programs, int runs) {
    Times times;
    for (int i = 0; i < runs; ++i) {
        std::optional<double> empty = TimeProcess(programs.emptyWindow, programs.log);
        std::optional<double> explorer = TimeProcess(programs.explorer, programs.log);
        if (!empty || !explorer) {
            return std::nullopt;
        }
        times.emptyWindow.push_back(*empty);
        times.explorer.push_back(*explorer);
    }
    return times;
}

bool ReadCount(const char* text, int& count) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 1000) {
        return false;
    }
    count = static_cast<int>(value);
    return true;
}

bool ReadOptions(int argc, char** argv, int& runs, int& warmups) {
    for (int i = 1; i < argc; i += 2) {
        std::string option = argv[i];
        int* count = option == "--runs" ? &runs : option == "--warmups" ? &warmups : nullptr;
        if (!count || i + 1 >= argc || !ReadCount(argv[i + 1], *count)) {
            return false;
        }
    }
    return runs > 0;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 7;
    int warmups = 2;
    if (!ReadOptions(argc, argv, runs, warmups)) {
        std::fprintf(stderr, "usage: %s [--runs N] [--warmups N]\n", argv[0]);
        return 2;
    }
    test_support::TempDir scratch;
    UseScratchEnvironment(scratch);
    Programs programs;
    programs.log = scratch / "output.log";

    // The first start writes the demo workspace into the empty workspace folder.
    std::optional<double> firstRun = TimeProcess(programs.explorer, programs.log);
    if (!firstRun || !std::filesystem::exists(scratch / "workspaces" / "Demo Plant.vxws")) {
        std::fprintf(stderr, "the first start did not create the demo workspace\n");
        return 1;
    }
    std::printf("first start, creating the demo workspace: %.1f ms\n", *firstRun);
    std::optional<Times> times;
    if (!RunBoth(programs, warmups) || !(times = RunBoth(programs, runs))) {
        return 1;
    }
    bench::Report("explorer \"Demo Plant\", to its first paint", times->explorer);
    bench::Report("empty QMainWindow, to its first paint", times->emptyWindow);

    double ratio = Median(times->explorer) / Median(times->emptyWindow);
    std::string what =
        "start-up: explorer / empty QMainWindow (medians of " + std::to_string(runs) + ")";
    bench::Summary("P6", what.c_str(), bench::Ratio(ratio), "<= 1.2", ratio <= 1.2);
    return 0;
}
