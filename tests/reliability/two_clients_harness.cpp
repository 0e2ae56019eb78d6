// Two users edit one workspace file at the same time, from two processes.
//
//   two_clients_harness [--edits N] [--seed S]
//
// Each user makes N/2 changes (attribute edits of the same few values in several cases,
// new folders in the root folder) as fast as the server takes them. Afterwards no accepted
// change may be missing (CheckEditLogs) and the file must pass CheckWorkspaceFile.
// Prints the figures and the seed; exits 0 when nothing was lost.
#include "tests/reliability/child_process.h"
#include "tests/reliability/edit_log_checks.h"
#include "tests/reliability/workspace_checks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    int edits = 300;
    std::uint64_t seed = static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--edits") {
            edits = std::atoi(argv[i + 1]);
        } else if (arg == "--seed") {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        }
    }
    const char* demo = std::getenv("EXPLORER_TEST_DEMO_SEED");
    if (!demo || !fs::exists(demo)) {
        std::fprintf(stderr, "EXPLORER_TEST_DEMO_SEED names no demo workspace\n");
        return 2;
    }
    fs::path work = fs::temp_directory_path() / ("explorer-two-" + std::to_string(::getpid()));
    fs::create_directories(work);
    fs::path workspace = work / "Demo Plant.vxws";
    fs::copy_file(demo, workspace);
    std::map<std::string, std::string> environment{
        {"EXPLORER_SETTINGS_FILE", (work / "settings.db").string()}};

    const std::vector<std::string> users{"alice", "bob"};
    std::vector<std::pair<std::string, fs::path>> logs;
    auto started = std::chrono::steady_clock::now();
    {
        std::vector<std::unique_ptr<reliability::ChildProcess>> clients;
        for (std::size_t i = 0; i < users.size(); ++i) {
            logs.emplace_back(users[i], work / (users[i] + ".log"));
            clients.push_back(std::make_unique<reliability::ChildProcess>(
                reliability::WriterProgram(),
                std::vector<std::string>{"edits", workspace.string(), users[i],
                                         std::to_string(seed + i), std::to_string(edits / 2),
                                         logs.back().second.string()},
                environment));
        }
        for (auto& client : clients) {
            if (client->Wait() != 0) {
                std::printf("a client failed\n");
                return 1;
            }
        }
    }
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);

    reliability::EditTally tally = reliability::CheckEditLogs(workspace, logs);
    for (std::string& problem : reliability::CheckWorkspaceFile(workspace)) {
        tally.problems.push_back(std::move(problem));
    }
    for (const std::string& refusal : tally.busyRefusals) {
        std::printf("  busy: %s\n", refusal.c_str());
    }
    for (const std::string& problem : tally.problems) {
        std::printf("  %s\n", problem.c_str());
    }
    std::printf("two clients: seed %llu, %.1f s, attribute edits %d, new folders %d, lost %d, "
                "busy refusals %d, other refusals %d\n",
                static_cast<unsigned long long>(seed), seconds.count(), tally.edits, tally.folders,
                tally.lost, tally.busy, tally.refused);
    fs::remove_all(work);
    return tally.problems.empty() ? 0 : 1;
}
