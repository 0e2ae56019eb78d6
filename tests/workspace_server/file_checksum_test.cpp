/*
 * Tests FileChecksum, which prints a 256-bit digest as 64 hex digits, against fixed input and
 * digest pairs. The pairs go through the one-shot HexOf and through two Update calls split at
 * every point. Further tests feed a million letters in 997-byte pieces and reuse a hasher after
 * FinishHex.
 */
#include "workspace_server/model/file_checksum.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace workspace_server {
namespace {

// One input and the hex digest it must produce.
struct Vector {
    std::string input;
    const char* digest;
};

// The published FIPS 180-4 examples, plus lengths around the padding boundaries (55 and
// 56 bytes decide whether the length fits in the last block) and every byte value.
std::vector<Vector> Vectors() {
    // Holds all 256 byte values, zero included, in order. static_cast keeps each value's bit
    // pattern even where char is signed.
    std::string everyByte;
    for (int value = 0; value < 256; ++value) {
        everyByte += static_cast<char>(value);
    }
    // For the edge cases, 55 bytes plus the one-byte end marker plus 8 length bytes make exactly
    // 64, one block, while 56 spill into a second block. Lengths 119 and 120 show the same edge
    // one block later.
    return {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnop"
         "qrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {"The quick brown fox jumps over the lazy dog",
         "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
        {everyByte, "40aff2e9d2d8922e47afd4648e6967497158785fbd1da870e7110266bf944880"},
    };
}

TEST(FileChecksumTest, KnownVectorsInOnePiece) {
    for (const Vector& vector : Vectors()) {
        EXPECT_EQ(FileChecksum::HexOf(vector.input), vector.digest)
            << vector.input.size() << " bytes";
    }
}

TEST(FileChecksumTest, KnownVectorsSplitAtEveryPoint) {
    for (const Vector& vector : Vectors()) {
        // split runs from 0 to the size inclusive, so an empty first piece and an empty second
        // piece are both tried. An empty input gives one case with two empty updates.
        for (std::size_t split = 0; split <= vector.input.size(); ++split) {
            FileChecksum hasher;
            hasher.Update(std::string_view(vector.input).substr(0, split));
            hasher.Update(std::string_view(vector.input).substr(split));
            ASSERT_EQ(hasher.FinishHex(), vector.digest)
                << vector.input.size() << " bytes split at " << split;
        }
    }
}

TEST(FileChecksumTest, AMillionLettersGivenInUnevenPieces) {
    FileChecksum hasher;
    std::string piece(997, 'a');
    std::size_t left = 1000000;
    while (left > 0) {
        // 997 divides 1000000 unevenly: 1003 full pieces make 999991 bytes and a last piece of 9
        // remains. Since 997 is not a multiple of 64, pieces also straddle block edges.
        std::size_t size = std::min(left, piece.size());
        hasher.Update(std::string_view(piece).substr(0, size));
        left -= size;
    }
    EXPECT_EQ(hasher.FinishHex(),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(FileChecksumTest, TheHasherStartsOverAfterFinishing) {
    FileChecksum hasher;
    hasher.Update("abc");
    // The first digest is discarded, and the second must equal the digest of abc alone, so
    // FinishHex leaves the hasher ready to start over.
    hasher.FinishHex();
    hasher.Update("abc");
    EXPECT_EQ(hasher.FinishHex(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
} // namespace workspace_server
