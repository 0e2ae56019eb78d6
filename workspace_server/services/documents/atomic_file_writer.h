#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace workspace_server {

// Writes a file under a temporary name in the target's folder and gives it the target's
// name only once it is complete (Commit), replacing a file of that name. A failure at
// any point (the folder missing or unwritable, the disk full) and a writer dropped
// without Commit leave neither a half-written target nor the temporary file.
class AtomicFileWriter {
public:
    // `what` names the file's role in messages ("target", "working copy").
    AtomicFileWriter(std::filesystem::path target, std::string_view what);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    // Flushes the bytes to the disk and moves the file into place.
    void Commit();

private:
    // Closes and removes the temporary file.
    void Discard() noexcept;
    [[noreturn]] void Fail(int error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::string what_;
    int descriptor_ = -1;
};

} // namespace workspace_server
