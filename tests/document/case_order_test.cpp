/*
 * Tests the case-order settings. CaseSettingsKey maps each workspace name to its own settings key.
 * GetCaseOrder walks the numbered entries under that key and returns the ids of the shown cases,
 * plus the ShowAll text. AddNewCase appends a shown entry and raises NumberOfCases. Each
 * CaseOrderTest points the user and machine settings files at a fresh temporary directory through
 * environment variables, so tests share no settings. Damaged or unwritable settings must raise a
 * VXComException with E_FAIL and error info whose source is "casesettingdlg".
 */
#include "document/case_order.h"
#include "foundation/com_exception.h"
#include "foundation/settings_store.h"
#include "platform/error_info.h"
#include "platform/settings_backend.h"
#include "platform/text.h"
#include "tests/support/case_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using platform::SettingsBackend;

// Contains capital letters and a space, so its key shows how capitals are encoded.
const std::string kPlant = "Demo Plant";

// One numbered entry as the case settings dialog stores it; a missing text is not written.
struct StoredCase {
    // A field left as nullopt is not written at all, which is not the same as writing an empty
    // string; the skipped-name and hidden-entry cases depend on this.
    std::optional<std::string> name;
    std::optional<std::string> setting;
    std::optional<std::string> id;
};

// The case settings of a temporary settings file, written as the dialog writes them.
class CaseOrderTest : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so both ScopedEnv objects have already
    // set the file variables when the default backend is reset here.
    CaseOrderTest() { SettingsBackend::ResetDefault(); }
    ~CaseOrderTest() override {
        // Resetting here runs before the members are destroyed, that is, before the environment
        // variables are restored and the temporary directory is removed.
        SettingsBackend::ResetDefault();
        platform::GetErrorInfo();
    }

    // A fatal assertion inside this void helper returns only from the helper, so the calling test
    // goes on after a failed write, with the failure still recorded.
    static void Put(const std::string& subkey, const std::string& name, const std::string& text) {
        ASSERT_EQ(WriteSetting(subkey, name, text), S_OK);
    }

    // Creates the workspace key inside a settings transaction first, so the key exists even when
    // no values follow; the NoCount case needs this. ShowAll and NumberOfCases are written only
    // when given. Each element of cases is then written as subkey "key\index", counting from 0,
    // whatever numberOfCases says, so the count can disagree with the entries on purpose.
    static void Store(const std::string& workspace, std::optional<std::string> showAll,
                      std::optional<std::string> numberOfCases,
                      const std::vector<StoredCase>& cases) {
        const std::string key = CaseSettingsKey(workspace);
        ASSERT_EQ(RunSettingsTransaction([&] {
                      SettingsKey created;
                      return created.Create(SettingsKeyPath(key));
                  }),
                  S_OK);
        if (showAll) {
            Put(key, "ShowAll", *showAll);
        }
        if (numberOfCases) {
            Put(key, "NumberOfCases", *numberOfCases);
        }
        for (std::size_t index = 0; index < cases.size(); ++index) {
            const std::string entry = key + "\\" + std::to_string(index);
            const StoredCase& stored = cases[index];
            // Each present field becomes one value under the entry's subkey, and absent fields are
            // skipped.
            for (const auto& [name, value] :
                 {std::pair{"CaseName", stored.name}, std::pair{"CaseSetting", stored.setting},
                  std::pair{"CaseId", stored.id}}) {
                if (value) {
                    Put(entry, name, *value);
                }
            }
        }
    }

    // Returns nullopt when ReadSetting fails, as for a missing value, while a stored empty string
    // comes back as "". This lets tests tell "not written" from "written empty".
    static std::optional<std::string> Read(const std::string& subkey, const std::string& name) {
        std::string out;
        if (Failed(ReadSetting(subkey, name, SettingsScope::User, out))) {
            return std::nullopt;
        }
        return out;
    }

    static bool KeyExists(const std::string& subkey) {
        SettingsKey key;
        // Opens for read only, so the check itself never creates the key.
        return Succeeded(key.Open(SettingsKeyPath(subkey), KeyAccess::Read));
    }

    static std::vector<std::int32_t> CaseOrder(const std::string& workspace,
                                               std::string* showAll = nullptr) {
        // Because of the -99 seed, an empty or exact result proves that GetCaseOrder replaced the
        // vector rather than appending to it.
        std::vector<std::int32_t> ids = {-99}; // anything already there is replaced
        std::string shown = GetCaseOrder(workspace, ids);
        if (showAll) {
            *showAll = shown;
        }
        return ids;
    }

    // Runs SQL on the settings file beside the store's own connection.
    void RunSql(const std::string& sql) {
        // Opens a second connection to the same file so tests can install SQL triggers outside the
        // store's API. The error text is freed in every case, and sqlite3_free accepts null.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(settingsFile_.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    test_support::TempDir dir_;
    std::string settingsFile_ = (dir_ / "settings.db").string();
    test_support::ScopedEnv userFile_{SettingsBackend::kUserFileVariable, settingsFile_};
    test_support::ScopedEnv machineFile_{SettingsBackend::kMachineFileVariable,
                                         (dir_ / "machine.db").string()};
};

