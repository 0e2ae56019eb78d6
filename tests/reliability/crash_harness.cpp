// Kills a writer process at random moments and checks what it leaves behind.
//
//   crash_harness [--kills N] [--seed S] [--settings]
//
// Workspace mode: the writer makes a seeded stream of changes to a copy of the demo
// workspace (and writes settings on the side) and is killed with SIGKILL after a random
// delay. After each kill the workspace must pass every check of CheckWorkspaceFile, the
// settings file those of CheckSettingsFile, and the workspace must hold exactly what a
// replay of the same calls holds just before or just after the last call the writer
// began: every change is whole or absent. The next round goes on from what the kill left.
// Settings mode: the same for a writer of the settings store alone.
// Exits 0 when every round passed; prints the seed so that a failure can be repeated.
#include "platform/settings_backend.h"
#include "tests/reliability/child_process.h"
#include "tests/reliability/settings_generations.h"
#include "tests/reliability/workspace_checks.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Command-line settings; ReadOptions replaces seed with a time-derived value unless --seed is
// given.
struct Options {
    int kills = 25;
    std::uint64_t seed = 0;
    bool settings = false;
};

struct Tally {
    int kills = 0;
    int corrupted = 0;
    long long calls = 0;
    // Counted by CompareWithReplay when the workspace equals the state before the last begun call,
    // and by SettingsRound when the stored generation is one behind the last begun.
    int cutMidCall = 0; // the last call began but left nothing: killed inside it
};

Options ReadOptions(int argc, char** argv) {
    Options options;
    // Reduced modulo 1000000007 so the printed seed stays short enough to pass back with --seed.
    options.seed = static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A flag without a value is ignored and the default stays; atoi gives 0 for a non-number,
        // so "--kills x" runs no rounds.
        if (arg == "--kills" && i + 1 < argc) {
            options.kills = std::atoi(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--settings") {
            options.settings = true;
        }
    }
    return options;
}

// The last number the writer put in its journal, among the lines that start with the
// prefix (0 when none).
long long LastJournaled(const fs::path& journal, const std::string& prefix) {
    std::ifstream in(journal);
    long long last = 0;
    for (std::string line; std::getline(in, line);) {
        // A line counts only when the prefix is followed by a digit. With prefix "" the call
        // numbers match and "s7" does not; with "s" only settings lines match. Later lines
        // overwrite earlier ones.
        bool digits = line.size() > prefix.size() && line.compare(0, prefix.size(), prefix) == 0 &&
                      std::isdigit(static_cast<unsigned char>(line[prefix.size()]));
        if (digits) {
            last = std::stoll(line.substr(prefix.size()));
        }
    }
    return last;
}

// Counts every line; the settings writer's journal holds one generation number per line, so this
// is the number of generations begun.
long long CountJournaled(const fs::path& journal) {
    std::ifstream in(journal);
    long long lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return lines;
}

// Fingerprints end at a "--" line; text after the last separator is dropped, so an unfinished
// fingerprint is never returned.
std::vector<std::string> ReadFingerprints(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> prints;
    std::string current;
    for (std::string line; std::getline(in, line);) {
        if (line == "--") {
            prints.push_back(current);
            current.clear();
        } else {
            current += line + "\n";
        }
    }
    return prints;
}

void CopyWorkspace(const fs::path& from, const fs::path& to) {
    // Clears SQLite side files of an earlier copy so none sits beside the new one; copy_file with
    // default options fails if the target exists, so the main file is removed too.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::remove(to.string() + suffix);
    }
    fs::copy_file(from, to);
}

class Harness {
public:
    explicit Harness(const Options& options) : options_(options), random_(options.seed) {
        settingsFile_ = work_ / "settings" / "settings.db";
        fs::create_directories(settingsFile_.parent_path());
        for (const char* dir : {"checkout", "scratch-live", "scratch-replay"}) {
            fs::create_directories(work_ / dir);
        }
        ::setenv("EXPLORER_SETTINGS_FILE", settingsFile_.c_str(), 1);
    }
    ~Harness() { fs::remove_all(work_); }

    int Run();

private:
    // Each child gets its settings file and a checkout directory under work_.
    std::map<std::string, std::string> Environment(const std::string& settings) const {
        return {{"EXPLORER_SETTINGS_FILE", settings},
                {"EXPLORER_CHECKOUT_DIR", (work_ / "checkout").string()}};
    }
    std::vector<std::string> WorkspaceRound(int round);
    std::vector<std::string> SettingsRound(int round);
    void KillAfterRandomDelay(reliability::ChildProcess& writer, int longest);
    std::vector<std::string> CompareWithReplay(std::uint64_t seed, long long lastCall);

    Options options_;
    std::mt19937_64 random_;
    // Keyed by process id so that harnesses running at once use separate directories.
    fs::path work_ = fs::temp_directory_path() / ("explorer-crash-" + std::to_string(::getpid()));
    // live_ is carried from round to round. base_ is its copy at the start of a round, and the
    // replay starts from base_.
    fs::path live_ = work_ / "Demo Plant.vxws";
    fs::path base_ = work_ / "base.vxws";
    fs::path settingsFile_;
    Tally tally_;
};

void Harness::KillAfterRandomDelay(reliability::ChildProcess& writer, int longest) {
    // The delay is 5 to 4 + longest ms, so longest 1500 gives 5..1504 ms.
    auto delay = std::chrono::milliseconds(5 + static_cast<int>(random_() % longest));
    std::this_thread::sleep_for(delay);
    writer.Kill();
    // Reaps the killed writer before any of its files are read.
    writer.Wait();
    ++tally_.kills;
}

