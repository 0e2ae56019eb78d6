#include "foundation/utf16_order.h"

#include <algorithm>

namespace {

// A byte's place in UTF-16 order. The lead bytes F0..F4 (characters above U+FFFF, whose
// UTF-16 form starts with a surrogate) move in front of EE and EF (U+E000..U+FFFF); every
// other byte keeps its value. A lead byte can never be a continuation byte, so the rank
// needs no context, and lexicographic order over ranks is the UTF-16 order.
int Rank(unsigned char byte) {
    if (byte >= 0xF0 && byte <= 0xF4) {
        return byte - 2; // F0..F4 -> EE..F2
    }
    if (byte == 0xEE || byte == 0xEF) {
        return byte + 5; // EE, EF -> F3, F4
    }
    return byte;
}

} // namespace

bool Utf16Less(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return Rank(static_cast<unsigned char>(x)) < Rank(static_cast<unsigned char>(y));
    });
}
