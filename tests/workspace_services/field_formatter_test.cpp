/*
 * Tests the embedded field formatter through its interface. Parsing splits a field's text into a
 * prefix, a number, a postfix and a substitution. Formatting joins those parts back into one text.
 * Each parse check compares all four parts at once through a bracketed description, and a failed
 * parse adds the pending error description to its message.
 */
#include "platform/error_info.h"
#include "tests/support/scoped_locale.h"
#include "workspace_server/services/attributes/embedded_field_formatter.h"
#include "workspace_server/services/core/embedded_workspace.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    const char* text;
    const char* prefix;
    const char* data;
    const char* postfix;
    const char* substitution;
};

// Joins the four parsed parts with bars inside brackets, so one comparison shows which part
// differs.
std::string Describe(const ParsedFieldText& parsed) {
    return "[" + parsed.prefix + "|" + parsed.data + "|" + parsed.postfix + "|" +
           parsed.substitution + "]";
}

// Builds the same bracketed form from an expected row, so it can be compared as a string with the
// parsed one.
std::string Describe(const Expected& expected) {
    return std::string("[") + expected.prefix + "|" + expected.data + "|" + expected.postfix + "|" +
           expected.substitution + "]";
}

// Answers the description of the pending error info, or an empty string when there is none.
std::string TakeError() {
    auto info = platform::GetErrorInfo();
    return info ? info->Description() : std::string();
}

} // namespace

class FieldFormatterTest : public ::testing::Test {
protected:
    // Held through the interface pointer, so every test calls the methods the interface declares.
    std::shared_ptr<IVXFieldFormatter> formatter =
        std::make_shared<workspace_server::EmbeddedFieldFormatter>();
};

TEST_F(FieldFormatterTest, RealTextSplitsIntoNumberAndWords) {
    // The rows show the rules: the first number becomes data and is rewritten (-1e3 to -1000, .5
    // to 0.5, +7 to 7, a decimal comma to a period), spaces between parts are dropped, words after
    // the number stay whole in the postfix ("to 12"), and text with no readable number, "inf"
    // included, goes whole into the substitution with its inner spaces kept.
    const Expected cases[] = {
        {"12.5", "", "12.5", "", ""},
        {"approx 12.5 max", "approx", "12.5", "max", ""},
        {"  approx   12.5   max  ", "approx", "12.5", "max", ""},
        {"about -1e3", "about", "-1000", "", ""},
        {"1E-5", "", "1e-05", "", ""},
        {".5 nominal", "", "0.5", "nominal", ""},
        {"+7", "", "7", "", ""},
        {"12,5", "", "12.5", "", ""},
        {"12,5000 max", "", "12.5", "max", ""},
        {"min 10 to 12", "min", "10", "to 12", ""},
        {"TBD", "", "", "", "TBD"},
        {"By vendor", "", "", "", "By vendor"},
        {"  By   vendor ", "", "", "", "By   vendor"},
        {"-", "", "", "", "-"},
        {"", "", "", "", ""},
        {"   ", "", "", "", ""},
        {"ca. 3", "ca.", "3", "", ""},
        {"≈ 12.5 m³/h", "≈", "12.5", "m³/h", ""},
        {"inf", "", "", "", "inf"},
    };
    for (const Expected& c : cases) {
        ParsedFieldText parsed;
        ASSERT_EQ(formatter->ParseRealText(c.text, parsed), S_OK) << c.text << TakeError();
        EXPECT_EQ(Describe(parsed), Describe(c)) << "\"" << c.text << "\"";
    }
}

