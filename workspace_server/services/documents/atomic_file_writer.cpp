#include "workspace_server/services/documents/atomic_file_writer.h"

#include "workspace_server/services/documents/file_system_error.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace workspace_server {

namespace {

// A name no other writer picks: hidden, and independent of the target's name so that a
// long target name cannot make it too long.
std::string TemporaryName() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char name[40];
    std::snprintf(name, sizeof name, ".explorer-%016llx.part",
                  static_cast<unsigned long long>(generator()));
    return name;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target, std::string_view what)
    : target_(std::move(target)), what_(what) {
    std::filesystem::path folder = FolderOf(target_);
    for (int attempt = 0; descriptor_ < 0; ++attempt) {
        temporary_ = folder / TemporaryName();
        descriptor_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (int error = errno; descriptor_ < 0 && (error != EEXIST || attempt == 10)) {
            temporary_.clear();
            Fail(error);
        }
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    Discard();
}

void AtomicFileWriter::Discard() noexcept {
    if (descriptor_ >= 0) {
        close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void AtomicFileWriter::Fail(int error) {
    Discard();
    ThrowFileSystemError(error, what_, target_, STG_E_WRITEFAULT);
}

void AtomicFileWriter::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void AtomicFileWriter::Commit() {
    // A crash right after the rename must not leave the target empty: the bytes reach
    // the disk first. Close reports late write errors of some file systems.
    if (fsync(descriptor_) != 0) {
        Fail(errno);
    }
    int closed = close(descriptor_);
    descriptor_ = -1;
    if (closed != 0) {
        Fail(errno);
    }
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
        Fail(errno);
    }
    temporary_.clear();
}

} // namespace workspace_server