// Replays the same seed from base_ and gets two fingerprints: one before call lastCall and one
// after it. The live workspace must equal one of them.
std::vector<std::string> Harness::CompareWithReplay(std::uint64_t seed, long long lastCall) {
    fs::path replay = work_ / "replay.vxws";
    fs::path prints = work_ / "replay.txt";
    CopyWorkspace(base_, replay);
    int status = reliability::RunToEnd(reliability::WriterProgram(),
                                       {"replay", replay.string(), std::to_string(seed),
                                        std::to_string(lastCall), prints.string(),
                                        (work_ / "scratch-replay").string()},
                                       Environment((work_ / "replay-settings.db").string()));
    std::vector<std::string> expected = ReadFingerprints(prints);
    // A replay that fails or writes no finished fingerprint is itself reported as a problem.
    if (status != 0 || expected.empty()) {
        return {"the replay failed (status " + std::to_string(status) + ")"};
    }
    std::string actual = reliability::WorkspaceFingerprint(live_);
    // back is the state after lastCall, so the begun call finished.
    if (actual == expected.back()) {
        return {};
    }
    // front is the state before lastCall: the writer was killed inside the call and left no trace.
    // With lastCall 0 both fingerprints are the same, so back matches first and nothing counts as
    // cut.
    if (actual == expected.front()) {
        ++tally_.cutMidCall;
        return {};
    }
    return {"the workspace matches no replay of calls " + std::to_string(lastCall - 1) + " or " +
            std::to_string(lastCall) + ":\n" + actual + "replays:\n" + expected.front() + "--\n" +
            expected.back()};
}

std::vector<std::string> Harness::WorkspaceRound(int round) {
    // Each round gets seed + round, the value Run prints for a failing round so it can be
    // repeated.
    const std::uint64_t seed = options_.seed + static_cast<std::uint64_t>(round);
    fs::path journal = work_ / "journal.txt";
    // Removed so LastJournaled sees only this round's lines.
    fs::remove(journal);
    // The snapshot the replay starts from, taken before the writer touches live_.
    CopyWorkspace(live_, base_);
    {
        reliability::ChildProcess writer(reliability::WriterProgram(),
                                         {"stream", live_.string(), std::to_string(seed),
                                          journal.string(), (work_ / "scratch-live").string()},
                                         Environment(settingsFile_.string()));
        KillAfterRandomDelay(writer, 1500);
    }
    // The writer journals each call number before making the call; the last one is added to the
    // calls begun.
    const long long lastCall = LastJournaled(journal, "");
    tally_.calls += lastCall;
    std::vector<std::string> problems = reliability::CheckWorkspaceFile(live_);
    for (std::string& problem : reliability::CheckSettingsFile(
             settingsFile_, static_cast<std::uint32_t>(LastJournaled(journal, "s")))) {
        problems.push_back(std::move(problem));
    }
    for (std::string& problem : CompareWithReplay(seed, lastCall)) {
        problems.push_back(std::move(problem));
    }
    // Runs before the next round's CopyWorkspace, which copies only the main file of live_ to
    // base_.
    reliability::Checkpoint(live_);
    return problems;
}

// The round number is unused; each writer continues from the generation stored last.
std::vector<std::string> Harness::SettingsRound(int) {
    fs::path journal = work_ / "journal.txt";
    fs::remove(journal);
    {
        reliability::ChildProcess writer(reliability::WriterProgram(),
                                         {"settings", journal.string()},
                                         Environment(settingsFile_.string()));
        KillAfterRandomDelay(writer, 300);
    }
    long long last = LastJournaled(journal, "");
    tally_.calls += CountJournaled(journal);
    auto problems = reliability::CheckSettingsFile(settingsFile_, static_cast<std::uint32_t>(last));
    std::optional<std::uint32_t> stored = reliability::StoredSettingsGeneration();
    // Resets this process's settings backend after StoredSettingsGeneration has read it, before
    // the next round's writer changes the file.
    platform::SettingsBackend::ResetDefault();
    // For example, journal last 12 and stored 11 means generation 12 began and did not land.
    if (problems.empty() && last > 0 && stored && *stored + 1 == last) {
        ++tally_.cutMidCall;
    }
    return problems;
}

int Harness::Run() {
    if (!options_.settings) {
        const char* seedFile = std::getenv("EXPLORER_TEST_DEMO_SEED");
        // Workspace mode needs the demo workspace; exit status 2 tells this apart from damage (1).
        if (!seedFile || !fs::exists(seedFile)) {
            std::fprintf(stderr, "EXPLORER_TEST_DEMO_SEED names no demo workspace\n");
            return 2;
        }
        // Copied once; later rounds go on from whatever the kills left.
        fs::copy_file(seedFile, live_);
    }
    for (int round = 0; round < options_.kills; ++round) {
        std::vector<std::string> problems =
            options_.settings ? SettingsRound(round) : WorkspaceRound(round);
        if (!problems.empty()) {
            ++tally_.corrupted;
            std::printf("round %d (seed %llu): %zu problems\n", round,
                        static_cast<unsigned long long>(options_.seed + round), problems.size());
            for (const std::string& problem : problems) {
                std::printf("  %s\n", problem.c_str());
            }
        }
    }
    std::printf("%s: seed %llu, kills %d, write calls begun %lld, killed inside a call %d, "
                "rounds with damage %d\n",
                options_.settings ? "settings store" : "workspace",
                static_cast<unsigned long long>(options_.seed), tally_.kills, tally_.calls,
                tally_.cutMidCall, tally_.corrupted);
    // Exits 1 when any round reported a problem.
    return tally_.corrupted == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Harness harness(ReadOptions(argc, argv));
    return harness.Run();
}
