/*
 * Checks FilterStore, which reads and writes the filter list kept under one settings key per view
 * kind. The fixture writes raw values without going through the store. Reads go through ReadAll,
 * Read, Find and Exists, while Save and Delete are checked against the raw values and keys.
 * FailWritesOfValue adds a trigger that aborts any write of one chosen value, so a test can stop
 * Save or Delete partway and see what survives. A filter list ends at the first empty or
 * unreadable name, and a rule list ends at the first empty column name.
 */
#include "tests/support/case_name.h"
#include "tests/views/filters/filter_settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;
using namespace rule_types;

class FilterStoreTest : public FilterSettingsFixture {};

// Stored types 1, 2 and 0 read as contains, greater and equal, and an empty description stays
// empty. The pipe list is separate: with only folder filters stored, its key does not exist and it
// reads as empty.
TEST_F(FilterStoreTest, ReadsFiltersWithTheirRulesInOrder) {
    StoreFilters(false,
                 {StoredFilter{"Pumps",
                               "Pumps only",
                               {StoredRule{"Name", "1", "pump"}, StoredRule{"OID", "2", "100"}}},
                  StoredFilter{"Heaters", "", {StoredRule{"Class", "0", "Heater"}}}});
    std::vector<FilterRecord> filters = FilterStore(false).ReadAll();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0],
              (FilterRecord{"Pumps",
                            "Pumps only",
                            {{"Name", kContains, "pump"}, {"OID", kIsGreater, "100"}}}));
    EXPECT_EQ(filters[1], (FilterRecord{"Heaters", "", {{"Class", kIsEqual, "Heater"}}}));
    EXPECT_TRUE(FilterStore(false).Exists());
    EXPECT_FALSE(FilterStore(true).Exists()) << "the pipe view keeps its own filters";
    EXPECT_TRUE(FilterStore(true).ReadAll().empty());
}

TEST_F(FilterStoreTest, KeysOfTheTwoViewKinds) {
    EXPECT_EQ(FilterStore(false).Key(), "ZOVezazuze\\Settings\\FolderFilters");
    EXPECT_EQ(FilterStore(true).Key(), "ZOVezazuze\\Settings\\PipeViewFilters");
    StoreFilters(true, {NamedFilter("Lines", "L-")});
    EXPECT_EQ(Names(FilterStore(true).ReadAll()), (std::vector<std::string>{"Lines"}));
    EXPECT_TRUE(FilterStore(false).ReadAll().empty());
}

struct RuleTypeCase {
    const char* name;
    // nullopt leaves RuleType unwritten.
    std::optional<std::string> stored;
    int expected;
};

class StoredRuleTypeTest : public FilterSettingsFixture,
                           public ::testing::WithParamInterface<RuleTypeCase> {};

