#pragma once

#include <cstddef>
#include <string_view>

namespace workspace_server {

inline constexpr std::size_t kMaxCaseNameLength = 64;
inline constexpr std::size_t kMaxObjectNameLength = 255;

// The rules for a name a user types for a new case or object: not empty or blank, valid
// UTF-8, no control characters, at most `maxLength` characters (UTF-16 code units). Any
// other text, quotes, angle brackets and ampersands included, is a name kept verbatim.
// A name that breaks a rule is E_INVALIDARG; `what` names it in the message ("case
// name").
void CheckTypedName(std::string_view name, std::string_view what, std::size_t maxLength);

} // namespace workspace_server
