/*
 * Pins down how a row is judged against filter rules. It covers RowMatchesRules over a table of
 * cases, RuleColumn mapping a rule's column name to a header index, and the texts shown for each
 * rule type. Each RuleCase pairs rules and a Row with the expected verdict. CellsOf lays the Row
 * out under kHeaders, and the parameterised test expects a pass exactly when every rule holds.
 */
#include "tests/support/case_name.h"
#include "views/folder/row_filters/filter_rule.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace rule_types;

// There are eight headers, but a Row fills only Name, Class, OID and Shared, at indexes 0, 1, 2
// and 6. The rest read as empty.
const QStringList kHeaders = {"Name",         "Class",      "OID",    "In Scope",
                              "Claim Status", "Claimed By", "Shared", ""};

// One folder row by its cells under kHeaders.
struct Row {
    QString name;
    // The defaults let a case give only what it tests: Row{"Tank"} is a Pump with OID 100 that is
    // not shared.
    QString className = "Pump";
    QString oid = "100";
    QString shared = "False";
};

CellTextGetter CellsOf(const Row& row) {
    return [row](int column) {
        switch (column) {
        case 0:
            return row.name;
        case 1:
            return row.className;
        case 2:
            return row.oid;
        case 6:
            return row.shared;
        default:
            // Columns with no Row field, such as In Scope or the blank last header, return an
            // empty QString.
            return QString();
        }
    };
}

struct RuleCase {
    const char* name;
    std::vector<FilterRule> rules;
    Row row;
    // The verdict RowMatchesRules must return for these rules against this row.
    bool passes;
};

class RowTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RowTest, PassesWhenEveryRuleHolds) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(RowMatchesRules(kHeaders, CellsOf(c.row), c.rules), c.passes);
}

// Greater compares whole numbers, so 100.5 against 100.9 becomes 100 against 100 and fails, while
// 120abc reads as 120 and passes. The cell abc reads as 0 and fails against 100. When the rule
// value itself reads as 0, the texts are compared instead, so abc is greater than 0. Less on text
// ignores case, putting heater before m and tank after it. A column no header matches falls back
// to column 0, the Name. Rule types 7 and -1 let every row pass.
INSTANTIATE_TEST_SUITE_P(
    Rules, RowTest,
    ::testing::Values(
        RuleCase{"NoRules", {}, Row{"Tank"}, true},
        RuleCase{"ContainsIgnoresCase", {{"Name", kContains, "pump"}}, Row{"Feed PUMP A"}, true},
        RuleCase{"ContainsMissing", {{"Name", kContains, "pump"}}, Row{"Tank T-1"}, false},
        RuleCase{"ContainsEmptyValue", {{"Name", kContains, ""}}, Row{""}, true},
        RuleCase{"Greater99Fails", {{"OID", kIsGreater, "100"}}, Row{"P", "Pump", "99"}, false},
        RuleCase{"Greater100Fails", {{"OID", kIsGreater, "100"}}, Row{"P", "Pump", "100"}, false},
        RuleCase{"Greater101Passes", {{"OID", kIsGreater, "100"}}, Row{"P", "Pump", "101"}, true},
        RuleCase{
            "GreaterAbcReadsAsZero", {{"OID", kIsGreater, "100"}}, Row{"P", "Pump", "abc"}, false},
        RuleCase{"GreaterReadsWholeNumbers",
                 {{"OID", kIsGreater, "100.9"}},
                 Row{"P", "Pump", "100.5"},
                 false},
        RuleCase{"GreaterReadsLeadingDigits",
                 {{"OID", kIsGreater, "100"}},
                 Row{"P", "Pump", "120abc"},
                 true},
        RuleCase{"GreaterNegativeValue", {{"OID", kIsGreater, "-5"}}, Row{"P", "Pump", "-3"}, true},
        RuleCase{"GreaterBelowNegativeValue",
                 {{"OID", kIsGreater, "-5"}},
                 Row{"P", "Pump", "-7"},
                 false},
        RuleCase{"LessTextHeaterPasses", {{"Class", kIsLess, "m"}}, Row{"E-1", "Heater"}, true},
        RuleCase{"LessTextTankFails", {{"Class", kIsLess, "m"}}, Row{"T-1", "Tank"}, false},
        RuleCase{"LessTextIgnoresCase", {{"Class", kIsLess, "M"}}, Row{"E-1", "heater"}, true},
        RuleCase{"LessNumber", {{"OID", kIsLess, "100"}}, Row{"P", "Pump", "99"}, true},
        // A value reading as 0 compares texts: "b" follows "abc", though both read as 0.
        RuleCase{"GreaterTextWhenValueReadsZero", {{"Name", kIsGreater, "abc"}}, Row{"b"}, true},
        RuleCase{
            "GreaterTextOnZeroValue", {{"OID", kIsGreater, "0"}}, Row{"P", "Pump", "abc"}, true},
        RuleCase{"EqualIgnoresCase",
                 {{"Shared", kIsEqual, "true"}},
                 Row{"P", "Pump", "1", "True"},
                 true},
        RuleCase{"EqualIsNotContains",
                 {{"Shared", kIsEqual, "tru"}},
                 Row{"P", "Pump", "1", "True"},
                 false},
        RuleCase{"ColumnNameIgnoresCase", {{"cLASS", kIsEqual, "pump"}}, Row{"P"}, true},
        RuleCase{"TwoRulesBothHold",
                 {{"Name", kContains, "pump"}, {"OID", kIsGreater, "100"}},
                 Row{"Feed Pump", "Pump", "150"},
                 true},
        RuleCase{"TwoRulesFirstFails",
                 {{"Name", kContains, "pump"}, {"OID", kIsGreater, "100"}},
                 Row{"Tank", "Pump", "150"},
                 false},
        RuleCase{"TwoRulesSecondFails",
                 {{"Name", kContains, "pump"}, {"OID", kIsGreater, "100"}},
                 Row{"Feed Pump", "Pump", "50"},
                 false},
        RuleCase{"MissingColumnTestsColumnZero",
                 {{"Weight", kContains, "pump"}},
                 Row{"Feed Pump", "Tank"},
                 true},
        RuleCase{"MissingColumnNotOtherColumns",
                 {{"Weight", kContains, "pump"}},
                 Row{"Tank T-1", "Pump"},
                 false},
        // Plain ASCII cells are lowered as they are matched; other cells as Qt lowers them.
        RuleCase{"EqualLongerCellFails", {{"Name", kIsEqual, "pump"}}, Row{"Pumps"}, false},
        RuleCase{"EqualShorterCellFails", {{"Name", kIsEqual, "pumps"}}, Row{"Pump"}, false},
        RuleCase{"EqualEmptyCellAndValue", {{"Name", kIsEqual, ""}}, Row{""}, true},
        RuleCase{"ContainsEmptyValueInText", {{"Name", kContains, ""}}, Row{"Tank"}, true},
        RuleCase{"ContainsLongerValueFails", {{"Name", kContains, "pumps"}}, Row{"Pump"}, false},
        RuleCase{"ContainsAtTheEnd", {{"Name", kContains, "a"}}, Row{"P-10A"}, true},
        RuleCase{"ContainsBeforeAccentedLetters",
                 {{"Name", kContains, "pump"}},
                 Row{QString::fromUtf8("Pump \xC3\x84")},
                 true},
        RuleCase{"ContainsAccentedValue",
                 {{"Name", kContains,
                   "\xC3\xA9"
                   "changeur"}},
                 Row{QString::fromUtf8("\xC3\x89"
                                       "CHANGEUR E-101")},
                 true},
        // The Kelvin sign lowers to an ASCII "k".
        RuleCase{"ContainsLetterLoweredIntoAscii",
                 {{"Name", kContains, "k"}},
                 Row{QString::fromUtf8("TAN\xE2\x84\xAA")},
                 true},
        RuleCase{"EqualLetterLoweredIntoAscii",
                 {{"Name", kIsEqual, "tank"}},
                 Row{QString::fromUtf8("TAN\xE2\x84\xAA")},
                 true},
        RuleCase{"UnknownTypeHolds", {{"Name", 7, "zzz"}}, Row{"Tank"}, true},
        RuleCase{"NegativeTypeHolds", {{"Name", -1, "zzz"}}, Row{"Tank"}, true}),
    test_support::CaseName());

