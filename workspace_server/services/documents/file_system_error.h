#pragma once

#include "platform/hresult.h"

#include <filesystem>
#include <string_view>

namespace workspace_server {

inline constexpr HRESULT STG_E_PATHNOTFOUND = MakeHResult(0x80030003);
inline constexpr HRESULT STG_E_WRITEFAULT = MakeHResult(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = MakeHResult(0x8003001E);

// The folder a file is in; "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path);

// Ends the operation with the failure code for an errno value met while working on a
// file on disk, and a message naming the file: a missing file STG_E_FILENOTFOUND, a
// missing folder STG_E_PATHNOTFOUND, a refusal E_ACCESSDENIED, a full disk or
// a file over the size limit STG_E_MEDIUMFULL, anything else the fault code given. `what` names the
// file's role
// ("file", "working copy", "target").
[[noreturn]] void ThrowFileSystemError(int error, std::string_view what,
                                       const std::filesystem::path& path, HRESULT otherCode);

} // namespace workspace_server
