/*
 * Opens a file read-only and keeps it only when fstat shows a regular file; otherwise it closes
 * the descriptor and throws. A reader that is fully built therefore always holds an open regular
 * file. Read pulls bytes straight from that descriptor and tries again when a signal interrupts
 * it. Source wraps Read as a ContentSource that captures this object, so the reader must outlive
 * every use of that source.
 */
#include "workspace_server/services/documents/disk_file_reader.h"

#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/documents/file_system_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace workspace_server {

DiskFileReader::DiskFileReader(std::filesystem::path path, std::string_view what)
    : path_(std::move(path)), what_(what) {
    // Non-blocking so that a named pipe cannot hang the open; it is refused below.
    descriptor_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor_ < 0) {
        ThrowFileSystemError(errno, what_, path_, STG_E_READFAULT);
    }
    struct stat status {};
    int statError = fstat(descriptor_, &status) == 0 ? 0 : errno;
    if (statError == 0 && S_ISREG(status.st_mode)) {
        return;
    }
    // The descriptor is closed and reset before any throw, because the destructor never runs for
    // an object whose constructor throws.
    close(descriptor_);
    descriptor_ = -1;
    // A folder is reported through ThrowFileSystemError as EISDIR; a pipe or device goes on to the
    // E_INVALIDARG below.
    if (statError != 0 || S_ISDIR(status.st_mode)) {
        ThrowFileSystemError(statError != 0 ? statError : EISDIR, what_, path_, STG_E_READFAULT);
    }
    ThrowServiceError(E_INVALIDARG,
                      "The " + what_ + " \"" + path_.string() + "\" is not a regular file");
}

DiskFileReader::~DiskFileReader() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

std::size_t DiskFileReader::Read(char* buffer, std::size_t capacity) {
    for (;;) {
        ssize_t got = read(descriptor_, buffer, capacity);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            ThrowFileSystemError(errno, what_, path_, STG_E_READFAULT);
        }
    }
}

ContentSource DiskFileReader::Source() {
    return [this](char* buffer, std::size_t capacity) { return Read(buffer, capacity); };
}

} // namespace workspace_server