// The 70-unit header matches a name made of its first 62 units, even in uppercase. It matches
// neither its full text nor its first 61 units. The last header matches 62 uppercase X because
// case is ignored.
TEST(RuleColumn, MatchesOnlyTheFirst62CodeUnitsOfAHeader) {
    const QString longHeader = QString(70, QChar(0x00E9)); // two UTF-8 bytes, one UTF-16 unit
    const QStringList headers = {"Name", longHeader, QString(62, 'x')};
    EXPECT_EQ(RuleColumn(headers, longHeader.left(62).toStdString()), 1);
    EXPECT_EQ(RuleColumn(headers, QString(62, QChar(0x00C9)).toStdString()), 1)
        << "case is ignored beyond ASCII";
    EXPECT_EQ(RuleColumn(headers, longHeader.toStdString()), 0)
        << "the rest of a long header is not read";
    EXPECT_EQ(RuleColumn(headers, longHeader.left(61).toStdString()), 0);
    EXPECT_EQ(RuleColumn(headers, std::string(62, 'X')), 2);
}

TEST(RuleColumn, FirstMatchingHeaderWinsAndNoHeaderMeansColumnZero) {
    const QStringList headers = {"Name", "Class", "class"};
    // Both Class and class match CLASS, and the earlier index 1 is returned.
    EXPECT_EQ(RuleColumn(headers, "CLASS"), 1);
    // An unknown name, an empty header list and an empty name all give column 0.
    EXPECT_EQ(RuleColumn(headers, "Weight"), 0);
    EXPECT_EQ(RuleColumn({}, "Name"), 0);
    EXPECT_EQ(RuleColumn(headers, ""), 0);
}

TEST(RuleTypes, ListAndButtonTexts) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {" is Equal to ", "is equal"},
        {" contains ", "contains"},
        {" is Greater than ", "is greater"},
        {" is Less than ", "is less"},
    };
    // Types 0 to 3 are equal, contains, greater and less. The list texts have spaces around them
    // and the button texts are lowercase.
    for (int type = 0; type < kCount; ++type) {
        EXPECT_EQ(RuleTypeListText(type), expected[static_cast<std::size_t>(type)].first);
        EXPECT_EQ(RuleTypeButtonText(type), expected[static_cast<std::size_t>(type)].second);
    }
    // Types outside that range, here 4 and -1, give empty texts for both the list and the button.
    EXPECT_STREQ(RuleTypeListText(4), "");
    EXPECT_STREQ(RuleTypeButtonText(-1), "");
}

} // namespace
