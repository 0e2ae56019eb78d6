/*
 * Implements SHA-256 as a streaming hasher. Update gathers input into 64-byte blocks and runs
 * Compress on each full one, carrying a partial block in block_ between calls. Finish appends the
 * padding and bit length through Update, reads the eight state words out big-endian and resets for
 * the next message.
 */
#include "platform/sha256.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The 64 round constants of the standard, one added in each round of Compress.
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The starting hash words that Reset restores.
constexpr std::array<std::uint32_t, 8> kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::uint32_t RotateRight(std::uint32_t value, int bits) {
    return (value >> bits) | (value << (32 - bits));
}

std::uint32_t ReadBigEndian(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

} // namespace

Sha256::Sha256() {
    Reset();
}

void Sha256::Reset() {
    state_ = kInitialState;
    blockUsed_ = 0;
    totalBytes_ = 0;
}

void Sha256::Update(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t size = bytes.size();
    totalBytes_ += size;
    // A partial block left by an earlier call is filled first; if this input is still too short to
    // complete it, the bytes are kept and nothing is compressed.
    if (blockUsed_ > 0) {
        std::size_t taken = std::min(size, block_.size() - blockUsed_);
        std::memcpy(block_.data() + blockUsed_, data, taken);
        blockUsed_ += taken;
        data += taken;
        size -= taken;
        if (blockUsed_ < block_.size()) {
            return;
        }
        Compress(block_.data());
        blockUsed_ = 0;
    }
    // Whole blocks straight from the caller's bytes, without copying them.
    for (; size >= block_.size(); data += block_.size(), size -= block_.size()) {
        Compress(data);
    }
    // The remainder, always under 64 bytes, waits in block_ for the next Update or Finish.
    std::memcpy(block_.data(), data, size);
    blockUsed_ = size;
}

Sha256::Digest Sha256::Finish() {
    // The length is taken before Update counts the padding bytes into totalBytes_.
    std::uint64_t bitLength = totalBytes_ * 8;
    // Padding: one 1 bit, zeros up to 56 bytes into a block, then the length in bits.
    std::uint8_t padding[72] = {0x80};
    // The padding always ends exactly on a block boundary. With 0 bytes pending it is 56 bytes
    // plus 8 of length, one block. With 60 pending it is 60 plus 8, because the 0x80 and zeros run
    // on to byte 56 of the next block, so 60 + 68 = 128. The largest case, 56 pending, writes 72
    // bytes, the array's size.
    std::size_t paddingSize = (blockUsed_ < 56 ? 56 : 120) - blockUsed_;
    for (int i = 0; i < 8; ++i) {
        padding[paddingSize + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(bitLength >> (56 - 8 * i));
    }
    Update(std::string_view(reinterpret_cast<const char*>(padding), paddingSize + 8));

    Digest digest;
    for (std::size_t i = 0; i < state_.size(); ++i) {
        for (std::size_t byte = 0; byte < 4; ++byte) {
            // Each state word is written most significant byte first.
            digest[4 * i + byte] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * byte));
        }
    }
    Reset();
    return digest;
}

std::string Sha256::FinishHex() {
    return Hex(Finish());
}

std::string Sha256::Hex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (std::uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

std::string Sha256::HexOf(std::string_view bytes) {
    Sha256 hasher;
    hasher.Update(bytes);
    return hasher.FinishHex();
}

void Sha256::Compress(const std::uint8_t* block) {
    // The first 16 schedule words are the block read as big-endian words; the other 48 are mixed
    // from earlier schedule words.
    std::array<std::uint32_t, 64> schedule;
    for (std::size_t i = 0; i < 16; ++i) {
        schedule[i] = ReadBigEndian(block + 4 * i);
    }
    for (std::size_t i = 16; i < 64; ++i) {
        std::uint32_t s0 = RotateRight(schedule[i - 15], 7) ^ RotateRight(schedule[i - 15], 18) ^
                           (schedule[i - 15] >> 3);
        std::uint32_t s1 = RotateRight(schedule[i - 2], 17) ^ RotateRight(schedule[i - 2], 19) ^
                           (schedule[i - 2] >> 10);
        schedule[i] = schedule[i - 16] + s0 + schedule[i - 7] + s1;
    }

    auto [a, b, c, d, e, f, g, h] = state_;
    for (std::size_t i = 0; i < 64; ++i) {
        std::uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        std::uint32_t choice = (e & f) ^ (~e & g);
        std::uint32_t t1 = h + s1 + choice + kRoundConstants[i] + schedule[i];
        std::uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        std::uint32_t t2 = s0 + majority;
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The round results are added back into the state, so each block builds on all the blocks
    // before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
}

} // namespace platform
