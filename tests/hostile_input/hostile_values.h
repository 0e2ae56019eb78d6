#pragma once

#include "platform/text.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace hostile_input {

// Every path under the folder, relative to it: what a value may not add to outside it.
inline std::vector<std::string> Tree(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A value a user could type or a file could hold, meant to change what the program does
// with it: quotes and SQL, markup, paths, shell syntax, bytes that are not text.
struct HostileValue {
    const char* label;
    std::string text;
};

inline const std::string kOneMegabyte(1u << 20, 'M');

inline std::vector<HostileValue> HostileValues() {
    using namespace std::string_literals;
    return {
        {"quotes", "O'Brien \"the\" `pump`"},
        {"sql comment", "P-1 -- the rest is a comment"},
        {"sql injection", "x'); DROP TABLE objects; --"},
        {"semicolons", "a;b; c;"},
        {"nul byte", "before\0after"s},
        {"one megabyte", kOneMegabyte},
        {"invalid utf-8", "bad \xC3\x28 and \xFF end"},
        {"cdata end", "]]> <![CDATA[ x ]]>"},
        {"markup", "<tag a=\"v\">&amp; &lt; &#0; </tag>"},
        {"entity declaration", "<!DOCTYPE d [<!ENTITY e \"x\">]> &e;"},
        {"parent path", "../../escaped"},
        {"absolute path", "/tmp/escaped-absolute"},
        {"shell syntax", "$(touch marker); `id` | cat && rm -rf x > y"},
        {"format specifiers", "%s%n%d {0} %%"},
        {"unicode", "Pumpe \xC3\x9C-\xE2\x80\x93 \xF0\x9F\x9A\xB0"},
    };
}

// The rules of a name a user types: no control character (NUL included), valid UTF-8,
// at most `maxLength` UTF-16 code units. Anything else is kept as given.
inline bool FitsTypedName(const std::string& text, std::size_t maxLength = 255) {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    bool valid = platform::ToUtf8(platform::ToUtf16(text)) == text;
    return valid && platform::Utf16Length(text) <= maxLength;
}

// Text an XML message can carry: valid UTF-8 without NUL.
inline bool FitsXmlText(const std::string& text) {
    return text.find('\0') == std::string::npos &&
           platform::ToUtf8(platform::ToUtf16(text)) == text;
}

// The value's label for a failure message, with its first bytes when it is short.
inline std::string Describe(const HostileValue& value) {
    return std::string(value.label) + (value.text.size() < 80 ? ": " + value.text : "");
}

} // namespace hostile_input
