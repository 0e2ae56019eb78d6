#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The block a clipboard format's data lives in: zero-filled, its size grown in steps of
// 4096 bytes, text in it as UTF-16 little-endian code units. Every format of the program
// writes its block this way, so readers may rely on the zero fill after the data.
namespace clipboard_block {

inline constexpr std::size_t kStep = 4096;

void Append16(std::vector<std::uint8_t>& block, std::uint16_t value);
void Append32(std::vector<std::uint8_t>& block, std::uint32_t value);
void AppendUtf16(std::vector<std::uint8_t>& block, std::u16string_view units);

// Fills the block with zeros up to the next step.
void PadToStep(std::vector<std::uint8_t>& block);

// A text alone in a block: its code units, then the zero fill (which also ends it).
std::vector<std::uint8_t> FromText(std::string_view text);
// The text of such a block: the code units up to the first zero unit or the end.
std::string TextOf(const std::vector<std::uint8_t>& block);

} // namespace clipboard_block
