/*
 * Maps workspace names to database files in one folder, and creates, lists and opens them. Each
 * name passes NameProblem before it becomes a path, so it stays a single file name inside folder_
 * with the catalog's extension. Build writes a new workspace to a uniquely named temporary file,
 * optionally seeds it, and only then moves it to its final name without replacing an existing
 * file. List first makes the demo workspace when the folder holds none.
 */
#include "workspace_server/model/workspace_catalog.h"

#include "platform/user_folders.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace workspace_server {

namespace {

// The longest file name most file systems take, in bytes.
constexpr std::size_t kMaxFileName = 255;

void RemoveDatabaseFiles(const std::filesystem::path& file) {
    std::error_code ignored;
    // Also removes the -wal, -shm and -journal files that SQLite may leave beside a database;
    // failures are ignored because this only cleans up after an error.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(file.string() + suffix, ignored);
    }
}

void MakeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // An existing folder is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw StorageError(STG_E_ACCESSDENIED, "The workspaces folder " + folder.string() +
                                                   " cannot be made (" + error.message() + ").");
    }
}

// Moves the finished file into place unless a file of that name exists already.
bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // RENAME_NOREPLACE makes the existence check and the move one step; EEXIST means a workspace
    // of that name already exists.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // EINVAL or ENOSYS means the no-replace flag is not supported; any other error throws.
    if (errno != EINVAL && errno != ENOSYS) {
        throw StorageError(STG_E_ACCESSDENIED, "The workspace file " + to.string() +
                                                   " cannot be written (" +
                                                   std::generic_category().message(errno) + ").");
    }
    // A file system without the no-replace move: check, then move.
    std::error_code error;
    if (std::filesystem::exists(to, error)) {
        return false;
    }
    // Throws std::filesystem::filesystem_error on failure.
    std::filesystem::rename(from, to);
    return true;
}

} // namespace

std::filesystem::path WorkspaceCatalog::DefaultFolder() {
    std::filesystem::path own = platform::PathFromVariable(std::string(kFolderVariable).c_str());
    // The default is used when the variable yields an empty path.
    return own.empty() ? platform::UserDataFolder() / "explorer" / "workspaces" : own;
}

std::string WorkspaceCatalog::NameProblem(std::string_view name) {
    if (name.empty()) {
        return "A workspace needs a name.";
    }
    if (name.find('\0') != std::string_view::npos) {
        return "A workspace name cannot hold a NUL character.";
    }
    std::string quoted = "The workspace name \"" + std::string(name) + "\" ";
    if (name.find('/') != std::string_view::npos) {
        return quoted + "cannot hold \"/\".";
    }
    if (name.find("..") != std::string_view::npos) {
        return quoted + "cannot hold \"..\".";
    }
    // front() is reached only for a non-empty name. A leading dot is refused, which also keeps
    // names apart from the ".new-workspace-" temporary files.
    if (name.front() == '.') {
        return quoted + "cannot begin with \".\".";
    }
    // The name together with kExtension must fit within the 255-byte limit.
    if (name.size() + kExtension.size() > kMaxFileName) {
        return quoted + "is too long.";
    }
    return {};
}

WorkspaceCatalog::WorkspaceCatalog(std::filesystem::path folder, ChangeAuthor author,
                                   Seeder demoSeeder, SqliteOptions options)
    : folder_(std::move(folder)), author_(std::move(author)), demoSeeder_(std::move(demoSeeder)),
      options_(options) {}

std::filesystem::path WorkspaceCatalog::PathOf(std::string_view name) const {
    std::string problem = NameProblem(name);
    if (!problem.empty()) {
        throw StorageError(STG_E_INVALIDNAME, problem);
    }
    return folder_ / (std::string(name) + std::string(kExtension));
}

std::vector<std::string> WorkspaceCatalog::Names() const {
    std::vector<std::string> names;
    std::error_code error;
    // With an error code, an unreadable or missing folder ends the loop at once instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::filesystem::path& path = entry.path();
        std::string stem = path.stem().string();
        // IsValidName skips files whose stem would fail NameProblem, such as the dot-prefixed
        // temporaries.
        if (path.extension() == kExtension && entry.is_regular_file(error) && IsValidName(stem)) {
            names.push_back(stem);
        }
    }
    // Names are sorted by byte order.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> WorkspaceCatalog::List() {
    EnsureDemo();
    return Names();
}

bool WorkspaceCatalog::Exists(std::string_view name) {
    std::error_code error;
    // IsValidName is checked first so that PathOf does not throw for a bad name.
    return IsValidName(name) && std::filesystem::is_regular_file(PathOf(name), error);
}

std::unique_ptr<WorkspaceStore> WorkspaceCatalog::Open(std::string_view name) {
    // Called first so that a bad name throws STG_E_INVALIDNAME rather than STG_E_FILENOTFOUND.
    std::filesystem::path path = PathOf(name);
    if (!Exists(name)) {
        throw StorageError(STG_E_FILENOTFOUND,
                           "There is no workspace named \"" + std::string(name) + "\".");
    }
    auto store = WorkspaceStore::OpenExisting(path, options_);
    // A file with the right name but no workspace in it is refused.
    if (!store->IsInitialized()) {
        throw StorageError(STG_E_INVALIDHEADER, "The file of the workspace \"" + std::string(name) +
                                                    "\" holds no workspace.");
    }
    return store;
}

std::unique_ptr<WorkspaceStore> WorkspaceCatalog::Create(std::string_view name) {
    Build(name, {});
    return Open(name);
}

void WorkspaceCatalog::EnsureDemo() {
    MakeFolder(folder_);
    // The demo is made only in a folder that has no workspaces.
    if (!Names().empty()) {
        return;
    }
    try {
        Build(kDemoName, demoSeeder_);
    } catch (const StorageError& error) {
        // Another client made it in the meantime.
        if (error.Code() != STG_E_FILEALREADYEXISTS) {
            // Losing the race to create the demo is not an error; any other failure is passed on.
            throw;
        }
    }
}

void WorkspaceCatalog::CreateDemo() {
    Build(kDemoName, demoSeeder_);
}

void WorkspaceCatalog::Build(std::string_view name, const Seeder& seeder) {
    std::filesystem::path target = PathOf(name);
    MakeFolder(folder_);
    // An early answer; MoveIntoPlace checks again at the moment of the move.
    if (Exists(name)) {
        throw StorageError(STG_E_FILEALREADYEXISTS,
                           "A workspace named \"" + std::string(name) + "\" exists already.");
    }
    // The process id plus a per-process counter keeps temporary names distinct across processes
    // and threads.
    static std::atomic<int> counter{0};
    std::filesystem::path temporary = folder_ / (".new-workspace-" + std::to_string(getpid()) +
                                                 "-" + std::to_string(counter++) + ".tmp");
    try {
        {
            // The store lives only in this block, so it is destroyed before the file is moved.
            auto store = WorkspaceStore::Create(temporary, name, author_, options_);
            if (seeder) {
                seeder(*store);
            }
        }
        if (!MoveIntoPlace(temporary, target)) {
            throw StorageError(STG_E_FILEALREADYEXISTS,
                               "A workspace named \"" + std::string(name) + "\" exists already.");
        }
    } catch (...) {
        // Any failure, including a name taken since the check, removes the temporary file and its
        // sidecar files before rethrowing.
        RemoveDatabaseFiles(temporary);
        throw;
    }
}

} // namespace workspace_server
