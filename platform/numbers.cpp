/*
 * Converts between doubles and text with std::to_chars and std::from_chars, which ignore the
 * process locale. The two parsers follow different rules: one takes the whole text or nothing, the
 * other reads a leading number and saturates.
 */
#include "platform/numbers.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace platform {

// NaN and infinity are handled before to_chars so that their text is always fixed. Finite values
// use general format with the given precision, so 0.1 at 16 digits gives "0.1".
std::string FormatDouble(double value, int significantDigits) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                significantDigits);
    return std::string(buffer, result.ptr);
}

static bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// For example, " +2.5 " trims to "2.5" and parses. "2.5x" stops early and gives nothing.
// Out-of-range text fails in from_chars and also gives nothing.
std::optional<double> ParseDoubleExact(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars takes no "+": drop one, unless another sign follows it ("+-5").
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

long ParseLeadingLong(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The limit is one more than LONG_MAX, so LONG_MIN can be reached exactly.
    const unsigned long long limit = static_cast<unsigned long long>(LONG_MAX) + 1; // -LONG_MIN
    unsigned long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Saturates at the limit without ever wrapping: more digits only make it larger.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    // A sign with no digits leaves magnitude at 0, so "-" gives 0. Saturation at the limit maps to
    // LONG_MIN when negative and to LONG_MAX when positive.
    if (negative) {
        return magnitude == limit ? LONG_MIN : -static_cast<long>(magnitude);
    }
    return magnitude == limit ? LONG_MAX : static_cast<long>(magnitude);
}

} // namespace platform
