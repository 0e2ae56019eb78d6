/*
 * Tests three locale-independent number conversions. FormatDouble must write what printf "%.Ng"
 * writes in the C locale. ParseDoubleExact accepts only a whole number, with blanks allowed around
 * it, and otherwise returns an empty optional. ParseLeadingLong must give what strtol gives in
 * base 10. Table cases run under the C locale and again under a locale whose decimal point is a
 * comma. Each formatted text must also parse back to the same text.
 */
#include "platform/numbers.h"
#include "tests/support/case_name.h"
#include "tests/support/scoped_locale.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>

namespace {

using platform::FormatDouble;
using platform::ParseDoubleExact;
using platform::ParseLeadingLong;

struct FormatCase {
    const char* name;
    double value;
    int digits;
    const char* text; // printf "%.<digits>g" in the C locale
};

// gtest calls PrintTo to show a parameter in failure output, here only the case name.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// %g switches to an exponent when the decimal exponent is below -4 or not below the digit count.
// So 0.0001 (exponent -4) stays plain and 0.00001 becomes 1e-05. With 16 digits, 1e15 (exponent
// 15) stays plain and 1e21 does not. With one digit, the tie 2.5 goes to "2" as printf gives it.
const FormatCase kFormatCases[] = {
    {"Zero", 0.0, 16, "0"},
    {"NegativeZero", -0.0, 16, "-0"},
    {"OneTenth", 0.1, 16, "0.1"},
    {"OneThird", 1.0 / 3, 16, "0.3333333333333333"},
    {"TwoThirds", 2.0 / 3, 16, "0.6666666666666666"},
    {"OneThirdFifteenDigits", 1.0 / 3, 15, "0.333333333333333"},
    {"OneTenthSeventeenDigits", 0.1, 17, "0.10000000000000001"},
    {"Half", 1234.5, 16, "1234.5"},
    {"Negative", -273.15, 16, "-273.15"},
    {"Integer", 42.0, 16, "42"},
    {"LargeExponent", 1e21, 16, "1e+21"},
    {"SixteenDigitsExact", 1e15, 16, "1000000000000000"},
    {"SeventeenDigitsRounded", 123456789012345678.0, 16, "1.234567890123457e+17"},
    {"SmallExponent", 0.0001, 16, "0.0001"},
    {"SmallerExponent", 0.00001, 16, "1e-05"},
    {"Largest", std::numeric_limits<double>::max(), 17, "1.7976931348623157e+308"},
    {"SmallestNormal", std::numeric_limits<double>::min(), 16, "2.225073858507201e-308"},
    {"SmallestDenormal", std::numeric_limits<double>::denorm_min(), 16, "4.940656458412465e-324"},
    {"Denormal", 1e-310, 16, "9.999999999999969e-311"}, // fewer bits below the normals
    {"LastDigitRoundsUp", 0.12345678901234567, 16, "0.1234567890123457"},
    {"OneDigit", 2.5, 1, "2"},
    {"NaN", kNaN, 16, "nan"},
    {"NegativeNaN", -kNaN, 16, "-nan"},
    {"Infinity", kInfinity, 16, "inf"},
    {"NegativeInfinity", -kInfinity, 16, "-inf"},
};

class FormatDoubleTexts : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatDoubleTexts, MatchPrintfInTheCLocale) {
    const FormatCase& c = GetParam();
    test_support::ScopedLocale classic("C");
    EXPECT_EQ(FormatDouble(c.value, c.digits), c.text);
    char printed[64];
    // The live printf result must agree with both FormatDouble and the table, so a platform whose
    // printf differs fails here.
    std::snprintf(printed, sizeof printed, "%.*g", c.digits, c.value);
    EXPECT_EQ(FormatDouble(c.value, c.digits), printed) << "printf in the C locale";
}

TEST_P(FormatDoubleTexts, IgnoreTheProcessLocale) {
    const FormatCase& c = GetParam();
    test_support::ScopedLocale german(test_support::kCommaLocale);
    // The test fails if the comma locale cannot be set, so it cannot pass without actually running
    // under it.
    ASSERT_TRUE(german.Active());
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(FormatDouble(c.value, c.digits), c.text);
}

TEST_P(FormatDoubleTexts, ReadBackAsTheSameText) {
    const FormatCase& c = GetParam();
    // This covers "nan" and "-nan" too, so the parser must accept both and keep the sign for
    // formatting.
    std::optional<double> back = ParseDoubleExact(c.text);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(FormatDouble(*back, c.digits), c.text);
}

INSTANTIATE_TEST_SUITE_P(Numbers, FormatDoubleTexts, testing::ValuesIn(kFormatCases),
                         test_support::CaseName());

TEST(FormatDouble, DefaultsToSixteenDigits) {
    EXPECT_EQ(FormatDouble(1.0 / 3), "0.3333333333333333");
}

struct ParseCase {
    const char* name;
    const char* text;
    std::optional<double> value;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name << " \"" << c.text << '"';
}

class ParseDoubleExactTexts : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDoubleExactTexts, ReadTheWholeText) {
    const ParseCase& c = GetParam();
    std::optional<double> parsed = ParseDoubleExact(c.text);
    // Whether a value came back is checked first, so a rejected text is never dereferenced.
    ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.text;
    if (c.value) {
        EXPECT_EQ(*parsed, *c.value);
    }
}

TEST_P(ParseDoubleExactTexts, IgnoreTheProcessLocale) {
    const ParseCase& c = GetParam();
    test_support::ScopedLocale german(test_support::kCommaLocale);
    ASSERT_TRUE(german.Active());
    std::optional<double> parsed = ParseDoubleExact(c.text);
    ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.text;
    if (c.value) {
        EXPECT_EQ(*parsed, *c.value);
    }
}