// The stored type text reads as a whole number: 2x gives 2, less and a missing value give 0, and
// an out-of-range 9 stays 9.
TEST_P(StoredRuleTypeTest, ReadsAsWholeNumber) {
    StoreFilter(false, 0, StoredFilter{"F", "", {StoredRule{"Name", GetParam().stored, "x"}}});
    std::vector<FilterRecord> filters = FilterStore(false).ReadAll();
    ASSERT_EQ(filters.size(), 1u);
    ASSERT_EQ(filters[0].rules.size(), 1u);
    EXPECT_EQ(filters[0].rules[0].ruleType, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, StoredRuleTypeTest,
                         ::testing::Values(RuleTypeCase{"Three", "3", 3},
                                           RuleTypeCase{"NotANumber", "less", 0},
                                           RuleTypeCase{"LeadingDigits", "2x", 2},
                                           RuleTypeCase{"Unknown", "9", 9},
                                           RuleTypeCase{"Missing", std::nullopt, 0}),
                         test_support::CaseName());

TEST_F(FilterStoreTest, AnEmptyOrMissingNameEndsTheList) {
    // Entry 1 has an empty name, so the list stops after First and even Find cannot reach Third at
    // entry 2.
    StoreFilters(false, {NamedFilter("First", "a"), StoredFilter{"", "hidden", {}},
                         NamedFilter("Third", "c")});
    EXPECT_EQ(Names(FilterStore(false).ReadAll()), (std::vector<std::string>{"First"}));
    EXPECT_FALSE(FilterStore(false).Find("Third"));

    StoreFilter(true, 0, NamedFilter("Lines", "L"));
    // A name that was never written ends the pipe list the same way.
    StoreFilter(true, 1, StoredFilter{std::nullopt, "no name", {}});
    StoreFilter(true, 2, NamedFilter("After", "A"));
    EXPECT_EQ(Names(FilterStore(true).ReadAll()), (std::vector<std::string>{"Lines"}));
}

TEST_F(FilterStoreTest, ANameStoredAsANumberCountsAsMissing) {
    StoreFilters(false, {NamedFilter("First", "a"), NamedFilter("Second", "b")});
    // A number stored where the name text belongs reads as missing, so entry 1 ends the list.
    ASSERT_EQ(WriteSettingNumber(FilterStore(false).Key() + "\\1", "DisplayName", 7), S_OK);
    EXPECT_EQ(Names(FilterStore(false).ReadAll()), (std::vector<std::string>{"First"}));
}

TEST_F(FilterStoreTest, RulesEndAtTheFirstEmptyColumnNameAndUnreadableValuesAreEmpty) {
    // Rule 0 has no value and reads it as empty. Rule 1's empty column name ends the rules, so the
    // OID rule at index 2 is never read. The missing description reads as empty.
    StoreFilter(false, 0,
                StoredFilter{"F",
                             std::nullopt,
                             {StoredRule{"Name", "1", std::nullopt}, StoredRule{"", "1", "x"},
                              StoredRule{"OID", "2", "5"}}});
    std::optional<FilterRecord> filter = FilterStore(false).Read(0);
    ASSERT_TRUE(filter);
    EXPECT_EQ(*filter, (FilterRecord{"F", "", {{"Name", kContains, ""}}}));
}

TEST_F(FilterStoreTest, ReadByIndexStaysInsideTheList) {
    StoreFilters(false, {NamedFilter("A", "a"), NamedFilter("B", "b")});
    // Valid indexes run from 0 to the list length minus one, so 2 with two filters and -1 both
    // give nothing.
    EXPECT_EQ(FilterStore(false).Read(1)->displayName, "B");
    EXPECT_FALSE(FilterStore(false).Read(2));
    EXPECT_FALSE(FilterStore(false).Read(-1));
}

TEST_F(FilterStoreTest, FindTakesTheFirstMatchIgnoringCase) {
    StoreFilters(false, {NamedFilter("Tanks", "T"), NamedFilter("Pumps", "first"),
                         NamedFilter("PUMPS", "second")});
    // pumps matches Pumps at entry 1 before PUMPS at entry 2, as the rule value first shows. An
    // unknown name, or one stored only in the other list, gives nothing.
    std::optional<FilterRecord> found = FilterStore(false).Find("pumps");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rules, (std::vector<FilterRule>{{"Name", kContains, "first"}}));
    EXPECT_FALSE(FilterStore(false).Find("Heaters"));
    EXPECT_FALSE(FilterStore(true).Find("Pumps"));
}

TEST_F(FilterStoreTest, SaveWritesTheFilterAndEndsItsRuleList) {
    StoreFilter(false, 0,
                StoredFilter{"Old",
                             "old",
                             {StoredRule{"Name", "1", "a"}, StoredRule{"Class", "0", "b"},
                              StoredRule{"OID", "2", "3"}}});
    FilterRecord saved{"New", "new text", {{"Class", kIsLess, "m"}}};
    // One rule is saved over three. kIsLess is written as the text 3, and rule key 1 is deleted,
    // so reading stops right after the new rule and never reaches the old rule 2.
    ASSERT_EQ(FilterStore(false).Save(0, saved), S_OK);

    const std::string entry = "ZOVezazuze\\Settings\\FolderFilters\\0";
    EXPECT_EQ(Read(entry, "DisplayName"), "New");
    EXPECT_EQ(Read(entry, "Description"), "new text");
    EXPECT_EQ(Read(entry + "\\Rules\\0", "ColumnName"), "Class");
    EXPECT_EQ(Read(entry + "\\Rules\\0", "RuleValue"), "m");
    EXPECT_EQ(Read(entry + "\\Rules\\0", "RuleType"), "3");
    EXPECT_FALSE(KeyExists(entry + "\\Rules\\1")) << "rule n is deleted";
    EXPECT_EQ(FilterStore(false).ReadAll(), std::vector<FilterRecord>{saved});
}

TEST_F(FilterStoreTest, SaveAtTheEndAddsAFilter) {
    StoreFilters(true, {NamedFilter("Lines", "L")});
    FilterRecord added{"Bores", "", {}};
    // Index 1 equals the count, so the filter is appended. With no rules, no Rules\0 key is
    // created.
    ASSERT_EQ(FilterStore(true).Save(1, added), S_OK);
    EXPECT_EQ(Names(FilterStore(true).ReadAll()), (std::vector<std::string>{"Lines", "Bores"}));
    EXPECT_FALSE(KeyExists("ZOVezazuze\\Settings\\PipeViewFilters\\1\\Rules\\0"));
}

