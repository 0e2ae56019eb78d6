/*
 * Checks the three readers of enumeration replies. ParseOpenEnumerations reads the root's
 * ModifyEnumerations flag and each child's name and XML. ParseOptions reads each option's text and
 * extension flag from one enumeration's XML. UsageReport turns a usage reply into report text.
 * Each test makes a VXComException scope and passes it into every call. The XML that
 * ParseOpenEnumerations keeps for each enumeration is what ParseOptions takes, so one test chains
 * the two. The table cases run as gtest parameters, with test_support::CaseName as the name
 * generator.
 */
#include "dialogs/reference/enumeration_reply.h"
#include "foundation/com_exception.h"
#include "platform/error_info.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

using enumeration_reply::ParseOpenEnumerations;
using enumeration_reply::ParseOptions;
using enumeration_reply::UsageReport;

// One reply and what parsing it must give: the modify flag and the Name of each child of the root,
// in document order.
struct OpenCase {
    const char* name;
    const char* reply;
    bool modify;
    std::vector<std::string> enumerations;
};

class OpenEnumerationsTest : public testing::TestWithParam<OpenCase> {};

// Collects the parsed names in order, so one comparison checks the names, their order and their
// count.
TEST_P(OpenEnumerationsTest, ListsTheRootsChildren) {
    VXComException scope("OpenEnumerationsTest");
    OpenEnumerationsReply parsed = ParseOpenEnumerations(GetParam().reply, scope);
    EXPECT_EQ(parsed.modifyEnumerations, GetParam().modify);
    std::vector<std::string> names;
    for (const OpenEnumeration& enumeration : parsed.enumerations) {
        names.push_back(enumeration.name);
    }
    EXPECT_EQ(names, GetParam().enumerations);
}

// The flag counts only when it reads true in any case, as with "True" and "true". A missing or
// non-boolean value gives false. The root name matches in any case. A different root or an empty
// reply gives false and no enumerations without throwing, unlike the malformed replies tested at
// the end.
INSTANTIATE_TEST_SUITE_P(
    Replies, OpenEnumerationsTest,
    testing::Values(
        OpenCase{"Modifiable",
                 R"(<OpenEnumerations ModifyEnumerations="True"><E Name="eA"/><E Name="eB"/>)"
                 R"(</OpenEnumerations>)",
                 true,
                 {"eA", "eB"}},
        OpenCase{
            "NotModifiable",
            R"(<OpenEnumerations ModifyEnumerations="False"><E Name="eA"/></OpenEnumerations>)",
            false,
            {"eA"}},
        OpenCase{
            "FlagMissing", R"(<OpenEnumerations><E Name="eA"/></OpenEnumerations>)", false, {"eA"}},
        OpenCase{"FlagNotBoolean", R"(<OpenEnumerations ModifyEnumerations="maybe"/>)", false, {}},
        OpenCase{"RootInOtherCase",
                 R"(<openenumerations ModifyEnumerations="true"><E Name="eA"/>)"
                 R"(</openenumerations>)",
                 true,
                 {"eA"}},
        OpenCase{"WrongRoot",
                 R"(<Enumerations ModifyEnumerations="True"><E Name="eA"/></Enumerations>)",
                 false,
                 {}},
        OpenCase{"EmptyReply", "", false, {}}),
    test_support::CaseName());

// Children are listed whatever their element name: E above, Enumeration here.
TEST(OpenEnumerationsReplyTest, KeepsEachEnumerationsWholeXml) {
    VXComException scope("OpenEnumerationsReplyTest");
    OpenEnumerationsReply parsed = ParseOpenEnumerations(
        R"(<OpenEnumerations ModifyEnumerations="True"><Enumeration Name="eA">)"
        R"(<O Option="x" IsExtension="True"/></Enumeration></OpenEnumerations>)",
        scope);
    // ASSERT stops the test before index 0 is read from an empty list.
    ASSERT_EQ(parsed.enumerations.size(), 1u);
    std::vector<EnumerationOption> options = ParseOptions(parsed.enumerations[0].xml, scope);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "x");
    EXPECT_TRUE(options[0].isExtension);
}

// Only IsExtension="True" sets the flag. False, a missing attribute and an unreadable value all
// give false, and the options keep document order.
TEST(EnumerationOptionsTest, OnlyATrueFlagMarksAnExtension) {
    VXComException scope("EnumerationOptionsTest");
    std::vector<EnumerationOption> options =
        ParseOptions(R"(<Enumeration Name="e"><O Option="a" IsExtension="True"/>)"
                     R"(<O Option="b" IsExtension="False"/><O Option="c"/>)"
                     R"(<O Option="d" IsExtension="garbage"/></Enumeration>)",
                     scope);
    std::vector<std::pair<std::string, bool>> seen;
    for (const EnumerationOption& option : options) {
        seen.emplace_back(option.text, option.isExtension);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                        {"a", true}, {"b", false}, {"c", false}, {"d", false}}));
}

struct UsageCase {
    const char* name;
    const char* reply;
    const char* report;
};

class UsageReportTest : public testing::TestWithParam<UsageCase> {};

// The option name passed in is echoed in the report's heading, as Carbon Steel is in the TwoUses
// case.
TEST_P(UsageReportTest, ReportText) {
    VXComException scope("UsageReportTest");
    EXPECT_EQ(UsageReport(GetParam().reply, "Carbon Steel", scope), GetParam().report);
}

// With uses, the report is a heading line followed by one UsedBy value per line, each ending in a
// newline. No uses, another root or an empty reply all give the same fixed sentence, with no
// trailing newline.
INSTANTIATE_TEST_SUITE_P(
    Replies, UsageReportTest,
    testing::Values(
        UsageCase{"TwoUses",
                  R"(<EnumerationUsage><U UsedBy="P-101A Material"/><U UsedBy="E-201 Shell"/>)"
                  R"(</EnumerationUsage>)",
                  "Results found for option Carbon Steel are:\nP-101A Material\nE-201 Shell\n"},
        UsageCase{"NoUse", "<EnumerationUsage/>",
                  "There is no current usage of this enumeration option"},
        UsageCase{"OtherRoot", R"(<Usage><U UsedBy="P-101A"/></Usage>)",
                  "There is no current usage of this enumeration option"},
        UsageCase{"EmptyReply", "", "There is no current usage of this enumeration option"}),
    test_support::CaseName());

// Text that is not XML is a failure of the handler, reported with its error document.
TEST(EnumerationReplyTest, TextThatIsNotXmlFails) {
    // An unclosed root, plain text and two roots at top level. All three readers must throw
    // VXComException for each of them, and each reply is streamed into the failure message.
    for (const char* reply : {"<OpenEnumerations>", "not xml", "<A/><B/>"}) {
        // A new scope for each reply, so no error state carries over from one reply to the next.
        VXComException scope("EnumerationReplyTest");
        EXPECT_THROW(ParseOpenEnumerations(reply, scope), VXComException) << reply;
        EXPECT_THROW(UsageReport(reply, "x", scope), VXComException) << reply;
        EXPECT_THROW(ParseOptions(reply, scope), VXComException) << reply;
        platform::GetErrorInfo();
    }
}

} // namespace
