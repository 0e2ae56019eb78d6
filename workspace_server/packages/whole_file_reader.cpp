/*
 * Reads a named file from disk into one string in 64 KiB chunks. It fails with E_INVALIDARG when
 * the path is empty or the text grows past the limit.
 */
#include "workspace_server/packages/whole_file_reader.h"

#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/documents/disk_file_reader.h"

namespace workspace_server {

std::string ReadWholeFile(const std::string& path, std::string_view what, std::size_t limit) {
    if (path.empty()) {
        ThrowServiceError(E_INVALIDARG, "No " + std::string(what) + " was given");
    }
    DiskFileReader reader(path, what);
    std::string text;
    char buffer[1 << 16];
    // Read returns 0 at end of file, which ends the loop. The size check follows each append, so a
    // file of exactly limit bytes is accepted.
    while (std::size_t count = reader.Read(buffer, sizeof buffer)) {
        text.append(buffer, count);
        if (text.size() > limit) {
            ThrowServiceError(E_INVALIDARG, "The " + std::string(what) + " \"" + path +
                                                "\" is larger than " + std::to_string(limit >> 20) +
                                                " MiB");
        }
    }
    return text;
}

} // namespace workspace_server
