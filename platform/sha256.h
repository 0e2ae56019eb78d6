#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// SHA-256 (FIPS 180-4) over bytes given in pieces of any size, so that a file of any
// length is hashed as it streams past without being held whole.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();

    void Update(std::string_view bytes);
    // The digest of everything given so far; the hasher starts over afterwards.
    Digest Finish();
    // The same as 64 lower-case hexadecimal digits.
    std::string FinishHex();

    static std::string Hex(const Digest& digest);
    static std::string HexOf(std::string_view bytes);

private:
    void Reset();
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> block_;
    std::size_t blockUsed_ = 0;
    std::uint64_t totalBytes_ = 0;
};

} // namespace platform
