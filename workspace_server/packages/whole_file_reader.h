#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace workspace_server {

// The whole content of a file on disk, for the imports that parse a file in memory. An
// empty path or a file over the limit is E_INVALIDARG; the file's own faults are those
// of DiskFileReader (missing STG_E_FILENOTFOUND, ...). `what` names the file in messages.
std::string ReadWholeFile(const std::string& path, std::string_view what, std::size_t limit);

} // namespace workspace_server