// The error raised for damaged or unwritable settings: its source and its line.
void ExpectCaseSettingsError(const std::function<void()>& work) {
    // Fails the test if work returns without throwing. Only VXComException is caught, so any other
    // exception escapes and fails the test. The description must carry both a Src attribute and a
    // Line attribute.
    try {
        work();
        ADD_FAILURE() << "no error was raised";
    } catch (const VXComException& raised) {
        EXPECT_EQ(raised.hr, E_FAIL);
        platform::ErrorInfoPtr error = platform::GetErrorInfo();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Source(), "casesettingdlg");
        EXPECT_NE(error->Description().find("Src=\"casesettingdlg\""), std::string::npos)
            << error->Description();
        EXPECT_NE(error->Description().find("Line=\""), std::string::npos) << error->Description();
    }
}

// The expected keys show the encoding. Each capital letter becomes % and its hex code ("Demo
// Plant" gives "%44emo %50lant"), a backslash becomes %5C and a percent sign %25. Other bytes,
// UTF-8 included, pass through unchanged. The empty name becomes "%", so it still gets a key of
// its own. "%5C" encodes to "%255%43", unlike the key for a backslash.
TEST(CaseSettingsKeyTest, OneKeyPerWorkspaceName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Demo Plant", "%44emo %50lant"},
        {"north unit", "north unit"},
        {"a\\b", "a%5Cb"},
        {"\\", "%5C"},
        {"50%", "50%25"},
        {"%5C", "%255%43"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"", "%"},
    };
    for (const auto& [name, encoded] : cases) {
        EXPECT_EQ(CaseSettingsKey(name), "ZOVezazuze\\Settings\\CaseSettings\\" + encoded) << name;
    }
}

// Because capitals are escaped, names that differ only in letter case still give keys that differ
// under the case-insensitive IEquals. Every ordered pair of distinct names is compared.
TEST(CaseSettingsKeyTest, NamesThatDifferGiveKeysThatDifferWhateverTheCase) {
    const std::vector<std::string> names = {"Plant", "plant", "PLANT", "a\\b", "a%5Cb", "a%5cb",
                                            "a",     "b",     "",      "%",    "a\\",   "\\a"};
    for (const std::string& a : names) {
        for (const std::string& b : names) {
            if (a != b) {
                EXPECT_FALSE(platform::IEquals(CaseSettingsKey(a), CaseSettingsKey(b)))
                    << a << " and " << b;
            }
        }
        const std::string_view parent = "ZOVezazuze\\Settings\\CaseSettings\\";
        // No backslash follows the parent path, so a name can never reach into a subkey.
        EXPECT_EQ(CaseSettingsKey(a).find('\\', parent.size()), std::string::npos)
            << "the name is one key: " << CaseSettingsKey(a);
    }
}

TEST_F(CaseOrderTest, NothingStoredGivesNoCasesAndNoShowAll) {
    // The "x" seed shows that an empty ShowAll is written back even when nothing is stored.
    std::string showAll = "x";
    EXPECT_TRUE(CaseOrder(kPlant, &showAll).empty());
    EXPECT_EQ(showAll, "");
}

// One row of the order table. ShowAll or NumberOfCases set to nullopt is not written; the row also
// holds the entries to store and the ids expected back.
struct OrderCase {
    const char* name;
    std::optional<std::string> showAll;
    std::optional<std::string> numberOfCases;
    std::vector<StoredCase> stored;
    std::vector<std::int32_t> expected;
};

