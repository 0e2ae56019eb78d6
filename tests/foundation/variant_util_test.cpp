/*
 * Tests VariantUtil's XML conversions: FormatForXML turns a Variant into text, ParseBool and
 * ParseDouble read text, and ChangeTypeForXML converts a Variant in place to a target type using
 * both directions. Failures throw VXComException. CatchFailure checks that the exception shares
 * the thread's posted error object, and ExpectLocatedElement checks that the object's description
 * is one VXError element naming the message, the operation, the HRESULT, the source file and a
 * positive line. Both fixtures clear the thread's error object in SetUp so a stale one cannot
 * satisfy a later check. A parameterized suite repeats formatting and parsing under several
 * locales, skipping those not installed, to show the results never depend on the locale.
 */
#include "foundation/com_exception.h"
#include "foundation/variant_util.h"
#include "platform/error_info.h"
#include "platform/variant_array.h"
#include "tests/support/scoped_locale.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <regex>
#include <string>
#include <vector>

using platform::DateValue;
using platform::Variant;
using platform::VarType;

namespace {

// What a failed call left behind: the thrown scope's code and the thread's error object.
struct Failure {
    // Stays S_OK when nothing was thrown, so the callers' later code checks fail too.
    HRESULT hr = S_OK;
    std::string document;
    std::string source;
};

// Any exception other than VXComException propagates out and fails the test through gtest's own
// handling.
template <class Call>
Failure CatchFailure(Call&& call) {
    try {
        call();
    } catch (const VXComException& caught) {
        platform::ErrorInfoPtr info = platform::GetErrorInfo();
        if (!info) {
            ADD_FAILURE() << "no error object left on the thread";
            return {caught.hr, {}, {}};
        }
        // Pointer equality: the thrown exception and the thread must hold the same error object,
        // not two copies.
        EXPECT_EQ(caught.errorInfo, info) << "the thrown scope should share the posted error";
        return {caught.hr, info->Description(), info->Source()};
    }
    ADD_FAILURE() << "no VXComException was thrown";
    return {};
}

// The single element that a located raise in this library writes.
void ExpectLocatedElement(const Failure& failure, const std::string& desc,
                          const std::string& operation, const std::string& hrName) {
    EXPECT_EQ(failure.source, operation);
    // Everything before the line number is fixed text. For example, a ParseBool failure starts
    // with Desc set to the system message, Src="VariantUtil::ParseBool" and HR="E_FAIL".
    const std::string head = "<VXError Desc=\"" + desc + "\" Src=\"" + operation + "\" HR=\"" +
                             hrName + "\" File=\"foundation/variant_util.cpp\" Line=\"";
    ASSERT_TRUE(failure.document.starts_with(head)) << failure.document;
    // The remainder must be a line number with no leading zero, so "0" fails, followed by the
    // closing quote and a self-closing tag end.
    EXPECT_TRUE(
        std::regex_match(failure.document.substr(head.size()), std::regex(R"([1-9][0-9]*" />)")))
        << failure.document;
}

class VariantUtilTest : public ::testing::Test {
protected:
    // A stale error object from an earlier test could otherwise match, or break, the null checks
    // in the tests.
    void SetUp() override { platform::SetErrorInfo(nullptr); }
    void TearDown() override { platform::SetErrorInfo(nullptr); }
};

// ---- FormatForXML ----

struct FormatCase {
    const char* name;
    Variant value;
    const char* text;
};

TEST_F(VariantUtilTest, FormatForXMLWritesEachKindAsXmlText) {
    const Variant referredDouble(0.25);
    const Variant referredText("by reference");
    const Variant referredBool(true);
    // The expected texts match a 16-significant-digit %g format: 2.0/3.0 gives sixteen sixes, and
    // 1e21 switches to exponent form. Dates are written as day counts, so noon adds .5. Text is
    // not escaped, booleans are written as 1 and 0, and references are followed.
    const std::vector<FormatCase> cases = {
        {"zero", Variant(std::int32_t{0}), "0"},
        {"negative integer", Variant(std::int32_t{-42}), "-42"},
        {"smallest integer", Variant(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
        {"one tenth", Variant(0.1), "0.1"},
        {"one third", Variant(1.0 / 3.0), "0.3333333333333333"},
        {"sixteen digits", Variant(2.0 / 3.0), "0.6666666666666666"},
        {"half", Variant(1234.5), "1234.5"},
        {"whole double", Variant(100.0), "100"},
        {"large double", Variant(1e21), "1e+21"},
        {"small negative double", Variant(-2.5e-10), "-2.5e-10"},
        {"date", Variant(platform::MakeDate(2024, 1, 1)), "45292"},
        {"date with time", Variant(platform::MakeDate(2024, 1, 1, 12)), "45292.5"},
        {"text unchanged", Variant("a \"quoted\" <b> & c"), "a \"quoted\" <b> & c"},
        {"empty text", Variant(""), ""},
        {"true", Variant(true), "1"},
        {"false", Variant(false), "0"},
        {"double by reference", Variant::Ref(&referredDouble), "0.25"},
        {"text by reference", Variant::Ref(&referredText), "by reference"},
        {"boolean by reference", Variant::Ref(&referredBool), "1"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> text = VariantUtil::FormatForXML(c.value);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text);
    }
}

TEST_F(VariantUtilTest, FormatForXMLGivesNoTextForNull) {
    const Variant null = Variant::Null();
    // Null, direct or by reference, gives nullopt instead of throwing, and it posts no error
    // object.
    EXPECT_FALSE(VariantUtil::FormatForXML(null).has_value());
    EXPECT_FALSE(VariantUtil::FormatForXML(Variant::Ref(&null)).has_value());
    EXPECT_EQ(platform::GetErrorInfo(), nullptr);
}

struct FormatFailureCase {
    const char* name;
    Variant value;
    const char* message;
};

TEST_F(VariantUtilTest, FormatForXMLRejectsKindsWithoutXmlForm) {
    const Variant empty;
    // Any object, even a null pointer, gets the object message. Empty, empty by reference and
    // arrays get the generic message. All of them fail with E_INVALIDARG.
    const std::vector<FormatFailureCase> cases = {
        {"object", Variant(std::make_shared<platform::Component>()),
         "Cannot convert a object into an XML string"},
        {"null object", Variant(platform::ComponentPtr()),
         "Cannot convert a object into an XML string"},
        {"empty", Variant(), "No defined XML format for variant type"},
        {"empty by reference", Variant::Ref(&empty), "No defined XML format for variant type"},
        {"array", Variant(std::make_shared<platform::VariantArray>(1, 2)),
         "No defined XML format for variant type"},
    };
    for (const FormatFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Failure failure = CatchFailure([&] { VariantUtil::FormatForXML(c.value); });
        EXPECT_EQ(failure.hr, E_INVALIDARG);
        ExpectLocatedElement(failure, c.message, "VariantUtil::FormatForXML", "E_INVALIDARG");
    }
}

// ---- ParseBool ----

TEST_F(VariantUtilTest, ParseBoolAcceptsTheWordsInAnyCase) {
    // Only four word pairs and the digits 1 and 0 are accepted, in any mix of case.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"1", true},    {"0", false},   {"yes", true},    {"YES", true},    {"yEs", true},
        {"on", true},   {"ON", true},   {"On", true},     {"true", true},   {"TRUE", true},
        {"tRuE", true}, {"no", false},  {"NO", false},    {"nO", false},    {"off", false},
        {"OFF", false}, {"oFf", false}, {"false", false}, {"FALSE", false}, {"False", false},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(VariantUtil::ParseBool(text), expected);
    }
}

TEST_F(VariantUtilTest, ParseBoolFailsForAnyOtherText) {
    // There is no trimming, no prefixes and no multi-digit numbers, and a null pointer is also
    // rejected. Each failure throws E_FAIL with the system text for that code.
    const std::vector<const char*> cases = {"2",   "y",    "n",    "t",     "f",    "o",
                                            "",    " yes", "yes ", "00",    "10",   "-1",
                                            "onn", "of",   "tru",  "truey", "none", nullptr};
    for (const char* text : cases) {
        SCOPED_TRACE(text ? text : "(null)");
        Failure failure = CatchFailure([&] { VariantUtil::ParseBool(text); });
        EXPECT_EQ(failure.hr, E_FAIL);
        ExpectLocatedElement(failure, VXComException::SystemMessage(E_FAIL),
                             "VariantUtil::ParseBool", "E_FAIL");
    }
}

// ---- ParseDouble ----

struct ParseCase {
    const char* text;
    double value; // NaN: no number
};

// Marks the texts with no number. NaN never compares equal, so the check uses std::isnan.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Texts with the number the C locale's scanf reads from each; every locale must agree.
const std::vector<ParseCase>& ParseCases() {
    // A comma is never a decimal mark or a group separator: "1,5" reads 1, and "1.234,5" reads
    // 1.234. Leading blanks, a plus sign and a bare ".5" are accepted, and trailing text is
    // ignored. Very long digit strings round to the nearest double.
    static const std::vector<ParseCase> cases = {
        {"1234.5", 1234.5},
        {"0.1", 0.1},
        {"0.3333333333333333", 1.0 / 3.0},
        {"-2.5e-10", -2.5e-10},
        {"1e+21", 1e21},
        {"42", 42},
        {"  7.25", 7.25},
        {".5", 0.5},
        {"+3.5", 3.5},
        {"12.5abc", 12.5},
        {"1,5", 1},
        {"1,234.5", 1},
        {"1.234,5", 1.234},
        {"-0.75,0", -0.75},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000001", 1e-72},
        {"123456789012345678901234567890123456789012345678901234567890123456.0",
         1.2345678901234568e65},
        {"", kNaN},
        {"abc", kNaN},
        {",5", kNaN},
        {"-", kNaN},
        {".", kNaN},
    };
    return cases;
}

// Shared by the plain test and every locale instance, so the C-locale results are the reference
// for all locales.
void ExpectParsesAsInCLocale() {
    for (const ParseCase& c : ParseCases()) {
        SCOPED_TRACE(c.text);
        const double value = VariantUtil::ParseDouble(c.text);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(value)) << value;
        } else {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST_F(VariantUtilTest, ParseDoubleReadsTheLeadingNumber) {
    ExpectParsesAsInCLocale();
}

TEST_F(VariantUtilTest, ParseDoubleOfNullTextIsNaN) {
    // A null pointer gives NaN instead of throwing, unlike ParseBool.
    EXPECT_TRUE(std::isnan(VariantUtil::ParseDouble(nullptr)));
}

// ---- Locale independence ----

// Doubles with the XML text every locale must write for them.
const std::vector<std::pair<double, const char*>>& FormatCases() {
    static const std::vector<std::pair<double, const char*>> cases = {
        {1234.5, "1234.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {-1234567.125, "-1234567.125"},
        {1234567890123456.0, "1234567890123456"},
        {1e-7, "1e-07"},
        {-2.5e21, "-2.5e+21"},
        {0.0, "0"},
    };
    return cases;
}

class VariantUtilLocaleTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { platform::SetErrorInfo(nullptr); }
};

// de_DE: "," and "."; fr_FR and ru_RU: "," and a multi-byte narrow no-break space;
// pt_PT and bg_BG: "," and no separator at all; de_CH: "." and a multi-byte apostrophe;
// en_US: the "." and "," that XML uses.
INSTANTIATE_TEST_SUITE_P(Locales, VariantUtilLocaleTest,
                         ::testing::Values("C", "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8",
                                           "pt_PT.UTF-8", "bg_BG.UTF-8", "de_CH.UTF-8",
                                           "en_US.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& test) {
                             // gtest parameter names allow only letters, digits and underscores,
                             // so "de_DE.UTF-8" becomes "de_DE_UTF_8".
                             std::string name = test.param;
                             for (char& c : name) {
                                 // The cast to unsigned char avoids undefined behavior in
                                 // std::isalnum for negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST_P(VariantUtilLocaleTest, NumbersAreWrittenWithADecimalPoint) {
    test_support::ScopedLocale locale(GetParam());
    // A locale that cannot be set is skipped rather than failed, so the suite passes on machines
    // with few locales.
    if (!locale.Active()) {
        GTEST_SKIP() << "locale " << GetParam() << " is not installed";
    }
    for (const auto& [value, text] : FormatCases()) {
        SCOPED_TRACE(text);
        EXPECT_EQ(VariantUtil::FormatForXML(Variant(value)), text);
    }
    // Date values follow the same number rule as doubles.
    EXPECT_EQ(VariantUtil::FormatForXML(Variant(DateValue{45292.5})), "45292.5");
}

TEST_P(VariantUtilLocaleTest, TextsReadAsInTheCLocale) {
    test_support::ScopedLocale locale(GetParam());
    if (!locale.Active()) {
        GTEST_SKIP() << "locale " << GetParam() << " is not installed";
    }
    ExpectParsesAsInCLocale();
}

TEST_P(VariantUtilLocaleTest, WrittenNumbersReadBackUnchanged) {
    test_support::ScopedLocale locale(GetParam());
    if (!locale.Active()) {
        GTEST_SKIP() << "locale " << GetParam() << " is not installed";
    }
    for (const auto& [value, text] : FormatCases()) {
        SCOPED_TRACE(text);
        // The exact equality shows the 16-digit texts read back to the same double in every
        // locale. The -> assumes each formatted value has text, which holds for these finite
        // doubles.
        EXPECT_EQ(VariantUtil::ParseDouble(VariantUtil::FormatForXML(Variant(value))->c_str()),
                  value);
    }
    Variant converted("1234.5");
    // ChangeTypeForXML's text-to-double path also reads "1234.5" the C-locale way under each
    // locale.
    VariantUtil::ChangeTypeForXML(converted, VarType::Double);
    EXPECT_EQ(converted, Variant(1234.5));
}

// ---- ChangeTypeForXML ----

struct ChangeCase {
    const char* name;
    Variant value;
    VarType target;
    Variant expected;
};

TEST_F(VariantUtilTest, ChangeTypeForXMLConvertsByTheXmlRules) {
    const Variant referredText("12abc");
    const Variant referredDouble(0.5);
    const Variant referredNull = Variant::Null();
    const Variant null = Variant::Null();
    const Variant emptyText("");
    // Empty or null input becomes Null for any target. Empty text becomes Null for every target
    // except Text. Integer reads keep leading digits and saturate out of range, so "3.9" gives 3
    // and text with no digits gives 0. Double and date reads give Null without a number. Non-text
    // sources follow FormatForXML for text; true becomes -1 as an integer, and 3.7 rounds to 4.
    const std::vector<ChangeCase> cases = {
        {"empty to integer", Variant(), VarType::Int32, null},
        {"empty to text", Variant(), VarType::Text, null},
        {"empty to object", Variant(), VarType::Object, null},
        {"null to text", null, VarType::Text, null},
        {"null to boolean", null, VarType::Bool, null},
        {"null by reference to double", Variant::Ref(&referredNull), VarType::Double, null},
        {"empty text to integer", emptyText, VarType::Int32, null},
        {"empty text to double", emptyText, VarType::Double, null},
        {"empty text to date", emptyText, VarType::Date, null},
        {"empty text to boolean", emptyText, VarType::Bool, null},
        {"empty text to object", emptyText, VarType::Object, null},
        {"empty text to empty", emptyText, VarType::Empty, null},
        {"empty text to null", emptyText, VarType::Null, null},
        {"text to text is left alone", Variant("as typed"), VarType::Text, Variant("as typed")},
        {"empty text to text is left alone", emptyText, VarType::Text, emptyText},
        {"leading digits", Variant("12abc"), VarType::Int32, Variant(std::int32_t{12})},
        {"negative integer", Variant("-7"), VarType::Int32, Variant(std::int32_t{-7})},
        {"blanks before digits", Variant("  42"), VarType::Int32, Variant(std::int32_t{42})},
        {"no digits", Variant("abc"), VarType::Int32, Variant(std::int32_t{0})},
        {"integer of a decimal", Variant("3.9"), VarType::Int32, Variant(std::int32_t{3})},
        {"integer too large saturates", Variant("99999999999"), VarType::Int32,
         Variant(std::numeric_limits<std::int32_t>::max())},
        {"integer too small saturates", Variant("-99999999999"), VarType::Int32,
         Variant(std::numeric_limits<std::int32_t>::min())},
        {"double", Variant("2.5"), VarType::Double, Variant(2.5)},
        {"double with trailing text", Variant("1234.5 kPa"), VarType::Double, Variant(1234.5)},
        {"not a double", Variant("approx"), VarType::Double, null},
        {"date from number", Variant("45292.5"), VarType::Date, Variant(DateValue{45292.5})},
        {"date reads the leading number", Variant("2024-01-01"), VarType::Date,
         Variant(DateValue{2024})},
        {"date without number", Variant("today"), VarType::Date, null},
        {"yes", Variant("Yes"), VarType::Bool, Variant(true)},
        {"off", Variant("OFF"), VarType::Bool, Variant(false)},
        {"text by reference", Variant::Ref(&referredText), VarType::Int32,
         Variant(std::int32_t{12})},
        {"integer to text", Variant(std::int32_t{-42}), VarType::Text, Variant("-42")},
        {"double to text", Variant(0.1), VarType::Text, Variant("0.1")},
        {"double by reference to text", Variant::Ref(&referredDouble), VarType::Text,
         Variant("0.5")},
        {"true to text", Variant(true), VarType::Text, Variant("1")},
        {"date to text", Variant(DateValue{45292.5}), VarType::Text, Variant("45292.5")},
        {"integer to double", Variant(std::int32_t{42}), VarType::Double, Variant(42.0)},
        {"true to integer", Variant(true), VarType::Int32, Variant(std::int32_t{-1})},
        {"double to integer rounds", Variant(3.7), VarType::Int32, Variant(std::int32_t{4})},
        {"double to boolean", Variant(1.0), VarType::Bool, Variant(true)},
        {"double to date", Variant(45292.5), VarType::Date, Variant(DateValue{45292.5})},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Variant value = c.value;
        VariantUtil::ChangeTypeForXML(value, c.target);
        // The type is checked on its own so a mismatch reports which kind came out before the
        // value comparison.
        EXPECT_EQ(value.Type(), c.expected.Type());
        EXPECT_TRUE(value == c.expected);
    }
}

struct ChangeFailureCase {
    const char* name;
    Variant value;
    VarType target;
    HRESULT hr;
    std::string message;
    const char* operation;
    const char* hrName;
};

TEST_F(VariantUtilTest, ChangeTypeForXMLFailures) {
    // Failures keep the Src of the function that raised them, so to-text errors name FormatForXML
    // and bad booleans name ParseBool. HRESULTs with no symbolic name here appear in hex. A double
    // too large for Int32 raises DISP_E_OVERFLOW, unlike oversized text, which saturates.
    const std::vector<ChangeFailureCase> cases = {
        {"object to text", Variant(std::make_shared<platform::Component>()), VarType::Text,
         E_INVALIDARG, "Cannot convert a object into an XML string", "VariantUtil::FormatForXML",
         "E_INVALIDARG"},
        {"array to text", Variant(std::make_shared<platform::VariantArray>()), VarType::Text,
         E_INVALIDARG, "No defined XML format for variant type", "VariantUtil::FormatForXML",
         "E_INVALIDARG"},
        {"text to object", Variant("abc"), VarType::Object, E_FAIL,
         "No defined XML format for given type", "VariantUtil::ChangeTypeForXML", "E_FAIL"},
        {"text to empty", Variant("abc"), VarType::Empty, E_FAIL,
         "No defined XML format for given type", "VariantUtil::ChangeTypeForXML", "E_FAIL"},
        {"two to boolean", Variant("2"), VarType::Bool, E_FAIL,
         VXComException::SystemMessage(E_FAIL), "VariantUtil::ParseBool", "E_FAIL"},
        {"y to boolean", Variant("y"), VarType::Bool, E_FAIL, VXComException::SystemMessage(E_FAIL),
         "VariantUtil::ParseBool", "E_FAIL"},
        {"integer to object", Variant(std::int32_t{42}), VarType::Object, DISP_E_TYPEMISMATCH,
         VXComException::SystemMessage(DISP_E_TYPEMISMATCH), "VariantUtil::ChangeTypeForXML",
         "0x80020005"},
        {"double too large for an integer", Variant(1e12), VarType::Int32, DISP_E_OVERFLOW,
         VXComException::SystemMessage(DISP_E_OVERFLOW), "VariantUtil::ChangeTypeForXML",
         "0x8002000a"},
    };
    for (const ChangeFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Variant value = c.value;
        Failure failure = CatchFailure([&] { VariantUtil::ChangeTypeForXML(value, c.target); });
        EXPECT_EQ(failure.hr, c.hr);
        ExpectLocatedElement(failure, c.message, c.operation, c.hrName);
    }
}

} // namespace
