/*
 * Tests the variant type and ChangeType across the nine kinds used here: empty, null, 32-bit
 * integer, double, date, text, boolean, object and array. ChangeType converts a variant to a
 * requested kind into an output and reports S_OK, DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW. Table
 * rows run through ExpectConversion, which checks the result code and, on success, the kind, the
 * value and that the output is no reference. Further tests cover references that read through to
 * another variant and equality by kind and value. They also cover dates, counted as days from
 * 1899-12-30 with the time as a fraction of a day and written as locale-free year-month-day text.
 */
#include "platform/variant.h"
#include "platform/variant_array.h"
#include "tests/support/case_name.h"
#include "tests/support/scoped_locale.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace platform {

// Readable failure messages for variants.
static void PrintTo(const Variant& value, std::ostream* os) {
    // Lives in namespace platform so googletest finds it by argument-dependent lookup and prints a
    // Variant by kind and value. Dates print their raw day count.
    switch (value.Type()) {
    case VarType::Empty:
        *os << "Empty";
        break;
    case VarType::Null:
        *os << "Null";
        break;
    case VarType::Int32:
        *os << "Int32 " << value.Int();
        break;
    case VarType::Double:
        *os << "Double " << value.Double();
        break;
    case VarType::Date:
        *os << "Date " << value.Date().days;
        break;
    case VarType::Text:
        *os << "Text \"" << value.Text() << '"';
        break;
    case VarType::Bool:
        *os << "Bool " << value.Bool();
        break;
    case VarType::Object:
        *os << "Object " << value.Object().get();
        break;
    case VarType::Array:
        *os << "Array " << value.Array().get();
        break;
    }
}

} // namespace platform

