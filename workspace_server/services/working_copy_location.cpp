/*
 * Builds the path of a checked-out file as root, workspace, oid, then file name, each name cut
 * down to one path component. The root comes from its own variable, else XDG_DATA_HOME, else the
 * home folder's .local/share.
 */
#include "workspace_server/services/working_copy_location.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace workspace_server {

namespace {

std::filesystem::path AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    std::filesystem::path path = value ? value : "";
    // An unset or relative value gives an empty path, which callers take as a cue to try the next
    // source.
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path HomeFolder() {
    if (std::filesystem::path home = AbsoluteVariable("HOME"); !home.empty()) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    // Without HOME or a passwd entry, the temporary folder stands in for home.
    return std::filesystem::temp_directory_path();
}

std::string Component(std::string_view name, std::string_view fallback) {
    // A name that is empty, "." or "..", or holds a slash or NUL, would not stay one folder level,
    // so it becomes the fallback: "a/b" as a file name gives "File".
    bool plain = !name.empty() && name != "." && name != ".." &&
                 name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
    return std::string(plain ? name : fallback);
}

} // namespace

std::string PlainFileName(std::string_view fileName) {
    return Component(fileName, "File");
}

std::filesystem::path WorkingCopyLocation::Root() {
    if (std::filesystem::path own = AbsoluteVariable(kRootVariable); !own.empty()) {
        return own;
    }
    std::filesystem::path data = AbsoluteVariable("XDG_DATA_HOME");
    if (data.empty()) {
        data = HomeFolder() / ".local" / "share";
    }
    return data / "explorer" / "checkout";
}

std::filesystem::path WorkingCopyLocation::For(std::string_view workspace, Oid oid,
                                               std::string_view fileName) {
    return Root() / Component(workspace, "Workspace") / std::to_string(oid) /
           PlainFileName(fileName);
}

} // namespace workspace_server
