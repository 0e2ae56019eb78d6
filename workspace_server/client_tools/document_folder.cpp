/*
 * Locates and creates the per-workspace documents folder, and makes user-typed names usable as
 * file names. FileStem replaces refused bytes with "_" and drops leading dots and blanks. It then
 * cuts the name to kMaxStemBytes without splitting a UTF-8 character and drops trailing dots and
 * blanks.
 */
#include "workspace_server/client_tools/document_folder.h"

#include "platform/user_folders.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/documents/file_system_error.h"

#include <system_error>

namespace workspace_server {
namespace {

constexpr std::size_t kMaxStemBytes = 120;

bool Refused(unsigned char c) {
    // Bytes from 0x80 up pass unchanged, so multi-byte UTF-8 characters survive.
    return c < 0x20 || c == 0x7f ||
           std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// The longest prefix of at most `limit` bytes that does not split a UTF-8 sequence.
std::string_view CutAtCharacter(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    std::size_t end = limit;
    // Steps back over continuation bytes (10xxxxxx). With limit 120 and a two-byte character at
    // bytes 119 and 120, text[120] is a continuation byte, so 119 bytes are kept.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

} // namespace

std::filesystem::path DocumentFolder::Root() {
    // A relative value is ignored and the user data folder is used instead.
    if (std::filesystem::path own = platform::PathFromVariable(kRootVariable); own.is_absolute()) {
        return own;
    }
    return platform::UserDataFolder() / "explorer" / "documents";
}

std::filesystem::path DocumentFolder::For(std::string_view workspace) {
    std::filesystem::path folder = Root() / FileStem(workspace, "Workspace");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        ThrowFileSystemError(error.value(), "documents folder", folder, STG_E_WRITEFAULT);
    }
    return folder;
}

std::string DocumentFolder::FileStem(std::string_view name, std::string_view fallback) {
    std::string stem;
    for (char c : name) {
        stem += Refused(static_cast<unsigned char>(c)) ? '_' : c;
    }
    std::size_t start = stem.find_first_not_of(". ");
    stem = start == std::string::npos ? std::string() : stem.substr(start);
    stem = std::string(CutAtCharacter(stem, kMaxStemBytes));
    // Trimming comes after the cut, since cutting can leave a blank or dot at the end; " ..Pump/1.
    // " becomes "Pump_1".
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) {
        stem.pop_back();
    }
    return stem.empty() ? std::string(fallback) : stem;
}

} // namespace workspace_server