class CaseOrderTableTest : public CaseOrderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(CaseOrderTableTest, GivesTheShownCasesInStoredOrder) {
    const OrderCase& c = GetParam();
    Store(kPlant, c.showAll, c.numberOfCases, c.stored);
    std::string showAll;
    EXPECT_EQ(CaseOrder(kPlant, &showAll), c.expected);
    EXPECT_EQ(showAll, c.showAll.value_or(""));
}

// Design and Upset are shown ("1"), Operating is not ("0"); they are stored in that order.
const std::vector<StoredCase> kThreeCases = {
    {"Design", "1", "9"}, {"Operating", "0", "3"}, {"Upset", "1", "5"}};

// ShowAll "1" also returns unchecked entries. An entry with an empty or missing name is skipped
// even when shown. Only a setting of exactly "1" counts as shown. The count limits how many
// entries are read: 2 gives 9 and 3. A count above the entries stops at the last one. A count that
// is zero, missing or not a number gives nothing. A missing ShowAll behaves like "0". A hidden
// entry needs no id. Ids are read as decimal, with a sign or a leading space.
INSTANTIATE_TEST_SUITE_P(
    Settings, CaseOrderTableTest,
    ::testing::Values(
        OrderCase{"ShownOnesInStoredOrder", "0", "3", kThreeCases, {9, 5}},
        OrderCase{"ShowAllIncludesUncheckedOnes", "1", "3", kThreeCases, {9, 3, 5}},
        OrderCase{"NoneShown", "0", "2", {{"Design", "0", "9"}, {"Upset", "0", "5"}}, {}},
        OrderCase{"EmptyCaseNameSkipped",
                  "1",
                  "3",
                  {{"Design", "1", "9"}, {"", "1", "3"}, {std::nullopt, "1", "5"}},
                  {9}},
        OrderCase{"OnlySettingOneIsShown",
                  "0",
                  "4",
                  {{"A", "yes", "1"}, {"B", "", "2"}, {"C", std::nullopt, "3"}, {"D", "1", "4"}},
                  {4}},
        OrderCase{"CountBelowTheEntries", "1", "2", kThreeCases, {9, 3}},
        OrderCase{"CountAboveTheEntries", "1", "7", kThreeCases, {9, 3, 5}},
        OrderCase{"CountZero", "1", "0", kThreeCases, {}},
        OrderCase{"CountMissing", "1", std::nullopt, kThreeCases, {}},
        OrderCase{"CountNotANumber", "1", "many", kThreeCases, {}},
        OrderCase{"ShowAllMissing", std::nullopt, "3", kThreeCases, {9, 5}},
        OrderCase{
            "HiddenEntryNeedsNoId", "0", "2", {{"A", "0", std::nullopt}, {"B", "1", "8"}}, {8}},
        OrderCase{"IdsReadAsDecimal", "0", "2", {{"A", "1", "-4"}, {"B", "1", " 12"}}, {-4, 12}}),
    test_support::CaseName());

TEST_F(CaseOrderTest, AMissingEntryInTheMiddleIsSkipped) {
    Store(kPlant, "1", "3", kThreeCases);
    // Removing entry 1 leaves entries 0 and 2; the walk steps over the gap and still reaches
    // Upset, giving 9 and 5.
    ASSERT_EQ(DeleteSettingsTree(SettingsKeyPath(CaseSettingsKey(kPlant)), "1"), S_OK);
    EXPECT_EQ(CaseOrder(kPlant), (std::vector<std::int32_t>{9, 5}));
}

TEST_F(CaseOrderTest, AHugeStoredCountDoesNotMakeALongWalk) {
    // Only the result is checked. With two billion stored as the count and three entries, the ids
    // are still 9 and 5.
    Store(kPlant, "0", "2000000000", kThreeCases);
    EXPECT_EQ(CaseOrder(kPlant), (std::vector<std::int32_t>{9, 5}));
}

