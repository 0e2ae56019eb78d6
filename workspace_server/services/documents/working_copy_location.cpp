#include "workspace_server/services/documents/working_copy_location.h"

#include "platform/user_folders.h"

#include <string>

namespace workspace_server {

namespace {

std::string Component(std::string_view name, std::string_view fallback) {
    // "P-101.pdf" is kept, while "../x" contains a slash and becomes the fallback.
    bool plain = !name.empty() && name != "." && name != ".." &&
                 name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
    return std::string(plain ? name : fallback);
}

} // namespace

std::string PlainFileName(std::string_view fileName) {
    return Component(fileName, "File");
}

std::filesystem::path WorkingCopyLocation::Root() {
    // The variable's path is used only when absolute; an empty or relative value falls back to the
    // user data folder.
    if (std::filesystem::path own = platform::PathFromVariable(kRootVariable); own.is_absolute()) {
        return own;
    }
    return platform::UserDataFolder() / "explorer" / "checkout";
}

std::filesystem::path WorkingCopyLocation::For(std::string_view workspace, Oid oid,
                                               std::string_view fileName) {
    return Root() / Component(workspace, "Workspace") / std::to_string(oid) /
           PlainFileName(fileName);
}

} // namespace workspace_server
