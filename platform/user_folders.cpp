/*
 * Resolves the user's home, configuration and data folders from environment variables, falling
 * back to the password database and to fixed subfolders of home. A variable counts only when it is
 * set, non-empty and absolute.
 */
#include "platform/user_folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

std::filesystem::path AbsoluteFromVariable(const char* name) {
    std::filesystem::path path = PathFromVariable(name);
    // A relative value yields an empty path, which the callers treat as unset and replace by their
    // fallback.
    return path.is_absolute() ? path : std::filesystem::path();
}

} // namespace

std::filesystem::path PathFromVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path HomeFolder() {
    if (std::filesystem::path home = AbsoluteFromVariable("HOME"); !home.empty()) {
        return home;
    }
    // getpwuid may return null, and pw_dir may be null; either case falls through to the temporary
    // folder.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return std::filesystem::temp_directory_path();
}

std::filesystem::path UserConfigFolder() {
    std::filesystem::path folder = AbsoluteFromVariable("XDG_CONFIG_HOME");
    return folder.empty() ? HomeFolder() / ".config" : folder;
}

std::filesystem::path UserDataFolder() {
    std::filesystem::path folder = AbsoluteFromVariable("XDG_DATA_HOME");
    return folder.empty() ? HomeFolder() / ".local" / "share" : folder;
}

} // namespace platform
