/*
 * Converts package text to and from the clipboard block described in the header. The encoder
 * writes the marker, the wide mark, a length in one of three sizes and the UTF-16 units, then pads
 * the block. The decoder walks the same layout with a bounds-checked little-endian reader, so a
 * short or foreign block yields nothing instead of reading past its end.
 */
#include "document/package_clipboard.h"

#include "document/clipboard_block.h"
#include "platform/text.h"

namespace {

// Reads little-endian values from a block, failing softly past its end.
class BlockReader {
public:
    explicit BlockReader(const std::vector<std::uint8_t>& block) : block_(block) {}
    std::optional<std::uint32_t> Read(std::size_t bytes) {
        // A read that would pass the end returns nothing and leaves the position unchanged.
        if (position_ + bytes > block_.size()) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t index = 0; index < bytes; ++index) {
            // Byte i is shifted to bits 8*i, so the bytes FE FF read as 0xFFFE.
            value |= static_cast<std::uint32_t>(block_[position_ + index]) << (8 * index);
        }
        position_ += bytes;
        return value;
    }
    std::size_t Remaining() const { return block_.size() - position_; }

private:
    const std::vector<std::uint8_t>& block_;
    std::size_t position_ = 0;
};

} // namespace

std::vector<std::uint8_t> EncodePackageClipboardText(const std::string& packageText) {
    using namespace clipboard_block;
    std::u16string units = platform::ToUtf16(packageText);
    std::vector<std::uint8_t> block;
    block.push_back(0xFF);
    Append16(block, 0xFFFE);
    const std::size_t length = units.size();
    // Worked example: 254 units fit the single byte; 300 units write 0xFF and then the bytes 2C
    // 01.
    if (length < 255) {
        block.push_back(static_cast<std::uint8_t>(length));
    } else {
        block.push_back(0xFF);
        if (length < 0xFFFE) {
            Append16(block, static_cast<std::uint16_t>(length));
        } else {
            Append16(block, 0xFFFF);
            Append32(block, static_cast<std::uint32_t>(length));
        }
    }
    AppendUtf16(block, units);
    PadToStep(block);
    return block;
}

std::optional<std::string> DecodePackageClipboardText(const std::vector<std::uint8_t>& block) {
    BlockReader reader(block);
    if (reader.Read(1) != 0xFFu || reader.Read(2) != 0xFFFEu) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> length = reader.Read(1);
    // An empty optional compares unequal to 0xFF, so a block that ends after the wide mark falls
    // through to the length check below.
    if (length == 0xFFu) {
        length = reader.Read(2);
        if (length == 0xFFFFu) {
            length = reader.Read(4);
        }
    }
    // Comparing against half the remaining bytes cannot overflow. It also guarantees that every
    // Read(2) in the loop finds its two bytes. Padding after the units is ignored.
    if (!length || *length > reader.Remaining() / 2) {
        return std::nullopt;
    }
    std::u16string units;
    units.reserve(*length);
    for (std::uint32_t index = 0; index < *length; ++index) {
        units.push_back(static_cast<char16_t>(*reader.Read(2)));
    }
    return platform::ToUtf8(units);
}
