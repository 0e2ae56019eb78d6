#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

namespace workspace_server {

// An attribute of a request element as a 32-bit integer in decimal (blanks around it
// allowed); nothing when the attribute is missing. Any other text is E_INVALIDARG.
std::optional<std::int32_t> OptionalIntegerAttribute(const pugi::xml_node& element,
                                                     const char* name);
// The same, where a missing attribute is E_INVALIDARG too.
std::int32_t RequiredIntegerAttribute(const pugi::xml_node& element, const char* name);

// True for a request text of nothing but blanks: a request that asks for nothing.
bool IsBlankRequest(std::string_view text);

} // namespace workspace_server
