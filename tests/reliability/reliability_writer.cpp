// The writer process of the crash and two-client harnesses: it changes a workspace (or the
// settings) through the same service entry points the Explorer uses, and is killed or
// raced against another one by the harness.
#include "platform/error_info.h"
#include "platform/text.h"
#include "platform/variant_array.h"
#include "tests/reliability/client_edits.h"
#include "tests/reliability/settings_generations.h"
#include "tests/reliability/workspace_checks.h"
#include "tests/reliability/write_stream.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Appends a line with one write(2): it is in the file before the next step begins,
// whenever the process is killed.
class Journal {
public:
    explicit Journal(const std::string& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644)) {}
    ~Journal() { ::close(fd_); }
    void Line(const std::string& text) {
        std::string line = text + "\n";
        [[maybe_unused]] ssize_t written = ::write(fd_, line.data(), line.size());
    }

private:
    int fd_;
};

std::shared_ptr<workspace_server::EmbeddedWorkspace> OpenWorkspace(const std::string& file,
                                                                   const std::string& user) {
    auto workspace = std::make_shared<workspace_server::EmbeddedWorkspace>(user);
    workspace->Bind(file, "Demo Plant");
    if (Failed(workspace->Open())) {
        auto error = platform::GetErrorInfo();
        std::fprintf(stderr, "cannot open %s: %s\n", file.c_str(),
                     error ? error->Description().c_str() : "");
        std::exit(2);
    }
    return workspace;
}

std::uint32_t NextSettingsGeneration() {
    return reliability::StoredSettingsGeneration().value_or(0) + 1;
}

// stream <workspace> <seed> <journal> <scratch dir>: writes until killed, naming every
// write call in the journal before making it; every fourth call also writes a settings
// generation ("s<g>" in the journal).
int Stream(const std::vector<std::string>& args) {
    auto workspace = OpenWorkspace(args[0], reliability::kWriterUser);
    Journal journal(args[2]);
    std::uint32_t generation = NextSettingsGeneration();
    reliability::WriteStream stream(workspace, std::stoull(args[1]), args[3],
                                    [&](std::int64_t call) {
                                        if (call % 4 == 0) {
                                            journal.Line("s" + std::to_string(generation));
                                            reliability::WriteSettingsGeneration(generation++);
                                        }
                                        journal.Line(std::to_string(call));
                                        return true;
                                    });
    stream.Run();
    return 0;
}

// replay <workspace> <seed> <calls> <out> <scratch dir>: makes the first calls - 1 write
// calls and writes the fingerprint, then the next one and writes it again (once for 0).
int Replay(const std::vector<std::string>& args) {
    auto workspace = OpenWorkspace(args[0], reliability::kWriterUser);
    const std::int64_t last = std::stoll(args[2]);
    std::ofstream out(args[3]);
    auto fingerprint = [&] { out << reliability::WorkspaceFingerprint(args[0]) << "--\n"; };
    reliability::WriteStream stream(workspace, std::stoull(args[1]), args[4],
                                    [&](std::int64_t call) {
                                        if (call == last || call == last + 1) {
                                            fingerprint();
                                        }
                                        return call <= last;
                                    });
    stream.Run();
    return 0;
}

// settings <journal>: writes settings generations until killed.
int Settings(const std::vector<std::string>& args) {
    Journal journal(args[0]);
    for (std::uint32_t generation = NextSettingsGeneration();; ++generation) {
        journal.Line(std::to_string(generation));
        reliability::WriteSettingsGeneration(generation);
    }
}

// edits <workspace> <user> <seed> <count> <log>: one client's interleaved edits.
int Edits(const std::vector<std::string>& args) {
    auto workspace = OpenWorkspace(args[0], args[1]);
    std::ofstream log(args[4]);
    reliability::ClientEdits edits(workspace, args[1], std::stoull(args[2]), log);
    edits.Run(std::stoi(args[3]));
    return 0;
}

// hold <workspace> <ready file> <ms>: holds the write lock as a long change would, then
// gives it up without changing anything.
int Hold(const std::vector<std::string>& args) {
    sqlite3* db = nullptr;
    if (sqlite3_open(args[0].c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot take the write lock: %s\n", sqlite3_errmsg(db));
        return 2;
    }
    std::ofstream(args[1]) << "held\n";
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(args[2])));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

// newfolder <workspace> <parent folder name> <name>: files a new folder, as another
// user's Explorer does.
int NewFolder(const std::vector<std::string>& args) {
    auto workspace = OpenWorkspace(args[0], "colleague");
    auto found = workspace->Store().Objects().FindByName(args[1]);
    std::int32_t oid = 0;
    workspace_server::EmbeddedFolderServices folders;
    if (found.empty() ||
        Failed(folders.NewFolder("Folder", args[2], found.front().oid, workspace, oid))) {
        std::fprintf(stderr, "cannot make the folder\n");
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    struct Mode {
        const char* name;
        std::size_t arguments;
        int (*run)(const std::vector<std::string>&);
    };
    static const Mode modes[] = {{"stream", 4, Stream},     {"replay", 5, Replay},
                                 {"settings", 1, Settings}, {"edits", 5, Edits},
                                 {"hold", 3, Hold},         {"newfolder", 3, NewFolder}};
    std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    for (const Mode& mode : modes) {
        if (argc >= 2 && std::string(argv[1]) == mode.name && args.size() == mode.arguments) {
            return mode.run(args);
        }
    }
    std::fprintf(stderr, "usage: reliability_writer stream|replay|settings|edits|hold|newfolder "
                         "arguments...\n");
    return 1;
}
