/*
 * Builds and reads clipboard blocks byte by byte. The Append helpers write little-endian values,
 * and PadToStep zero-fills to a multiple of kStep. FromText and TextOf convert between text and
 * UTF-16 code units.
 */
#include "document/clipboard_block.h"

#include "platform/text.h"

namespace clipboard_block {

void Append16(std::vector<std::uint8_t>& block, std::uint16_t value) {
    block.push_back(static_cast<std::uint8_t>(value & 0xFF));
    // The low byte goes first: 0x1234 is stored as 0x34, then 0x12.
    block.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Append32(std::vector<std::uint8_t>& block, std::uint32_t value) {
    Append16(block, static_cast<std::uint16_t>(value & 0xFFFF));
    // The low half goes first, so 0x12345678 is stored as 78 56 34 12.
    Append16(block, static_cast<std::uint16_t>(value >> 16));
}

void AppendUtf16(std::vector<std::uint8_t>& block, std::u16string_view units) {
    block.reserve(block.size() + 2 * units.size());
    for (char16_t unit : units) {
        Append16(block, static_cast<std::uint16_t>(unit));
    }
}

void PadToStep(std::vector<std::uint8_t>& block) {
    // Sizes round up: 10 bytes become 4096, 4096 stay 4096 and 4097 become 8192, while an empty
    // block stays empty.
    block.resize((block.size() + kStep - 1) / kStep * kStep, 0);
}

std::vector<std::uint8_t> FromText(std::string_view text) {
    std::vector<std::uint8_t> block;
    AppendUtf16(block, platform::ToUtf16(text));
    PadToStep(block);
    return block;
}

std::string TextOf(const std::vector<std::uint8_t>& block) {
    std::u16string units;
    // The index + 1 bound drops a trailing odd byte instead of reading past the end.
    for (std::size_t index = 0; index + 1 < block.size(); index += 2) {
        auto unit = static_cast<char16_t>(block[index] | (block[index + 1] << 8));
        if (unit == 0) {
            break;
        }
        units.push_back(unit);
    }
    return platform::ToUtf8(units);
}

} // namespace clipboard_block
