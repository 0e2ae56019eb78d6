#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Locale-free number text, for XML and stored settings: always "." as decimal point,
// whatever locale the process runs in.

// As printf "%.<digits>g" in the C locale.
std::string FormatDouble(double value, int significantDigits = 16);

// The whole text (surrounding blanks allowed) as a number, or nothing.
std::optional<double> ParseDoubleExact(std::string_view text);

// The C library's text-to-long rule: leading blanks, optional sign, decimal digits up
// to the first non-digit; no digits give 0; out of range saturates.
long ParseLeadingLong(std::string_view text);

} // namespace platform
