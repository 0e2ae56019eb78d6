/*
 * Turns an errno value met on disk into a service error. ThrowFileSystemError builds the subject
 * text "The <what> \"<path>\"" and throws with a code chosen by errno. FolderOf helps tell a
 * missing file from a missing folder.
 */
#include "workspace_server/services/documents/file_system_error.h"

#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/storage/storage_error.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace workspace_server {

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    // A bare name such as "pump.pdf" has an empty parent, so the current folder "." is checked
    // instead.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

void ThrowFileSystemError(int error, std::string_view what, const std::filesystem::path& path,
                          HRESULT otherCode) {
    std::string subject = "The " + std::string(what) + " \"" + path.string() + "\"";
    switch (error) {
    case ENOENT:
        // ENOENT is split in two. If the containing folder is not a directory, or checking it
        // fails, the result is STG_E_PATHNOTFOUND; otherwise the file itself is missing.
        if (std::error_code ignored; !std::filesystem::is_directory(FolderOf(path), ignored)) {
            ThrowServiceError(STG_E_PATHNOTFOUND, subject + " is in a folder that does not exist");
        }
        ThrowServiceError(STG_E_FILENOTFOUND, subject + " does not exist");
    case ENOTDIR:
        ThrowServiceError(STG_E_PATHNOTFOUND, subject + " is not in a folder that exists");
    case EACCES:
    case EPERM:
    case EROFS:
        ThrowServiceError(E_ACCESSDENIED, subject + " cannot be accessed: access is denied");
    case EISDIR:
        ThrowServiceError(E_INVALIDARG, subject + " is a folder, not a file");
    case ENOSPC:
    case EDQUOT:
    // A file too large for the file system is grouped with a full disk under STG_E_MEDIUMFULL.
    case EFBIG:
        ThrowServiceError(STG_E_MEDIUMFULL, subject + " cannot be written: the disk is full");
    default:
        // Any other errno uses the caller's fault code, with the system's own text from strerror.
        ThrowServiceError(otherCode, subject + " cannot be used: " + std::strerror(error));
    }
}

} // namespace workspace_server
