/*
 * Writes and opens the client tools' files. Write replaces an existing file through
 * AtomicFileWriter. WriteNew writes a randomly named staged file, then moves it onto the target
 * with a rename that refuses to replace, and removes the staged file on any failure. Open hands
 * the path to the platform's default handler.
 */
#include "workspace_server/client_tools/document_file.h"

#include "platform/ui_host.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/documents/atomic_file_writer.h"
#include "workspace_server/services/documents/file_system_error.h"
#include "workspace_server/storage/storage_error.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <system_error>

namespace workspace_server {
namespace {

std::filesystem::path StagingName(const std::filesystem::path& path) {
    // There is one generator per thread, seeded once, so threads need no lock and each call draws
    // fresh 64 random bits for the name.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char name[48];
    std::snprintf(name, sizeof name, ".explorer-%016llx.staged",
                  static_cast<unsigned long long>(generator()));
    return FolderOf(path) / name;
}

// Moves the staged file to its name unless a file has that name. File systems without
// an atomic no-replace rename fall back to a check just before an ordinary rename.
int MoveIfFree(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Any other error from renameat2, including EEXIST when the target is taken, goes back to the
    // caller unchanged.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    std::error_code ignored;
    // symlink_status makes a link, even a dangling one, count as a taken name.
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ignored))) {
        return EEXIST;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void ThrowExists(const std::filesystem::path& path) {
    ThrowServiceError(STG_E_FILEALREADYEXISTS,
                      "The file \"" + path.string() + "\" already exists and was not replaced");
}

} // namespace

void DocumentFile::Write(const std::filesystem::path& path, std::string_view bytes) {
    AtomicFileWriter writer(path, "document file");
    writer.Write(bytes);
    writer.Commit();
}

void DocumentFile::WriteNew(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ignored;
    // The name is checked first so that a taken name fails before any bytes are written;
    // MoveIfFree catches a file that appears in the meantime.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
        ThrowExists(path);
    }
    std::filesystem::path staged = StagingName(path);
    {
        AtomicFileWriter writer(staged, "document file");
        writer.Write(bytes);
        writer.Commit();
    }
    int error = MoveIfFree(staged, path);
    if (error != 0) {
        // The staged file is removed whatever the error, so a failed move leaves no staged file
        // behind.
        std::filesystem::remove(staged, ignored);
        if (error == EEXIST) {
            ThrowExists(path);
        }
        ThrowFileSystemError(error, "document file", path, STG_E_WRITEFAULT);
    }
}

void DocumentFile::Open(const std::filesystem::path& path) {
    if (!platform::CurrentUiHost().OpenWithDefaultHandler(path.string())) {
        ThrowServiceError(E_FAIL, "No program could be started to open \"" + path.string() + "\"");
    }
}

} // namespace workspace_server