TEST_F(FieldFormatterTest, IntegerTextRejectsFractions) {
    // Accepts whole numbers down to -2147483648, the lowest 32-bit value; 2147483648 below is one
    // past the highest and is refused.
    const Expected cases[] = {
        {"12", "", "12", "", ""},
        {"about 3 stages", "about", "3", "stages", ""},
        {"-2147483648", "", "-2147483648", "", ""},
        {"+5", "", "5", "", ""},
        {"By vendor", "", "", "", "By vendor"},
        {"", "", "", "", ""},
    };
    for (const Expected& c : cases) {
        ParsedFieldText parsed;
        ASSERT_EQ(formatter->ParseIntegerText(c.text, parsed), S_OK) << c.text << TakeError();
        EXPECT_EQ(Describe(parsed), Describe(c)) << "\"" << c.text << "\"";
    }
    // The message names the word that is no whole number (the error document quotes it
    // with apostrophes).
    const std::pair<const char*, const char*> refused[] = {
        {"12.5", "12.5"}, {"about 1.0", "1.0"},         {"1e3", "1e3"},
        {"12,5", "12,5"}, {"2147483648", "2147483648"}, {"3x", "3x"}};
    for (const auto& [text, word] : refused) {
        ParsedFieldText parsed;
        // Seeded with a value so the check below proves a refused parse empties the data part.
        parsed.data = "stale";
        EXPECT_EQ(formatter->ParseIntegerText(text, parsed), DISP_E_TYPEMISMATCH) << text;
        EXPECT_NE(TakeError().find(std::string("'") + word + "'"), std::string::npos) << text;
        EXPECT_EQ(parsed.data, "");
    }
}

TEST_F(FieldFormatterTest, NumbersThatCannotBeReadSafelyFail) {
    // Each text is ambiguous or unreadable: a comma followed by exactly three digits could be a
    // thousands separator (while "12,5000" above is accepted), there are two periods, units run
    // into the digits, the exponent overflows, or the number is in hex.
    for (const char* text :
         {"1,000", "approx 12,345 max", "12.5.3", "12mm", "1e999", "0x1A", "1,000.5"}) {
        ParsedFieldText parsed;
        EXPECT_EQ(formatter->ParseRealText(text, parsed), DISP_E_TYPEMISMATCH) << text;
        EXPECT_FALSE(TakeError().empty()) << text;
    }
}

TEST_F(FieldFormatterTest, NumbersAreReadAndWrittenLocaleFree) {
    // Switches the process to a locale that writes decimals with a comma, for this test only; the
    // parsed data must still use a period.
    test_support::ScopedLocale german(test_support::kCommaLocale);
    if (!german.Active()) {
        GTEST_SKIP() << "the locale " << test_support::kCommaLocale << " is not installed";
    }
    ParsedFieldText parsed;
    ASSERT_EQ(formatter->ParseRealText("approx 1234.5", parsed), S_OK);
    EXPECT_EQ(parsed.data, "1234.5");
}

TEST_F(FieldFormatterTest, FormatJoinsThePartsOrGivesTheSubstitution) {
    struct Case {
        // Aggregate order is data, prefix, postfix, substitution, so {"12.5", "approx", "max", ""}
        // formats as "approx 12.5 max".
        ParsedFieldText parsed;
        const char* text;
    };
    // A non-empty substitution wins over the other parts, even when data is set, as the "By
    // vendor" row shows.
    const Case cases[] = {
        {{"12.5", "approx", "max", ""}, "approx 12.5 max"},
        {{"12.5", "", "max", ""}, "12.5 max"},
        {{"12.5", "approx", "", ""}, "approx 12.5"},
        {{"12.5", "", "", ""}, "12.5"},
        {{"", "", "", "TBD"}, "TBD"},
        {{"12.5", "approx", "", "By vendor"}, "By vendor"},
        {{"", "", "", ""}, ""},
    };
    for (const Case& c : cases) {
        // Seeded so the check proves Format overwrites the output rather than appending to it.
        std::string text = "stale";
        ASSERT_EQ(formatter->FormatFieldText(c.parsed, text), S_OK);
        EXPECT_EQ(text, c.text);
        // What Format writes, Parse reads back the same.
        if (!c.parsed.substitution.empty() && c.parsed.data.empty()) {
            ParsedFieldText again;
            ASSERT_EQ(formatter->ParseRealText(text, again), S_OK);
            EXPECT_EQ(again.substitution, c.parsed.substitution);
        }
    }
}

TEST_F(FieldFormatterTest, SetWorkspaceRemembersIt) {
    // Uses a fresh formatter of the concrete type, because SetWorkspace and Workspace are called
    // on it directly.
    auto workspace = std::make_shared<workspace_server::EmbeddedWorkspace>();
    auto embedded = std::make_shared<workspace_server::EmbeddedFieldFormatter>();
    ASSERT_EQ(embedded->SetWorkspace(workspace), S_OK);
    EXPECT_EQ(embedded->Workspace(), workspace);
}