TEST_F(CaseOrderTest, EachWorkspaceKeepsItsOwnOrder) {
    Store(kPlant, "0", "2", {{"Design", "1", "9"}, {"Upset", "1", "5"}});
    Store("North Unit", "0", "2", {{"Upset", "1", "2"}, {"Design", "1", "1"}});
    // "demo plant" differs from kPlant only in letter case, yet it keeps its own order, {77}. A
    // workspace never stored gives an empty order.
    Store("demo plant", "1", "1", {{"Other", "0", "77"}});
    EXPECT_EQ(CaseOrder(kPlant), (std::vector<std::int32_t>{9, 5}));
    EXPECT_EQ(CaseOrder("North Unit"), (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(CaseOrder("demo plant"), (std::vector<std::int32_t>{77}));
    EXPECT_TRUE(CaseOrder("South Unit").empty());
}

TEST_F(CaseOrderTest, ABackslashInTheNameReachesNoOtherKey) {
    Store("A", "0", "1", {{"Design", "1", "9"}});
    // The backslash is encoded, so "A\0" gets its own key. Its entry neither reads as nor replaces
    // entry 0 of workspace "A".
    Store("A\\0", "0", "1", {{"Upset", "1", "5"}});
    EXPECT_EQ(CaseOrder("A"), (std::vector<std::int32_t>{9}));
    EXPECT_EQ(CaseOrder("A\\0"), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(Read(CaseSettingsKey("A") + "\\0", "CaseName"), "Design");
}

struct DamageCase {
    const char* name;
    // Runs after Store on the workspace key and changes the stored settings so they no longer read
    // as the dialog wrote them.
    std::function<void(const std::string& key)> damage;
};

class CaseOrderDamageTest : public CaseOrderTest,
                            public ::testing::WithParamInterface<DamageCase> {};

TEST_P(CaseOrderDamageTest, RaisesWithTheCaseSettingsSource) {
    Store(kPlant, "0", "3", kThreeCases);
    GetParam().damage(CaseSettingsKey(kPlant));
    // Every damage must raise the case-settings error rather than be treated as a missing value.
    ExpectCaseSettingsError([] { CaseOrder(kPlant); });
}

// ShowAll or NumberOfCases stored as a number rather than text. The CaseId of shown entry 2
// (Upset) stored as a number. The CaseId of shown entry 0 deleted, unlike the hidden entry in
// HiddenEntryNeedsNoId. An id too large for a 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Damage, CaseOrderDamageTest,
    ::testing::Values(DamageCase{"ShowAllNotText",
                                 [](const std::string& key) {
                                     ASSERT_EQ(WriteSettingNumber(key, "ShowAll", 1), S_OK);
                                 }},
                      DamageCase{"CountNotText",
                                 [](const std::string& key) {
                                     ASSERT_EQ(WriteSettingNumber(key, "NumberOfCases", 3), S_OK);
                                 }},
                      DamageCase{"ShownIdNotText",
                                 [](const std::string& key) {
                                     ASSERT_EQ(WriteSettingNumber(key + "\\2", "CaseId", 5), S_OK);
                                 }},
                      DamageCase{"ShownIdMissing",
                                 [](const std::string& key) {
                                     SettingsKey entry;
                                     ASSERT_EQ(entry.Open(SettingsKeyPath(key + "\\0"),
                                                          KeyAccess::ReadWrite),
                                               S_OK);
                                     ASSERT_EQ(entry.DeleteValue("CaseId"), S_OK);
                                 }},
                      DamageCase{"ShownIdOutOfRange",
                                 [](const std::string& key) {
                                     ASSERT_EQ(WriteSetting(key + "\\0", "CaseId", "99999999999"),
                                               S_OK);
                                 }}),
    test_support::CaseName());

TEST_F(CaseOrderTest, AddNewCaseAppendsAShownEntry) {
    Store(kPlant, "0", "2", {{"Design", "1", "9"}, {"Upset", "0", "5"}});
    // Appends at index NumberOfCases, here 2. It writes the name exactly as given, with quotes and
    // <&> kept, writes CaseSetting "1" and the id in decimal, raises the count to "3", and leaves
    // ShowAll at "0".
    AddNewCase(kPlant, "Start-up \"cold\" <A&B>", 14);

    const std::string key = CaseSettingsKey(kPlant);
    EXPECT_EQ(Read(key, "NumberOfCases"), "3");
    EXPECT_EQ(Read(key, "ShowAll"), "0");
    EXPECT_EQ(Read(key + "\\2", "CaseName"), "Start-up \"cold\" <A&B>");
    EXPECT_EQ(Read(key + "\\2", "CaseSetting"), "1");
    EXPECT_EQ(Read(key + "\\2", "CaseId"), "14");
    EXPECT_EQ(CaseOrder(kPlant), (std::vector<std::int32_t>{9, 14}));

    // A negative id is stored and read back like any other; the count goes to "4".
    AddNewCase(kPlant, "Turndown", -3);
    EXPECT_EQ(Read(key, "NumberOfCases"), "4");
    EXPECT_EQ(CaseOrder(kPlant), (std::vector<std::int32_t>{9, 14, -3}));
}

TEST_F(CaseOrderTest, AddNewCaseOverwritesAStaleEntryPastTheCount) {
    // Only one entry is counted, so the new case goes to index 1 and overwrites the stale "Old"
    // entry that lies past the count.
    Store(kPlant, "0", "1", {{"Design", "1", "9"}, {"Old", "0", "4"}});
    AddNewCase(kPlant, "New", 6);
    EXPECT_EQ(Read(CaseSettingsKey(kPlant) + "\\1", "CaseName"), "New");
    EXPECT_EQ(CaseOrder(kPlant), (std::vector<std::int32_t>{9, 6}));
}

// keyExists says whether Store writes the workspace key first; numberOfCases is the count it
// writes, nullopt for none.
struct NothingToAddCase {
    const char* name;
    bool keyExists;
    std::optional<std::string> numberOfCases;
};

class AddNewCaseNothingStoredTest : public CaseOrderTest,
                                    public ::testing::WithParamInterface<NothingToAddCase> {};

// With no key, or with a count that is missing, empty, zero or negative, AddNewCase writes
// nothing. The key is not created, the count stays as stored, and no entry 0 appears.
TEST_P(AddNewCaseNothingStoredTest, WritesNothing) {
    if (GetParam().keyExists) {
        Store(kPlant, "1", GetParam().numberOfCases, {});
    }
    AddNewCase(kPlant, "Design", 9);
    const std::string key = CaseSettingsKey(kPlant);
    EXPECT_EQ(KeyExists(key), GetParam().keyExists);
    EXPECT_EQ(Read(key, "NumberOfCases"), GetParam().numberOfCases);
    EXPECT_FALSE(KeyExists(key + "\\0"));
}

INSTANTIATE_TEST_SUITE_P(Settings, AddNewCaseNothingStoredTest,
                         ::testing::Values(NothingToAddCase{"NoKey", false, std::nullopt},
                                           NothingToAddCase{"NoCount", true, std::nullopt},
                                           NothingToAddCase{"EmptyCount", true, ""},
                                           NothingToAddCase{"ZeroCount", true, "0"},
                                           NothingToAddCase{"NegativeCount", true, "-2"}),
                         test_support::CaseName());

TEST_F(CaseOrderTest, AddNewCaseTouchesOnlyItsWorkspace) {
    Store(kPlant, "0", "1", {{"Design", "1", "9"}});
    Store("North Unit", "0", "1", {{"Design", "1", "1"}});
    // Only North Unit gains an entry (2, after 1), and kPlant's order is unchanged.
    AddNewCase("North Unit", "Upset", 2);
    EXPECT_EQ(CaseOrder(kPlant), (std::vector<std::int32_t>{9}));
    EXPECT_EQ(CaseOrder("North Unit"), (std::vector<std::int32_t>{1, 2}));
}

// A write that fails half-way (as on a full disk) raises and leaves the old settings.
TEST_F(CaseOrderTest, AFailedAddRaisesAndChangesNothing) {
    Store(kPlant, "0", "2", {{"Design", "1", "9"}, {"Upset", "1", "5"}});
    // The trigger aborts every insert into settings_keys, so creating the new entry's key fails.
    // The count stays "2" and the order stays 9 and 5, so none of the add's writes remain.
    RunSql("CREATE TRIGGER no_new_keys BEFORE INSERT ON settings_keys "
           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    ExpectCaseSettingsError([] { AddNewCase(kPlant, "Turndown", 7); });
    EXPECT_EQ(Read(CaseSettingsKey(kPlant), "NumberOfCases"), "2");
    EXPECT_EQ(CaseOrder(kPlant), (std::vector<std::int32_t>{9, 5}));
}

TEST_F(CaseOrderTest, AddNewCaseOnDamagedCountRaises) {
    Store(kPlant, "0", std::nullopt, {{"Design", "1", "9"}});
    // The count exists but is stored as a number, so AddNewCase must raise and must not create
    // entry 1.
    ASSERT_EQ(WriteSettingNumber(CaseSettingsKey(kPlant), "NumberOfCases", 1), S_OK);
    ExpectCaseSettingsError([] { AddNewCase(kPlant, "Turndown", 7); });
    EXPECT_FALSE(KeyExists(CaseSettingsKey(kPlant) + "\\1"));
}

} // namespace
