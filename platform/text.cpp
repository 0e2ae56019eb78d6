/*
 * Supplies printf-style formatting into std::string, ASCII-only case mapping and comparison, and
 * conversion between UTF-8 and UTF-16. The UTF paths share DecodeUtf8, which turns any malformed
 * sequence into U+FFFD, so ToUtf16 and Utf16Length count the same number of code units.
 */
#include "platform/text.h"

#include <cstdio>
#include <vector>

namespace platform {

std::string FormatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The size is measured on a copy because vsnprintf consumes a va_list, and `args` is still
    // needed for the real write.
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative result (a format error) and empty output both give an empty string.
    if (length <= 0) {
        return {};
    }
    std::string result(static_cast<std::size_t>(length), '\0');
    // The buffer size includes one byte for the terminator, which lands on the string's own
    // trailing null.
    std::vsnprintf(result.data(), result.size() + 1, format, args);
    return result;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = FormatV(format, args);
    va_end(args);
    return result;
}

static char LowerAscii(char c) {
    // Only A to Z change; every other byte, including UTF-8 lead and continuation bytes, passes
    // through.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
static char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

std::string ToLowerAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = LowerAscii(c);
    }
    return result;
}

std::string ToUpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = UpperAscii(c);
    }
    return result;
}

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

bool IStartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && IEquals(text.substr(0, prefix.size()), prefix);
}

namespace {

// Decodes one code point at `i`, advancing it; U+FFFD for a malformed sequence.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80) {
        return lead;
    }
    // C2 to DF start two-byte, E0 to EF three-byte and F0 to F7 four-byte sequences; 80 to C1,
    // which are continuation bytes and overlong two-byte leads, fail.
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8) {
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits: for E2 82 AC it gives 0x2, then 0x82, then 0x20AC.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A bad continuation byte is not consumed, so the next decode starts at it.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0xFFFD;
    }
    return cp;
}

void EncodeUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string result;
    result.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // Supplementary code points become a surrogate pair: U+1F600 leaves 0xF600, giving
            // D83D and DE00.
            cp -= 0x10000;
            result += static_cast<char16_t>(0xD800 + (cp >> 10));
            result += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            result += static_cast<char16_t>(cp);
        }
    }
    return result;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string result;
    // Reserving one byte per unit is only a starting size; the string grows as needed.
    result.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            unit = 0xFFFD;
        }
        EncodeUtf8(unit, result);
    }
    return result;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        count += DecodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
    }
    return count;
}

std::size_t FindInvalidUtf8(std::string_view text) {
    constexpr std::string_view replacement = "\xEF\xBF\xBD"; // U+FFFD written as itself
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else if (DecodeUtf8(text, i) == 0xFFFD && text.substr(start, 3) != replacement) {
            return start;
        }
    }
    return std::string_view::npos;
}

} // namespace platform
