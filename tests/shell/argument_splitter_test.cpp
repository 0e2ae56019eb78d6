/*
 * Checks SplitArguments against a table of command texts. Blanks separate words, quotes group text
 * and join with neighbouring characters, and backslashes escape. Shell syntax and macros pass
 * through unchanged.
 */
#include "shell/argument_splitter.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> arguments;
};

// Prints only the case name, so a failing parameter is reported by its name.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

class SplitArgumentsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitArgumentsTest, SplitsLikeAShellWithoutExpanding) {
    EXPECT_EQ(SplitArguments(GetParam().text), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitArgumentsTest,
    ::testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"OnlyBlanks", " \t  ", {}},
        SplitCase{"Words", "  -a   b\tc ", {"-a", "b", "c"}},
        SplitCase{"DoubleQuotesKeepBlanks", "\"My Plant.vxws\" -x", {"My Plant.vxws", "-x"}},
        SplitCase{"SingleQuotesAreLiteral", R"('a \" b' c)", {R"(a \" b)", "c"}},
        SplitCase{"EscapesInDoubleQuotes", R"("say \"hi\" \\ \n")", {R"(say "hi" \ \n)"}},
        SplitCase{"BackslashOutsideQuotes", R"(a\ b \'c)", {"a b", "'c"}},
        SplitCase{"QuotesJoinNeighbours", R"(pre"mid dle"'post')", {"premid dlepost"}},
        SplitCase{"EmptyQuotesAreAnArgument", R"(a "" '' b)", {"a", "", "", "b"}},
        SplitCase{"OpenQuoteRunsToTheEnd", "a \"b c", {"a", "b c"}},
        SplitCase{"TrailingBackslashStays", "a\\", {"a\\"}},
        SplitCase{"ShellSyntaxIsPlainText",
                  "a;rm -rf ~ $(x) `y` | z > f",
                  {"a;rm", "-rf", "~", "$(x)", "`y`", "|", "z", ">", "f"}},
        SplitCase{"MacroStaysForLater", "--db=$(Moniker)", {"--db=$(Moniker)"}}),
    test_support::CaseName());

} // namespace
