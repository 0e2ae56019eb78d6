/*
 * Checks the byte layout that EncodePackageClipboardText writes and that
 * DecodePackageClipboardText reads back. The layout is a three-byte lead, then the text's length,
 * then the text as UTF-16 little-endian, zero-filled to a multiple of 4096 bytes. Lengths under
 * 255 take one byte. Lengths from 255 take a 0xFF escape and 16 bits, and lengths from 0xFFFE take
 * a further 0xFFFF escape and 32 bits. Every case here must round-trip.
 */
#include "document/package_clipboard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Copies the first `count` bytes of the block; callers keep `count` within the block.
std::vector<std::uint8_t> Prefix(const std::vector<std::uint8_t>& block, std::size_t count) {
    return {block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count)};
}

TEST(PackageClipboard, ShortTextHasAOneByteLength) {
    std::string text = "<Package/>";
    ASSERT_EQ(text.size(), 10u);
    std::vector<std::uint8_t> block = EncodePackageClipboardText(text);
    EXPECT_EQ(Prefix(block, 4), (std::vector<std::uint8_t>{0xFF, 0xFE, 0xFF, 10}));
    EXPECT_EQ(block[4], '<');
    EXPECT_EQ(block[5], 0);
    // The tenth character starts at byte 4 + 9 * 2 = 22.
    EXPECT_EQ(block[4 + 18], '>');
    EXPECT_EQ(block[4 + 20], 0); // nothing after the characters but the block's zero fill
    EXPECT_EQ(block.size() % 4096, 0u);
    EXPECT_EQ(DecodePackageClipboardText(block), text);
}

TEST(PackageClipboard, LongerTextHasA16BitLength) {
    std::string text(300, 'x');
    text.front() = '<';
    std::vector<std::uint8_t> block = EncodePackageClipboardText(text);
    // 300 is 0x012C, written low byte first after the 0xFF escape.
    EXPECT_EQ(Prefix(block, 6), (std::vector<std::uint8_t>{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));
    // The last character, at index 299, starts at byte 6 + 598; its high byte is 0.
    EXPECT_EQ(block[6 + 599], 0);
    EXPECT_EQ(block[6 + 598], 'x');
    EXPECT_EQ(DecodePackageClipboardText(block), text);
}

TEST(PackageClipboard, LengthsFromTheWideMarkOnHaveA32BitLength) {
    struct Case {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    };
    for (const Case& c :
         {Case{254, {0xFF, 0xFE, 0xFF, 254}}, Case{255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
          Case{0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
          Case{0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
          Case{70000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}}) {
        std::string text(c.length, 'a');
        std::vector<std::uint8_t> block = EncodePackageClipboardText(text);
        EXPECT_EQ(Prefix(block, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(DecodePackageClipboardText(block), text) << c.length;
    }
}

TEST(PackageClipboard, LengthCountsUtf16CodeUnits) {
    std::string text = "<P name=\"\xC3\xA9\xF0\x9D\x84\x9E\"/>"; // é (1 unit), G clef (2 units)
    std::vector<std::uint8_t> block = EncodePackageClipboardText(text);
    // Counting units: 9 before the accent, 1 for é, 2 for the clef, then 3 more, giving 15.
    EXPECT_EQ(block[3], 15);
    EXPECT_EQ(DecodePackageClipboardText(block), text);
}

TEST(PackageClipboard, DamagedBlocksReadAsNothing) {
    // An empty block, a block without the lead, a block shorter than its length, and a block cut
    // off inside the 16-bit length all decode to nothing.
    EXPECT_FALSE(DecodePackageClipboardText({}));
    EXPECT_FALSE(DecodePackageClipboardText({0x3C, 0x00, 0x50, 0x00}));
    EXPECT_FALSE(DecodePackageClipboardText({0xFF, 0xFE, 0xFF, 10, '<', 0}));
    EXPECT_FALSE(DecodePackageClipboardText({0xFF, 0xFE, 0xFF, 0xFF, 0xFF}));
}

} // namespace