TEST_F(FilterStoreTest, SaveStopsAtTheFirstFailedWrite) {
    StoreFilters(false, {NamedFilter("Old", "old")});
    // Only the description write fails. The name written before it stays, and the rules, which
    // come after, are never written. So Save writes the name, then the description, then the
    // rules, and stops at the first failure.
    FailWritesOfValue("new text");
    EXPECT_EQ(FilterStore(false).Save(0, FilterRecord{"New", "new text", {{"OID", 2, "7"}}}),
              E_FAIL);
    const std::string entry = "ZOVezazuze\\Settings\\FolderFilters\\0";
    EXPECT_EQ(Read(entry, "DisplayName"), "New") << "the writes before the failure stay";
    EXPECT_EQ(Read(entry, "Description"), "Old description");
    EXPECT_EQ(Read(entry + "\\Rules\\0", "ColumnName"), "Name") << "no rule was written";
}

TEST_F(FilterStoreTest, DeletingTheFirstOfThreeRenumbersTheOthersWithTheirRules) {
    StoreFilters(false,
                 {NamedFilter("First", "a"),
                  StoredFilter{"Second",
                               "two",
                               {StoredRule{"OID", "2", "100"}, StoredRule{"Class", "0", "Pump"}}},
                  NamedFilter("Third", "c")});
    // Deleting entry 0 moves each later filter down one place with all its rules and removes the
    // last key. Entry 1 held Second's two rules, so once Third moves in with one rule, the old
    // rule 1 must be gone.
    ASSERT_EQ(FilterStore(false).Delete(0), S_OK);
    std::vector<FilterRecord> filters = FilterStore(false).ReadAll();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(
        filters[0],
        (FilterRecord{"Second", "two", {{"OID", kIsGreater, "100"}, {"Class", kIsEqual, "Pump"}}}));
    EXPECT_EQ(filters[1], (FilterRecord{"Third", "Third description", {{"Name", kContains, "c"}}}));
    EXPECT_FALSE(KeyExists("ZOVezazuze\\Settings\\FolderFilters\\2"));
    EXPECT_FALSE(KeyExists("ZOVezazuze\\Settings\\FolderFilters\\1\\Rules\\1"))
        << "the first filter's second rule does not linger under the third";
}

TEST_F(FilterStoreTest, DeletingTheMiddleOrTheLast) {
    StoreFilters(true, {NamedFilter("A", "a"), NamedFilter("B", "b"), NamedFilter("C", "c")});
    // Deleting the last entry needs no moves. Deleting entry 0 twice empties the list, yet the
    // list key itself remains.
    ASSERT_EQ(FilterStore(true).Delete(2), S_OK);
    EXPECT_EQ(Names(FilterStore(true).ReadAll()), (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(FilterStore(true).Delete(0), S_OK);
    ASSERT_EQ(FilterStore(true).Delete(0), S_OK);
    EXPECT_TRUE(FilterStore(true).ReadAll().empty());
    EXPECT_TRUE(FilterStore(true).Exists());
}

TEST_F(FilterStoreTest, DeletingOutsideTheListChangesNothing) {
    StoreFilters(false, {NamedFilter("A", "a")});
    // Index 1 is past the one filter, -1 is negative, and the pipe list has no filters, so each
    // call returns E_INVALIDARG and the folder list is unchanged.
    EXPECT_EQ(FilterStore(false).Delete(1), E_INVALIDARG);
    EXPECT_EQ(FilterStore(false).Delete(-1), E_INVALIDARG);
    EXPECT_EQ(FilterStore(true).Delete(0), E_INVALIDARG);
    EXPECT_EQ(Names(FilterStore(false).ReadAll()), (std::vector<std::string>{"A"}));
}

// The renumbering fails when it comes to the third filter: nothing may be lost.
TEST_F(FilterStoreTest, AFailedDeleteChangesNothing) {
    std::vector<StoredFilter> stored = {NamedFilter("First", "a"), NamedFilter("Second", "b"),
                                        NamedFilter("Third", "c")};
    StoreFilters(false, stored);
    std::vector<FilterRecord> before = FilterStore(false).ReadAll();
    // Third description is written only when Third moves from entry 2 to 1, so the write fails
    // midway through the renumbering. Delete returns E_FAIL, and ReadAll still equals the earlier
    // list.
    FailWritesOfValue("Third description");
    EXPECT_EQ(FilterStore(false).Delete(0), E_FAIL);
    EXPECT_EQ(FilterStore(false).ReadAll(), before);
}

} // namespace
