#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The clipboard format that carries a package text between workspaces.
inline constexpr const char* kPackageClipboardFormat = "VXPackage clipboard Format";

// The package text as the clipboard block holds it: the framework's archive form of a wide
// text (0xFF, the wide mark 0xFFFE, the length in UTF-16 code units in one byte below 255,
// else 0xFF and 16 bits below 0xFFFE, else 0xFFFF and 32 bits, then the code units, all
// little-endian), in a zero-filled block whose size grows in steps of 4096 bytes.
std::vector<std::uint8_t> EncodePackageClipboardText(const std::string& packageText);

// The package text of a block; nothing when the block is not in that form or too short.
std::optional<std::string> DecodePackageClipboardText(const std::vector<std::uint8_t>& block);
