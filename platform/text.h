#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

// printf-style formatting into a string of any length.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

// Comparisons that ignore ASCII letter case, as the registry and the error scanner do.
bool IEquals(std::string_view a, std::string_view b);
bool IStartsWith(std::string_view text, std::string_view prefix);

// UTF-8 (every layer below the widgets) to UTF-16 and back. Invalid sequences become U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// Length in UTF-16 code units: the count wherever a length is observable to peers.
std::size_t Utf16Length(std::string_view utf8);

// The offset of the first byte that does not begin a well-formed UTF-8 sequence (an
// overlong form, a surrogate, a stray continuation byte, a cut sequence), or npos.
std::size_t FindInvalidUtf8(std::string_view text);

} // namespace platform