// An empty optional marks a text that must be rejected.
const std::optional<double> kRejected;

// Blanks may surround the number but not split sign and digits. A comma is rejected even under the
// comma locale. 1e400 is rejected rather than turned into infinity. "4.9e-324" reads as the
// smallest denormal.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ParseDoubleExactTexts,
    testing::Values(
        ParseCase{"Integer", "42", 42.0}, ParseCase{"Fraction", "0.1", 0.1},
        ParseCase{"Negative", "-273.15", -273.15}, ParseCase{"PlusSign", "+2.5", 2.5},
        ParseCase{"Exponent", "1.5e3", 1500.0}, ParseCase{"CapitalExponent", "1E-2", 0.01},
        ParseCase{"LeadingPoint", ".5", 0.5}, ParseCase{"TrailingPoint", "5.", 5.0},
        ParseCase{"Blanks", " \t12.5\r\n", 12.5},
        ParseCase{"Denormal", "4.9e-324", std::numeric_limits<double>::denorm_min()},
        ParseCase{"SeventeenDigits", "0.10000000000000001", 0.1}, ParseCase{"Empty", "", kRejected},
        ParseCase{"BlanksOnly", "  ", kRejected}, ParseCase{"SignOnly", "+", kRejected},
        ParseCase{"MinusOnly", "-", kRejected}, ParseCase{"TwoSigns", "+-5", kRejected},
        ParseCase{"TwoPlusSigns", "++5", kRejected}, ParseCase{"DoubleMinus", "--5", kRejected},
        ParseCase{"BlankAfterSign", "- 5", kRejected}, ParseCase{"DecimalComma", "1,5", kRejected},
        ParseCase{"ThousandsSeparator", "1,234.5", kRejected},
        ParseCase{"TrailingLetters", "12abc", kRejected},
        ParseCase{"TrailingUnit", "12.5 kPa", kRejected},
        ParseCase{"Hexadecimal", "0x10", kRejected},
        ParseCase{"ExponentWithoutDigits", "1e", kRejected},
        ParseCase{"TwoNumbers", "1 2", kRejected}, ParseCase{"TooLarge", "1e400", kRejected},
        ParseCase{"Word", "abc", kRejected}),
    test_support::CaseName());

TEST(ParseDoubleExact, ReadsTheTextsFormatDoubleWritesForNonNumbers) {
    // value_or(0) makes a rejection fail the isnan check instead of reading an empty optional.
    EXPECT_TRUE(std::isnan(ParseDoubleExact("nan").value_or(0)));
    EXPECT_EQ(ParseDoubleExact("inf"), kInfinity);
    EXPECT_EQ(ParseDoubleExact("-inf"), -kInfinity);
}

TEST(ParseDoubleExact, NegativeZeroKeepsItsSign) {
    std::optional<double> parsed = ParseDoubleExact("-0");
    ASSERT_TRUE(parsed);
    // -0 compares equal to 0, so only the sign bit can show the sign was kept.
    EXPECT_TRUE(std::signbit(*parsed));
}

struct LeadingLongCase {
    const char* name;
    const char* text;
    long value;
};

void PrintTo(const LeadingLongCase& c, std::ostream* os) {
    *os << c.name << " \"" << c.text << '"';
}

class ParseLeadingLongTexts : public testing::TestWithParam<LeadingLongCase> {};

TEST_P(ParseLeadingLongTexts, FollowStrtol) {
    const LeadingLongCase& c = GetParam();
    EXPECT_EQ(ParseLeadingLong(c.text), c.value);
    // The Largest and Smallest texts equal LONG_MAX and LONG_MIN only where long is 64 bits.
    EXPECT_EQ(ParseLeadingLong(c.text), std::strtol(c.text, nullptr, 10)) << "as strtol";
}

// Out-of-range texts clamp to LONG_MAX or LONG_MIN, even with a trailing tail. "0x1A" reads only
// the leading 0 and stops at the x. Text with no digits, or a blank after the sign, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ParseLeadingLongTexts,
    testing::Values(
        LeadingLongCase{"Digits", "12", 12}, LeadingLongCase{"TrailingLetters", "12abc", 12},
        LeadingLongCase{"TrailingFraction", "12.9", 12},
        LeadingLongCase{"LeadingBlanks", " \t\n 42", 42}, LeadingLongCase{"Negative", "-42", -42},
        LeadingLongCase{"Plus", "+42", 42}, LeadingLongCase{"LeadingZeros", "007", 7},
        LeadingLongCase{"Empty", "", 0}, LeadingLongCase{"NoDigits", "abc", 0},
        LeadingLongCase{"SignOnly", "-", 0}, LeadingLongCase{"BlankAfterSign", "- 5", 0},
        LeadingLongCase{"TwoSigns", "+-5", 0}, LeadingLongCase{"HexIsDecimalZero", "0x1A", 0},
        LeadingLongCase{"Largest", "9223372036854775807", LONG_MAX},
        LeadingLongCase{"Smallest", "-9223372036854775808", LONG_MIN},
        LeadingLongCase{"JustTooLarge", "9223372036854775808", LONG_MAX},
        LeadingLongCase{"JustTooSmall", "-9223372036854775809", LONG_MIN},
        LeadingLongCase{"FarTooLarge", "99999999999999999999", LONG_MAX},
        LeadingLongCase{"FarTooSmall", "-99999999999999999999", LONG_MIN},
        LeadingLongCase{"HugeNegative", "-100000000000000000000000000000009", LONG_MIN},
        LeadingLongCase{"HugeWithTail", "184467440737095516160x", LONG_MAX}),
    test_support::CaseName());

} // namespace
