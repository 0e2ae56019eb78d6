#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace workspace_server {

// Binary values and file content travel in package XML as base64 text (RFC 4648, with
// padding, no line breaks).
std::string Base64Encode(std::string_view bytes);
// Nothing for text that is not base64 (a wrong character, a wrong length or padding);
// blanks and line breaks are skipped.
std::optional<std::string> Base64Decode(std::string_view text);

} // namespace workspace_server
