/*
 * Shows a reply in the browser by way of a temporary file, and clears old ones. Create picks the
 * extension from the start of the reply, builds the content, then tries numbered names with
 * exclusive creation until one is free. RemoveExpired deletes the folder's matching regular files
 * last written more than kMaxAge ago. Folder gives the usual place for both.
 */
#include "dialogs/query/response_file.h"

#include "platform/text.h"
#include "platform/user_folders.h"
#include "platform/xml.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::string_view kFilePrefix = "VXQResponse";
constexpr const char* kFolderName = "VXQueryEditorTmp";

// A write may take fewer bytes than asked, so the rest is written again. An interrupted call is
// retried; zero bytes or any other error gives up.
bool WriteAll(int descriptor, std::string_view content) {
    while (!content.empty()) {
        ssize_t written = ::write(descriptor, content.data(), content.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Only the prefix and the extension are checked, not the number between them.
bool IsResponseFileName(const std::string& name) {
    return name.starts_with(kFilePrefix) && (name.ends_with(".xml") || name.ends_with(".htm"));
}

} // namespace

std::string ResponseFile::Extension(std::string_view reply) {
    // Tabs are not skipped, and a blank reply gets "htm".
    std::size_t start = reply.find_first_not_of(" \r\n");
    std::string_view rest =
        start == std::string_view::npos ? std::string_view() : reply.substr(start);
    return platform::IStartsWith(rest, "<?xml") ? "xml" : "htm";
}

std::string ResponseFile::Content(std::string_view reply, std::string_view extension) {
    if (extension == "xml") {
        return std::string(reply);
    }
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Query Response</title>"
           "</head>\n<body><pre>" +
           platform::EscapeXmlText(reply) + "</pre></body></html>\n";
}

std::filesystem::path ResponseFile::Folder() {
    return platform::UserDataFolder() / kFolderName;
}

std::optional<std::filesystem::path> ResponseFile::Create(const std::filesystem::path& folder,
                                                          std::string_view reply) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return std::nullopt;
    }
    const std::string extension = Extension(reply);
    const std::string content = Content(reply, extension);
    // Numbers 0 to kMaxNames - 1 are tried in order; when all are taken, nothing is returned.
    for (int number = 0; number < kMaxNames; ++number) {
        std::filesystem::path path =
            folder / platform::Format("%s%d.%s", std::string(kFilePrefix).c_str(), number,
                                      extension.c_str());
        // Exclusive creation takes a free name only; a name taken by a file or a link,
        // dangling or not, is passed by.
        int descriptor =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            // Any failure other than a taken name ends the search at once.
            if (errno == EEXIST) {
                continue;
            }
            return std::nullopt;
        }
        const bool written = WriteAll(descriptor, content);
        const bool closed = ::close(descriptor) == 0;
        // A partly written or unclosed file is removed, so no truncated reply stays under the
        // name.
        if (!written || !closed) {
            ::unlink(path.c_str());
            return std::nullopt;
        }
        return path;
    }
    return std::nullopt;
}

int ResponseFile::RemoveExpired(const std::filesystem::path& folder) {
    std::error_code error;
    const auto oldest = std::filesystem::file_time_type::clock::now() - kMaxAge;
    int removed = 0;
    std::filesystem::directory_iterator entries(folder, error);
    // Iteration stops at the first error, so a missing folder removes nothing and returns 0.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        std::error_code entryError;
        // A link is left alone: whatever it points at is not ours.
        if (entry.is_symlink(entryError) || !entry.is_regular_file(entryError) ||
            !IsResponseFileName(entry.path().filename().string())) {
            continue;
        }
        auto written = entry.last_write_time(entryError);
        // A file whose time cannot be read is kept, and the count grows only when removal
        // succeeds.
        if (!entryError && written < oldest && std::filesystem::remove(entry.path(), entryError)) {
            ++removed;
        }
    }
    return removed;
}