namespace {

using platform::ChangeType;
using platform::DateValue;
using platform::MakeDate;
using platform::Variant;
using platform::VarType;

// One row of a conversion table. Converts and Fails build the rows so each table reads as name,
// input, target kind and outcome.
struct ConversionCase {
    std::string name;
    Variant input;
    VarType target;
    HRESULT expectedResult;
    Variant expected; // meaningful when the conversion succeeds
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

// The row name becomes the test name suffix, so googletest needs it to be unique within a table
// and made of letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<ConversionCase>& info) {
    return info.param.name;
}

ConversionCase Converts(std::string name, Variant input, VarType target, Variant expected) {
    return {std::move(name), std::move(input), target, S_OK, std::move(expected)};
}

ConversionCase Fails(std::string name, Variant input, VarType target, HRESULT hr) {
    return {std::move(name), std::move(input), target, hr, Variant()};
}

void ExpectConversion(const ConversionCase& c) {
    // out starts as text, so a successful conversion must really replace its kind. After a failure
    // its contents are not checked.
    Variant out("untouched");
    HRESULT hr = ChangeType(c.input, c.target, out);
    // ASSERT returns only from this helper, so a wrong code skips the value checks for this row
    // but not the rest of the calling test.
    ASSERT_EQ(hr, c.expectedResult) << c.name;
    if (Succeeded(hr)) {
        EXPECT_EQ(out.Type(), c.target);
        // The result must hold its own value even when the input was a reference.
        EXPECT_FALSE(out.IsRef());
        EXPECT_EQ(out, c.expected);
    }
}

class Sample : public platform::Component {};

// These are shared between the tables. ObjectToObject and ArrayToArray expect a variant holding
// this same pointer.
const platform::ComponentPtr kObject = std::make_shared<Sample>();
const std::shared_ptr<platform::VariantArray> kArray =
    std::make_shared<platform::VariantArray>(1, 2);

// One sample of every kind, converted to every kind.
std::vector<ConversionCase> EveryPair() {
    // Nine samples times nine targets gives 81 rows. Any kind becomes Empty, and Empty becomes
    // zero, empty text or false. Only Empty and Null become Null, and Null becomes nothing else.
    // Objects and arrays become only themselves or Empty. Every pair among the integer, double,
    // date, text and boolean kinds converts.
    const Variant empty;
    const Variant null = Variant::Null();
    const Variant integer(std::int32_t{42});
    const Variant real(2.5);
    // 45366 counts the days after 1899-12-30, and the noon hour adds half a day.
    const Variant date(MakeDate(2024, 3, 15, 12)); // 45366.5
    // "12" reads as the number 12 for every numeric target, including Date as day 12.
    const Variant text("12");
    // true becomes -1 as a number and "-1" as text.
    const Variant boolean(true);
    const Variant object(kObject);
    const Variant array(kArray);
    const HRESULT mismatch = DISP_E_TYPEMISMATCH;
    return {
        Converts("EmptyToEmpty", empty, VarType::Empty, empty),
        Converts("EmptyToNull", empty, VarType::Null, null),
        Converts("EmptyToInt32", empty, VarType::Int32, std::int32_t{0}),
        Converts("EmptyToDouble", empty, VarType::Double, 0.0),
        Converts("EmptyToDate", empty, VarType::Date, DateValue{0}),
        Converts("EmptyToText", empty, VarType::Text, ""),
        Converts("EmptyToBool", empty, VarType::Bool, false),
        Fails("EmptyToObject", empty, VarType::Object, mismatch),
        Fails("EmptyToArray", empty, VarType::Array, mismatch),

        Converts("NullToEmpty", null, VarType::Empty, empty),
        Converts("NullToNull", null, VarType::Null, null),
        Fails("NullToInt32", null, VarType::Int32, mismatch),
        Fails("NullToDouble", null, VarType::Double, mismatch),
        Fails("NullToDate", null, VarType::Date, mismatch),
        Fails("NullToText", null, VarType::Text, mismatch),
        Fails("NullToBool", null, VarType::Bool, mismatch),
        Fails("NullToObject", null, VarType::Object, mismatch),
        Fails("NullToArray", null, VarType::Array, mismatch),

        Converts("Int32ToEmpty", integer, VarType::Empty, empty),
        Fails("Int32ToNull", integer, VarType::Null, mismatch),
        Converts("Int32ToInt32", integer, VarType::Int32, std::int32_t{42}),
        Converts("Int32ToDouble", integer, VarType::Double, 42.0),
        Converts("Int32ToDate", integer, VarType::Date, DateValue{42}),
        Converts("Int32ToText", integer, VarType::Text, "42"),
        Converts("Int32ToBool", integer, VarType::Bool, true),
        Fails("Int32ToObject", integer, VarType::Object, mismatch),
        Fails("Int32ToArray", integer, VarType::Array, mismatch),

        Converts("DoubleToEmpty", real, VarType::Empty, empty),
        Fails("DoubleToNull", real, VarType::Null, mismatch),
        Converts("DoubleToInt32", real, VarType::Int32, std::int32_t{2}),
        Converts("DoubleToDouble", real, VarType::Double, 2.5),
        Converts("DoubleToDate", real, VarType::Date, DateValue{2.5}),
        Converts("DoubleToText", real, VarType::Text, "2.5"),
        Converts("DoubleToBool", real, VarType::Bool, true),
        Fails("DoubleToObject", real, VarType::Object, mismatch),
        Fails("DoubleToArray", real, VarType::Array, mismatch),

        Converts("DateToEmpty", date, VarType::Empty, empty),
        Fails("DateToNull", date, VarType::Null, mismatch),
        Converts("DateToInt32", date, VarType::Int32, std::int32_t{45366}),
        Converts("DateToDouble", date, VarType::Double, 45366.5),
        Converts("DateToDate", date, VarType::Date, DateValue{45366.5}),
        Converts("DateToText", date, VarType::Text, "2024-03-15 12:00:00"),
        Converts("DateToBool", date, VarType::Bool, true),
        Fails("DateToObject", date, VarType::Object, mismatch),
        Fails("DateToArray", date, VarType::Array, mismatch),

        Converts("TextToEmpty", text, VarType::Empty, empty),
        Fails("TextToNull", text, VarType::Null, mismatch),
        Converts("TextToInt32", text, VarType::Int32, std::int32_t{12}),
        Converts("TextToDouble", text, VarType::Double, 12.0),
        Converts("TextToDate", text, VarType::Date, DateValue{12}),
        Converts("TextToText", text, VarType::Text, "12"),
        Converts("TextToBool", text, VarType::Bool, true),
        Fails("TextToObject", text, VarType::Object, mismatch),
        Fails("TextToArray", text, VarType::Array, mismatch),

        Converts("BoolToEmpty", boolean, VarType::Empty, empty),
        Fails("BoolToNull", boolean, VarType::Null, mismatch),
        Converts("BoolToInt32", boolean, VarType::Int32, std::int32_t{-1}),
        Converts("BoolToDouble", boolean, VarType::Double, -1.0),
        Converts("BoolToDate", boolean, VarType::Date, DateValue{-1}),
        Converts("BoolToText", boolean, VarType::Text, "-1"),
        Converts("BoolToBool", boolean, VarType::Bool, true),
        Fails("BoolToObject", boolean, VarType::Object, mismatch),
        Fails("BoolToArray", boolean, VarType::Array, mismatch),

        Converts("ObjectToEmpty", object, VarType::Empty, empty),
        Fails("ObjectToNull", object, VarType::Null, mismatch),
        Fails("ObjectToInt32", object, VarType::Int32, mismatch),
        Fails("ObjectToDouble", object, VarType::Double, mismatch),
        Fails("ObjectToDate", object, VarType::Date, mismatch),
        Fails("ObjectToText", object, VarType::Text, mismatch),
        Fails("ObjectToBool", object, VarType::Bool, mismatch),
        Converts("ObjectToObject", object, VarType::Object, object),
        Fails("ObjectToArray", object, VarType::Array, mismatch),

        Converts("ArrayToEmpty", array, VarType::Empty, empty),
        Fails("ArrayToNull", array, VarType::Null, mismatch),
        Fails("ArrayToInt32", array, VarType::Int32, mismatch),
        Fails("ArrayToDouble", array, VarType::Double, mismatch),
        Fails("ArrayToDate", array, VarType::Date, mismatch),
        Fails("ArrayToText", array, VarType::Text, mismatch),
        Fails("ArrayToBool", array, VarType::Bool, mismatch),
        Fails("ArrayToObject", array, VarType::Object, mismatch),
        Converts("ArrayToArray", array, VarType::Array, array),
    };
}

class ChangeTypeBetweenKinds : public testing::TestWithParam<ConversionCase> {};

TEST_P(ChangeTypeBetweenKinds, ConvertsOrFails) {
    ExpectConversion(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Variant, ChangeTypeBetweenKinds, testing::ValuesIn(EveryPair()), CaseName);

// Doubles round to integers half to even; what does not fit overflows.
std::vector<ConversionCase> DoubleToInt32() {
    // Traces of half to even: 2.5 lies between 2 and 3 and goes to the even 2, 3.5 goes to 4 and
    // -1.5 to -2. At the top, 2147483647.5 rounds to the even 2147483648, one past INT32_MAX, so
    // it overflows. -2147483648.5 rounds to the even -2147483648, which is INT32_MIN and fits. NaN
    // is a type mismatch while the infinities overflow.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    return {
        Converts("HalfDown", 0.5, VarType::Int32, std::int32_t{0}),
        Converts("OneAndHalfUp", 1.5, VarType::Int32, std::int32_t{2}),
        Converts("TwoAndHalfDown", 2.5, VarType::Int32, std::int32_t{2}),
        Converts("ThreeAndHalfUp", 3.5, VarType::Int32, std::int32_t{4}),
        Converts("MinusHalf", -0.5, VarType::Int32, std::int32_t{0}),
        Converts("MinusOneAndHalf", -1.5, VarType::Int32, std::int32_t{-2}),
        Converts("MinusTwoAndHalf", -2.5, VarType::Int32, std::int32_t{-2}),
        Converts("BelowHalf", 2.4999999, VarType::Int32, std::int32_t{2}),
        Converts("AboveHalf", 2.5000001, VarType::Int32, std::int32_t{3}),
        Converts("Largest", 2147483647.4, VarType::Int32, std::int32_t{INT32_MAX}),
        Fails("LargestHalfRoundsOut", 2147483647.5, VarType::Int32, DISP_E_OVERFLOW),
        Converts("SmallestHalfRoundsIn", -2147483648.5, VarType::Int32, std::int32_t{INT32_MIN}),
        Fails("BelowSmallest", -2147483649.0, VarType::Int32, DISP_E_OVERFLOW),
        Fails("Huge", 1e10, VarType::Int32, DISP_E_OVERFLOW),
        Fails("Infinity", inf, VarType::Int32, DISP_E_OVERFLOW),
        Fails("MinusInfinity", -inf, VarType::Int32, DISP_E_OVERFLOW),
        Fails("NotANumber", nan, VarType::Int32, DISP_E_TYPEMISMATCH),
        Converts("DateRoundsToo", DateValue{2.5}, VarType::Int32, std::int32_t{2}),
    };
}

class ChangeTypeRounding : public testing::TestWithParam<ConversionCase> {};

TEST_P(ChangeTypeRounding, HalfToEven) {
    ExpectConversion(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Variant, ChangeTypeRounding, testing::ValuesIn(DoubleToInt32()), CaseName);

// Text reads as a whole number in the C format, whatever the locale.
std::vector<ConversionCase> FromText() {
    // Blanks around the number are allowed, and a fraction rounds as a double does (3.5 to 4). An
    // exponent is read, but any other leftover character, a comma, a hex prefix or a doubled sign
    // fails. Boolean text is true or false in any case, or a number with zero as false, and those
    // words are never numbers. Date text is a calendar date, with or without a time, or a day
    // number: 45366.25 is 2024-03-15 plus a quarter day, which is 06:00.
    return {
        Converts("Blanks", " 42 ", VarType::Int32, std::int32_t{42}),
        Converts("Negative", "-7", VarType::Int32, std::int32_t{-7}),
        Converts("PlusSign", "+7", VarType::Int32, std::int32_t{7}),
        Converts("FractionRounds", "3.5", VarType::Int32, std::int32_t{4}),
        Converts("Exponent", "1e3", VarType::Int32, std::int32_t{1000}),
        Converts("Smallest", "-2147483648", VarType::Int32, std::int32_t{INT32_MIN}),
        Fails("TooLarge", "2147483648", VarType::Int32, DISP_E_OVERFLOW),
        Fails("TrailingLetters", "12abc", VarType::Int32, DISP_E_TYPEMISMATCH),
        Fails("EmptyText", "", VarType::Int32, DISP_E_TYPEMISMATCH),
        Fails("Word", "abc", VarType::Double, DISP_E_TYPEMISMATCH),
        Fails("DecimalComma", "1,5", VarType::Double, DISP_E_TYPEMISMATCH),
        Fails("Hexadecimal", "0x10", VarType::Int32, DISP_E_TYPEMISMATCH),
        Fails("TwoSigns", "+-5", VarType::Int32, DISP_E_TYPEMISMATCH),
        Converts("DoubleFraction", "0.1", VarType::Double, 0.1),
        Converts("TrueWord", "true", VarType::Bool, true),
        Converts("TrueWordAnyCase", "TRUE", VarType::Bool, true),
        Converts("FalseWord", "False", VarType::Bool, false),
        Converts("MinusOneIsTrue", "-1", VarType::Bool, true),
        Converts("ZeroIsFalse", "0", VarType::Bool, false),
        Converts("ZeroFractionIsFalse", "0.0", VarType::Bool, false),
        Converts("OtherNumberIsTrue", "2", VarType::Bool, true),
        Fails("YesIsNoBoolean", "yes", VarType::Bool, DISP_E_TYPEMISMATCH),
        Fails("EmptyIsNoBoolean", "", VarType::Bool, DISP_E_TYPEMISMATCH),
        Fails("TrueWordIsNoNumber", "true", VarType::Int32, DISP_E_TYPEMISMATCH),
        Fails("FalseWordIsNoDouble", "false", VarType::Double, DISP_E_TYPEMISMATCH),
        Fails("TrueWordIsNoDate", "true", VarType::Date, DISP_E_TYPEMISMATCH),
        Converts("DateText", "2024-03-15", VarType::Date, MakeDate(2024, 3, 15)),
        Converts("DateTimeText", "2024-03-15 06:00", VarType::Date, MakeDate(2024, 3, 15, 6)),
        Converts("DayNumberText", "45366.25", VarType::Date, MakeDate(2024, 3, 15, 6)),
        Fails("ImpossibleDate", "2024-02-30", VarType::Date, DISP_E_TYPEMISMATCH),
    };
}

class ChangeTypeFromText : public testing::TestWithParam<ConversionCase> {};

TEST_P(ChangeTypeFromText, ReadsTheWholeText) {
    ExpectConversion(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Variant, ChangeTypeFromText, testing::ValuesIn(FromText()), CaseName);

// Booleans are -1 and 0 as numbers and text; any non-zero number is true.
std::vector<ConversionCase> Booleans() {
    // Only zero values, including negative zero and day zero, are false. 0.1 is true because it is
    // tested as non-zero without being rounded to an integer first.
    return {
        Converts("TrueToInt32", true, VarType::Int32, std::int32_t{-1}),
        Converts("FalseToInt32", false, VarType::Int32, std::int32_t{0}),
        Converts("FalseToDouble", false, VarType::Double, 0.0),
        Converts("FalseToText", false, VarType::Text, "0"),
        Converts("MinusOneToBool", std::int32_t{-1}, VarType::Bool, true),
        Converts("ZeroToBool", std::int32_t{0}, VarType::Bool, false),
        Converts("SmallFractionToBool", 0.1, VarType::Bool, true),
        Converts("NegativeZeroToBool", -0.0, VarType::Bool, false),
        Converts("EpochToBool", DateValue{0}, VarType::Bool, false),
    };
}

class ChangeTypeBooleans : public testing::TestWithParam<ConversionCase> {};

TEST_P(ChangeTypeBooleans, AreMinusOneAndZero) {
    ExpectConversion(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Variant, ChangeTypeBooleans, testing::ValuesIn(Booleans()), CaseName);

// Numbers and dates as text: fifteen significant digits, "." as decimal point.
std::vector<ConversionCase> ToText() {
    // 1.0 / 3 prints fifteen threes. For 123456789012345678, the sixteenth digit 6 rounds the
    // fifteenth from 5 up to 6. 1e21 switches to exponent form, negative zero keeps its sign, and
    // a date at midnight prints with no time.
    return {
        Converts("OneTenth", 0.1, VarType::Text, "0.1"),
        Converts("OneThird", 1.0 / 3, VarType::Text, "0.333333333333333"),
        Converts("Large", 1e21, VarType::Text, "1e+21"),
        Converts("NegativeZero", -0.0, VarType::Text, "-0"),
        Converts("ManyDigits", 123456789012345678.0, VarType::Text, "1.23456789012346e+17"),
        Converts("WithFraction", 1234.5, VarType::Text, "1234.5"),
        Converts("NegativeInt32", std::int32_t{INT32_MIN}, VarType::Text, "-2147483648"),
        Converts("DateOnly", MakeDate(2024, 3, 15), VarType::Text, "2024-03-15"),
        Converts("DateAndTime", MakeDate(2024, 3, 15, 6, 7, 8), VarType::Text,
                 "2024-03-15 06:07:08"),
    };
}

class ChangeTypeToText : public testing::TestWithParam<ConversionCase> {};

TEST_P(ChangeTypeToText, WritesLocaleFreeText) {
    ExpectConversion(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Variant, ChangeTypeToText, testing::ValuesIn(ToText()), CaseName);

// Dates exist from 0100-01-01 to 9999-12-31; a number outside cannot become one.
std::vector<ConversionCase> DateRange() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 2958465 is 9999-12-31 and -657434 is 0100-01-01, as the calendar cases below confirm.
    // -657434.5 is allowed although it is below -657434, because the time counts forwards from the
    // negative day and makes it noon of the first day. Here NaN and infinity overflow, where the
    // Int32 table gave a mismatch for NaN. The text "1e7" reads as a day number far past the last
    // day.
    return {
        Converts("LastDay", std::int32_t{2958465}, VarType::Date, DateValue{2958465}),
        Converts("LastSecond", 2958465.99998, VarType::Date, DateValue{2958465.99998}),
        Fails("AfterLastDay", std::int32_t{2958466}, VarType::Date, DISP_E_OVERFLOW),
        Converts("FirstDay", std::int32_t{-657434}, VarType::Date, DateValue{-657434}),
        Converts("FirstDayNoon", -657434.5, VarType::Date, DateValue{-657434.5}),
        Fails("BeforeFirstDay", std::int32_t{-657435}, VarType::Date, DISP_E_OVERFLOW),
        Fails("NotANumber", nan, VarType::Date, DISP_E_OVERFLOW),
        Fails("Infinity", std::numeric_limits<double>::infinity(), VarType::Date, DISP_E_OVERFLOW),
        Fails("HugeText", "1e7", VarType::Date, DISP_E_OVERFLOW),
        Fails("OutOfRangeDateToText", DateValue{nan}, VarType::Text, DISP_E_OVERFLOW),
    };
}

class ChangeTypeDateRange : public testing::TestWithParam<ConversionCase> {};

TEST_P(ChangeTypeDateRange, OverflowsOutside) {
    ExpectConversion(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Variant, ChangeTypeDateRange, testing::ValuesIn(DateRange()), CaseName);

TEST(VariantLocale, ConversionsIgnoreTheDecimalComma) {
    // Switches the C locale to one whose decimal point is a comma. The asserts stop the test if
    // that locale is missing, since the checks below would then show nothing.
    test_support::ScopedLocale german(test_support::kCommaLocale);
    ASSERT_TRUE(german.Active());
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    // Each conversion still uses "." as the decimal point. A double prints with it, text with it
    // is read, text with a comma is refused, and "2.5" becomes Int32 2 by half to even.
    ExpectConversion(Converts("DoubleToText", 1234.5, VarType::Text, "1234.5"));
    ExpectConversion(Converts("TextToDouble", "1234.5", VarType::Double, 1234.5));
    ExpectConversion(Converts("TextToInt32", "2.5", VarType::Int32, std::int32_t{2}));
    ExpectConversion(Fails("CommaText", "1234,5", VarType::Double, DISP_E_TYPEMISMATCH));
    ExpectConversion(
        Converts("DateToText", MakeDate(2024, 3, 15, 6), VarType::Text, "2024-03-15 06:00:00"));
    ExpectConversion(Converts("DayNumberText", "45366.25", VarType::Date, DateValue{45366.25}));
}

TEST(VariantReference, ReadsAsItsTarget) {
    // ref reads through to target on every access, as the next test shows, so target must outlive
    // it. A reference to a reference resolves to the final target's kind and value.
    const Variant target(2.5);
    const Variant ref = Variant::Ref(&target);
    const Variant refToRef = Variant::Ref(&ref);

    EXPECT_TRUE(ref.IsRef());
    EXPECT_EQ(ref.Type(), VarType::Double);
    EXPECT_EQ(refToRef.Type(), VarType::Double);
    EXPECT_EQ(refToRef.Double(), 2.5);
    EXPECT_EQ(ref, target);
    EXPECT_EQ(refToRef, Variant(2.5));

    ExpectConversion(Converts("RefToInt32", ref, VarType::Int32, std::int32_t{2}));
    ExpectConversion(Converts("RefToSameKind", ref, VarType::Double, 2.5));
    ExpectConversion(Converts("RefToRefToText", refToRef, VarType::Text, "2.5"));
    // Going through a reference does not change the rules: a double still cannot become Null.
    ExpectConversion(Fails("RefToNull", ref, VarType::Null, DISP_E_TYPEMISMATCH));
}

TEST(VariantReference, SeesChangesOfItsTarget) {
    Variant target("first");
    const Variant ref = Variant::Ref(&target);
    // Giving the target a new kind and value shows through ref, so ref keeps no copy of its own.
    target = Variant(std::int32_t{7});
    EXPECT_EQ(ref.Type(), VarType::Int32);
    EXPECT_EQ(ref.Int(), 7);
}

TEST(VariantReference, ToNullOrEmptyTarget) {
    const Variant null = Variant::Null();
    const Variant empty;
    EXPECT_TRUE(Variant::Ref(&null).IsNull());
    EXPECT_TRUE(Variant::Ref(&empty).IsEmpty());
    // Conversions follow the target: Null still refuses Int32, and Empty still gives empty text.
    ExpectConversion(
        Fails("RefToNullToInt32", Variant::Ref(&null), VarType::Int32, DISP_E_TYPEMISMATCH));
    ExpectConversion(Converts("RefToEmptyToText", Variant::Ref(&empty), VarType::Text, ""));
}

TEST(VariantEquality, ComparesKindAndValue) {
    EXPECT_EQ(Variant(std::int32_t{1}), Variant(std::int32_t{1}));
    // Equal numbers of different kinds are unequal. Bool true is not Int32 -1, even though
    // ChangeType maps one to the other.
    EXPECT_NE(Variant(std::int32_t{1}), Variant(1.0));
    EXPECT_NE(Variant(1.0), Variant(DateValue{1.0}));
    EXPECT_NE(Variant(), Variant::Null());
    EXPECT_NE(Variant(true), Variant(std::int32_t{-1}));
    // A C string and a std::string build equal Text variants.
    EXPECT_EQ(Variant("a"), Variant(std::string("a")));
}

struct CalendarCase {
    std::string name;
    int year, month, day, hour, minute, second;
    // Whole days from 1899-12-30 plus the fraction of the day that has passed.
    double days;
    std::string text;
};

void PrintTo(const CalendarCase& c, std::ostream* os) {
    *os << c.name;
}

class DateCalendar : public testing::TestWithParam<CalendarCase> {};

TEST_P(DateCalendar, MakesFormatsAndParses) {
    const CalendarCase& c = GetParam();
    const DateValue made = MakeDate(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_NEAR(made.days, c.days, 1e-9);
    EXPECT_EQ(platform::FormatDate(made), c.text);
    // Seeded with 12345, so a ParseDate that reported success without writing would be caught.
    DateValue parsed{12345};
    ASSERT_TRUE(platform::ParseDate(c.text, parsed));
    EXPECT_NEAR(parsed.days, c.days, 1e-9);
    EXPECT_EQ(platform::FormatDate(parsed), c.text);
}

// 1900-03-01 is day 61: Dec 31 is 1, Jan 1 is 2 and Feb 1 is 33, and 1900 has a 28-day February,
// so Mar 1 is 33 + 28. Negative days keep a forward time. -1.25 is day -1, 1899-12-29, plus a
// quarter day, 06:00. 18:30 is 0.7708333 of a day, hence -36522.7708333.
INSTANTIATE_TEST_SUITE_P(
    Variant, DateCalendar,
    testing::Values(
        CalendarCase{"Epoch", 1899, 12, 30, 0, 0, 0, 0, "1899-12-30"},
        CalendarCase{"DayAfterEpoch", 1899, 12, 31, 0, 0, 0, 1, "1899-12-31"},
        CalendarCase{"NewYear1900", 1900, 1, 1, 0, 0, 0, 2, "1900-01-01"},
        CalendarCase{"NoLeapDay1900", 1900, 3, 1, 0, 0, 0, 61, "1900-03-01"},
        CalendarCase{"LeapDay", 2024, 2, 29, 0, 0, 0, 45351, "2024-02-29"},
        CalendarCase{"Noon", 2024, 3, 15, 12, 0, 0, 45366.5, "2024-03-15 12:00:00"},
        CalendarCase{"OneSecond", 2024, 3, 15, 0, 0, 1, 45366 + 1 / 86400.0, "2024-03-15 00:00:01"},
        CalendarCase{"LastSecondOfDay", 2024, 3, 15, 23, 59, 59, 45366 + 86399 / 86400.0,
                     "2024-03-15 23:59:59"},
        CalendarCase{"EpochMorning", 1899, 12, 30, 6, 0, 0, 0.25, "1899-12-30 06:00:00"},
        CalendarCase{"DayBeforeEpoch", 1899, 12, 29, 0, 0, 0, -1, "1899-12-29"},
        // Before the epoch the time of day still counts forwards.
        CalendarCase{"DayBeforeEpochMorning", 1899, 12, 29, 6, 0, 0, -1.25, "1899-12-29 06:00:00"},
        CalendarCase{"LongBefore", 1800, 1, 1, 0, 0, 0, -36522, "1800-01-01"},
        CalendarCase{"LongBeforeEvening", 1800, 1, 1, 18, 30, 0, -36522.7708333333333,
                     "1800-01-01 18:30:00"},
        CalendarCase{"FirstDate", 100, 1, 1, 0, 0, 0, -657434, "0100-01-01"},
        CalendarCase{"LastDate", 9999, 12, 31, 0, 0, 0, 2958465, "9999-12-31"}),
    test_support::CaseName());

TEST(DateFormat, SameTimeOnBothSidesOfDayZero) {
    // -0.5 and 0.5 are both noon of day zero: the sign belongs to the day only.
    EXPECT_EQ(platform::FormatDate(DateValue{-0.5}), "1899-12-30 12:00:00");
    EXPECT_EQ(platform::FormatDate(DateValue{0.5}), "1899-12-30 12:00:00");
}

TEST(DateFormat, RoundsToTheNearestSecond) {
    // 0.4 s rounds away, and a date with no time left prints no time. 59.6 s rounds up to a full
    // minute. 45366.9999999 is under 0.01 s before midnight and rounds into the next day. The
    // expected text for -1.9999999 shows the whole value rounding to -2, two days before the
    // epoch, rather than to the end of day -1.
    EXPECT_EQ(platform::FormatDate(DateValue{45366 + 0.4 / 86400}), "2024-03-15");
    EXPECT_EQ(platform::FormatDate(DateValue{45366 + 59.6 / 86400}), "2024-03-15 00:01:00");
    EXPECT_EQ(platform::FormatDate(DateValue{45366.9999999}), "2024-03-16");
    EXPECT_EQ(platform::FormatDate(DateValue{-1.9999999}), "1899-12-28");
}

TEST(DateParse, AcceptsTheSeparatorT) {
    DateValue parsed;
    // A T and a blank both separate date and time, and the seconds may be left out.
    ASSERT_TRUE(platform::ParseDate("2024-03-15T06:07:08", parsed));
    EXPECT_EQ(parsed, MakeDate(2024, 3, 15, 6, 7, 8));
    ASSERT_TRUE(platform::ParseDate("2024-03-15 06:07", parsed));
    EXPECT_EQ(parsed, MakeDate(2024, 3, 15, 6, 7));
}

class DateParseRejects : public testing::TestWithParam<std::string> {};

TEST_P(DateParseRejects, BadText) {
    // Seeded with 42 to check that a rejection writes nothing.
    DateValue parsed{42};
    EXPECT_FALSE(platform::ParseDate(GetParam(), parsed));
    EXPECT_EQ(parsed.days, 42) << "a rejected text leaves the output alone";
}

// The format is strict. The year has four digits from 0100, month and day have two digits each,
// and exactly one separator comes before an HH:MM time with optional :SS. No blanks may stand at
// either end, and fractions of a second and extra signs are refused. Each date must exist, so
// 1900-02-29 and 2023-02-29 fail while 2024-02-29 parses, and hours stop at 23.
INSTANTIATE_TEST_SUITE_P(Variant, DateParseRejects,
                         testing::Values("", "abc", "2024", "2024-03", "2024-03-15x", "2024-03-15 ",
                                         " 2024-03-15", "2024/03/15", "15.03.2024", "2024-13-01",
                                         "2024-00-10", "2024-01-00", "2024-01-32", "2024-02-30",
                                         "2023-02-29", "1900-02-29", "2024-04-31",
                                         "2024-03-15 24:00", "2024-03-15 10:60",
                                         "2024-03-15 10:30:60", "2024-03-15 10", "2024-03-15T",
                                         "2024-03-15  10:30", "2024-03-15 10: 30", "2024- 3-15",
                                         "2024-+3-15", "-2024-03-15", "2024-03-15 10:30:15.5",
                                         "0099-12-31", "99999-01-01", "2024-3-15"));

} // namespace
