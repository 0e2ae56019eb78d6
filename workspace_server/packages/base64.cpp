/*
 * Converts between bytes and standard base64 text with '=' padding, using the 64-character
 * alphabet and a 256-entry reverse table built at compile time. Encoding packs each three bytes
 * into a 24-bit group and emits four 6-bit characters. Decoding does the reverse, skipping blanks
 * and refusing anything malformed.
 */
#include "workspace_server/packages/base64.h"

#include <array>
#include <cstdint>

namespace workspace_server {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte not in the alphabet maps to -1, which the decoder treats as an invalid character.
constexpr std::array<int, 256> DecodingTable() {
    std::array<int, 256> table{};
    for (int& entry : table) {
        entry = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    return table;
}

constexpr std::array<int, 256> kDecoding = DecodingTable();

bool IsBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string text;
    // Four characters are reserved per started group of three bytes: 5 bytes reserve (5+2)/3*4 =
    // 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16 |
                              static_cast<unsigned char>(bytes[i + 1]) << 8 |
                              static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += kAlphabet[group >> 6 & 63];
        text += kAlphabet[group & 63];
    }
    // One or two leftover bytes are padded to a full group: "Ma" gives group 0x4D6100, whose
    // characters 19, 22 and 4 plus '=' make "TWE="; a single byte gives two characters and "==".
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) {
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int collected = 0;
    int padding = 0;
    for (char c : text) {
        if (IsBlank(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            // Padding counts as six zero bits so the group still fills to 24 bits; the bytes it
            // stands for are dropped below.
            group <<= 6;
        } else {
            int value = kDecoding[static_cast<unsigned char>(c)];
            if (value < 0 || padding > 0) {
                return std::nullopt; // a character after the padding, or none of ours
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // A group with one '=' yields two bytes and a group with two '=' yields one byte; three or
        // more is refused.
        if (++collected == 4) {
            if (padding > 2) {
                return std::nullopt;
            }
            bytes += static_cast<char>(group >> 16 & 0xFF);
            if (padding < 2) {
                bytes += static_cast<char>(group >> 8 & 0xFF);
            }
            if (padding < 1) {
                bytes += static_cast<char>(group & 0xFF);
            }
            group = 0;
            collected = 0;
            if (padding > 0) {
                padding = 3; // nothing may follow a padded group
            }
        }
    }
    // Text whose non-blank length is not a multiple of four ends with a partial group and is
    // refused; empty text decodes to no bytes.
    if (collected != 0) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace workspace_server
