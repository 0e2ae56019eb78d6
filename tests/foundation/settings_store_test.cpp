/*
 * Tests the settings store: free functions that read, write and delete text and number values
 * below a product and version key path, the SettingsKey handle, numbered lists of index-named
 * subkeys, transactions, and scopes that choose between a writable user file and a machine file
 * the store only reads. The fixture's members set environment variables naming two files in a
 * fresh temporary folder. The constructor and destructor reset the process-wide default backend so
 * each test starts and ends on those files. Helpers plant typed values straight through
 * SettingsTree, so tests can store kinds the text writers never produce, such as numbers, binaries
 * and multi-strings.
 */
#include "foundation/settings_store.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SettingsBackend;
using platform::SettingsBranch;
using platform::SettingsFile;
using platform::SettingsTree;
using platform::SettingValue;

// List parents shared by the numbered-list, case and delete tests. Each entry is a subkey named by
// its index, such as kFilters + "\\0".
const std::string kFilters = "ZOVezazuze\\Settings\\FolderFilters";
const std::string kColumns = "ZOVezazuze\\Settings\\FolderColumns";

// Points the process-wide store at files in a temporary folder for the test's length.
class SettingsStoreTest : public ::testing::Test {
protected:
    // The constructor body runs after the members below have set both environment variables, so
    // the reset default store picks up this test's files. The reset in the destructor keeps the
    // next test from inheriting this test's state.
    SettingsStoreTest() { SettingsBackend::ResetDefault(); }
    ~SettingsStoreTest() override { SettingsBackend::ResetDefault(); }

    fs::path UserFile() const { return dir_ / "settings.db"; }
    fs::path MachineFile() const { return dir_ / "machine.db"; }

    // Stores a typed value below the version key of a tree, bypassing the text writers.
    static void PutTyped(SettingsTree& tree, std::string_view subkey, std::string_view name,
                         const SettingValue& value) {
        // CreateKey creates every missing key on the path, or opens the existing one, and fills
        // this id. The returned id is the key that SetValue then writes into.
        SettingsTree::KeyId key = 0;
        // ASSERT_* inside a void helper returns only from the helper, so the calling test goes on
        // after a failed plant.
        ASSERT_EQ(tree.CreateKey(SettingsTree::kRootKey, SettingsKeyPath(subkey), key), S_OK);
        ASSERT_EQ(tree.SetValue(key, name, value), S_OK);
    }
    static void PutUser(std::string_view subkey, std::string_view name, const SettingValue& value) {
        PutTyped(SettingsBackend::Default().User(), subkey, name, value);
    }
    // Writes the machine-wide file (which the store only reads) and reopens the store.
    void PutMachine(std::string_view subkey, std::string_view name, const SettingValue& value) {
        {
            // The separate tree is opened in User mode because only a writable tree can plant the
            // machine value. The inner block ends its life before the reset, so the store reopens
            // a finished file.
            SettingsTree writer(MachineFile(), SettingsFile::Mode::User);
            PutTyped(writer, subkey, name, value);
        }
        SettingsBackend::ResetDefault();
    }

    // Opening for Read never creates keys, so this probe does not change what it checks.
    static bool KeyExists(std::string_view subkey) {
        SettingsKey key;
        return Succeeded(key.Open(SettingsKeyPath(subkey), KeyAccess::Read));
    }
    // Every failure, whether a missing key, a missing value or a wrong type, collapses to nullopt,
    // which lets tests compare against one expected optional.
    static std::optional<std::string> Read(std::string_view subkey, std::string_view name) {
        std::string out;
        if (Failed(ReadSetting(subkey, name, SettingsScope::User, out))) {
            return std::nullopt;
        }
        return out;
    }

    // dir_ must stay declared before the two ScopedEnv members, because their initializers call
    // UserFile() and MachineFile(), which read dir_.
    test_support::TempDir dir_;
    test_support::ScopedEnv userFile_{SettingsBackend::kUserFileVariable, UserFile().string()};
    test_support::ScopedEnv machineFile_{SettingsBackend::kMachineFileVariable,
                                         MachineFile().string()};
};

// An empty subkey gives the bare prefix with no trailing separator, and a trailing backslash in
// the subkey is kept. The 5000-character name shows nothing is truncated: the length is the prefix
// plus one separator plus 5000.
TEST(SettingsKeyPathTest, JoinsProductVersionAndSubkey) {
    EXPECT_EQ(SettingsKeyPath(""), "Software\\CorvaneTech\\Corvane Halvorn\\38.0");
    EXPECT_EQ(SettingsKeyPath("ZOVezazuze\\Settings\\FolderColumns"),
              "Software\\CorvaneTech\\Corvane Halvorn\\38.0\\ZOVezazuze\\Settings\\FolderColumns");
    EXPECT_EQ(SettingsKeyPath("ZOVezazuze\\Settings\\"),
              "Software\\CorvaneTech\\Corvane Halvorn\\38.0\\ZOVezazuze\\Settings\\");
    std::string longName(5000, 'k');
    EXPECT_EQ(SettingsKeyPath(longName).size(), SettingsKeyPath("").size() + 1 + 5000);
}

TEST_F(SettingsStoreTest, WritingCreatesTheWholeChainOfKeys) {
    // Precondition: a fresh store has not even the version key, so the loop below proves that the
    // write created all of the keys.
    ASSERT_FALSE(KeyExists(""));
    // One write below a four-level subkey must create the version key and every key in between.
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings\\CaseSettings\\Demo Plant", "ShowAll", "1"), S_OK);
    for (const char* subkey :
         {"", "ZOVezazuze", "ZOVezazuze\\Settings", "ZOVezazuze\\Settings\\CaseSettings",
          "ZOVezazuze\\Settings\\CaseSettings\\Demo Plant"}) {
        EXPECT_TRUE(KeyExists(subkey)) << subkey;
    }
    EXPECT_EQ(Read("ZOVezazuze\\Settings\\CaseSettings\\Demo Plant", "ShowAll"), "1");
    // The write reaches the file named by the fixture's environment variable, not only memory.
    EXPECT_TRUE(fs::exists(UserFile()));
}

TEST_F(SettingsStoreTest, ANullOrEmptyTextIsWrittenAsAnEmptyText) {
    // The cast picks the const char* overload, so a null pointer is stored as an empty text rather
    // than failing.
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings", "A", static_cast<const char*>(nullptr)), S_OK);
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings", "B", std::string()), S_OK);
    EXPECT_EQ(Read("ZOVezazuze\\Settings", "A"), "");
    EXPECT_EQ(Read("ZOVezazuze\\Settings", "B"), "");
}

TEST_F(SettingsStoreTest, ARewriteReplacesTheValue) {
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings", "FixedColumnScrolling", "1"), S_OK);
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings", "FixedColumnScrolling", "0"), S_OK);
    EXPECT_EQ(Read("ZOVezazuze\\Settings", "FixedColumnScrolling"), "0");
}

TEST_F(SettingsStoreTest, TextReadsTakeTheThreeStringTypesOnly) {
    struct Case {
        const char* name;
        SettingValue stored;
        std::optional<std::string> expected;
    };
    // The multi-text value reads back as its items joined by a single NUL with no trailing
    // separator. The explicit length 16 (6 + 1 + 9) is needed because the literal holds an
    // embedded NUL. Number and Binary values fail the text read.
    const std::vector<Case> cases = {
        {"Plain", SettingValue::Text("Claim Status"), "Claim Status"},
        {"Expandable", SettingValue::ExpandText("%HOME%\\datasheets"), "%HOME%\\datasheets"},
        {"Multi", SettingValue::MultiText({"Design", "Operating"}),
         std::string("Design\0Operating", 16)},
        {"Number", SettingValue::Number(1), std::nullopt},
        {"Binary", SettingValue::Binary("1"), std::nullopt},
    };
    for (const Case& c : cases) {
        // All cases share one key, and each case uses its own value name so earlier cases cannot
        // affect later ones.
        PutUser("ZOVezazuze\\Settings\\Types", c.name, c.stored);
        // Preset so the failing cases can show that the read leaves the output untouched.
        std::string out = "default";
        HRESULT hr = ReadSetting("ZOVezazuze\\Settings\\Types", c.name, SettingsScope::User, out);
        if (c.expected) {
            EXPECT_EQ(hr, S_OK) << c.name;
            EXPECT_EQ(out, *c.expected) << c.name;
        } else {
            EXPECT_EQ(hr, E_FAIL) << c.name;
            EXPECT_EQ(out, "default") << c.name << ": the caller's default stays";
        }
    }
}

TEST_F(SettingsStoreTest, MissingKeysAndValuesReadAsFailures) {
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings", "Present", "x"), S_OK);
    std::string out = "default";
    // A missing value under an existing key and an existing value name under a missing key both
    // give E_FAIL, with no separate code.
    EXPECT_EQ(ReadSetting("ZOVezazuze\\Settings", "Absent", SettingsScope::User, out), E_FAIL);
    EXPECT_EQ(ReadSetting("ZOVezazuze\\Nowhere", "Present", SettingsScope::User, out), E_FAIL);
    std::uint32_t number = 7;
    EXPECT_EQ(ReadSettingNumber("ZOVezazuze\\Nowhere", "Type", SettingsScope::User, number),
              E_FAIL);
    EXPECT_EQ(out, "default");
    EXPECT_EQ(number, 7u);
}

TEST_F(SettingsStoreTest, NumbersReadOnlyFromTheNumberType) {
    const std::string editor = "ZOVezazuze\\Settings\\DatasheetEditor";
    // Zero is a valid stored number and must read back as S_OK with 0, not as missing.
    ASSERT_EQ(WriteSettingNumber(editor, "Type", 0), S_OK);
    std::uint32_t number = 99;
    ASSERT_EQ(ReadSettingNumber(editor, "Type", SettingsScope::User, number), S_OK);
    EXPECT_EQ(number, 0u);
    std::string text;
    // Types never convert: a number stored under a name does not satisfy a text read.
    EXPECT_EQ(ReadSetting(editor, "Type", SettingsScope::User, text), E_FAIL)
        << "a number where text is expected reads as missing";

    // Rewriting the same name as text replaces the number, so the number read that follows fails
    // and keeps 99.
    ASSERT_EQ(WriteSetting(editor, "Type", "1"), S_OK);
    number = 99;
    EXPECT_EQ(ReadSettingNumber(editor, "Type", SettingsScope::User, number), E_FAIL);
    EXPECT_EQ(number, 99u);

    // 0xFFFFFFFF round-trips, so the full unsigned 32-bit range is kept without sign trouble.
    ASSERT_EQ(WriteSettingNumber("ZOVezazuze\\Settings\\IDW", "ShowIWMenu", 0xFFFFFFFFu), S_OK);
    ASSERT_EQ(
        ReadSettingNumber("ZOVezazuze\\Settings\\IDW", "ShowIWMenu", SettingsScope::User, number),
        S_OK);
    EXPECT_EQ(number, 0xFFFFFFFFu);
}

TEST_F(SettingsStoreTest, KeyAndValueNamesIgnoreCase) {
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings\\FolderColumns\\0", "DisplayName", "Name"), S_OK);
    std::string out;
    // Every path segment and the value name are spelled in different case, yet they find the value
    // written above.
    ASSERT_EQ(ReadSetting("zovezazuze\\SETTINGS\\foldercolumns\\0", "DISPLAYNAME",
                          SettingsScope::User, out),
              S_OK);
    EXPECT_EQ(out, "Name");
    // A write under another spelling updates the same value instead of creating a second key.
    ASSERT_EQ(WriteSetting("ZOVEZAZUZE\\settings\\FOLDERCOLUMNS\\0", "displayname", "Class"), S_OK);
    EXPECT_EQ(Read("ZOVezazuze\\Settings\\FolderColumns\\0", "DisplayName"), "Class");

    SettingsKey list;
    ASSERT_EQ(list.Open(SettingsKeyPath(kColumns), KeyAccess::Read), S_OK);
    std::vector<std::string> names;
    ASSERT_EQ(list.EnumSubkeys(names), S_OK);
    // The enumeration shows a single "0" child, confirming that the differently cased write made
    // no duplicate key.
    EXPECT_EQ(names, std::vector<std::string>{"0"});
}

// User reads only the user file and Machine only the machine file. UserThenMachine falls back to
// the machine value when the user value is missing or has the wrong type.
TEST_F(SettingsStoreTest, ScopesChooseTheBranches) {
    struct Case {
        const char* name;
        std::optional<SettingValue> user;
        std::optional<SettingValue> machine;
        SettingsScope scope;
        std::optional<std::string> expected;
    };
    const SettingValue u = SettingValue::Text("user");
    const SettingValue m = SettingValue::Text("machine");
    const SettingValue n = SettingValue::Number(1);
    const std::vector<Case> cases = {
        {"0 both", u, m, SettingsScope::UserThenMachine, "user"},
        {"0 machine only", {}, m, SettingsScope::UserThenMachine, "machine"},
        {"0 user of wrong type", n, m, SettingsScope::UserThenMachine, "machine"},
        {"0 user only", u, {}, SettingsScope::UserThenMachine, "user"},
        {"0 neither", {}, {}, SettingsScope::UserThenMachine, std::nullopt},
        {"1 both", u, m, SettingsScope::User, "user"},
        {"1 machine only", {}, m, SettingsScope::User, std::nullopt},
        {"2 both", u, m, SettingsScope::Machine, "machine"},
        {"2 user only", u, {}, SettingsScope::Machine, std::nullopt},
    };
    for (const Case& c : cases) {
        // Both files are removed per case so a value from an earlier case cannot leak into the
        // next.
        fs::remove(UserFile());
        fs::remove(MachineFile());
        if (c.machine) {
            // The machine file is planted first because PutMachine ends with a reset. The user
            // value is then written into the store that reset reopened. Without a machine value,
            // the store is still reset so it drops the removed files.
            PutMachine("ZOVezazuze\\Settings", "Value", *c.machine);
        } else {
            SettingsBackend::ResetDefault();
        }
        if (c.user) {
            PutUser("ZOVezazuze\\Settings", "Value", *c.user);
        }
        std::string out;
        HRESULT hr = ReadSetting("ZOVezazuze\\Settings", "Value", c.scope, out);
        EXPECT_EQ(hr, c.expected ? S_OK : E_FAIL) << c.name;
        if (c.expected) {
            EXPECT_EQ(out, *c.expected) << c.name;
        }
    }
}

TEST_F(SettingsStoreTest, NumberReadsFollowTheScopesToo) {
    PutMachine("ZOVezazuze\\Settings\\IDW", "ShowIWMenu", SettingValue::Number(5));
    std::uint32_t number = 0;
    EXPECT_EQ(
        ReadSettingNumber("ZOVezazuze\\Settings\\IDW", "ShowIWMenu", SettingsScope::User, number),
        E_FAIL);
    // Only the fallback scope reaches the machine value 5, and that read overwrites the 0 left by
    // the failed User read.
    ASSERT_EQ(ReadSettingNumber("ZOVezazuze\\Settings\\IDW", "ShowIWMenu",
                                SettingsScope::UserThenMachine, number),
              S_OK);
    EXPECT_EQ(number, 5u);
}

TEST_F(SettingsStoreTest, WritesNeverReachTheMachineBranch) {
    PutMachine("ZOVezazuze\\Settings", "Value", SettingValue::Text("machine"));
    // The write lands in the user branch, and the machine value stays "machine" when read with the
    // Machine scope.
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings", "Value", "user"), S_OK);
    std::string out;
    ASSERT_EQ(ReadSetting("ZOVezazuze\\Settings", "Value", SettingsScope::Machine, out), S_OK);
    EXPECT_EQ(out, "machine");
    SettingsKey key;
    // The machine branch refuses a ReadWrite open even though the key exists there.
    EXPECT_EQ(key.Open(SettingsKeyPath("ZOVezazuze\\Settings"), KeyAccess::ReadWrite,
                       SettingsBranch::Machine),
              E_FAIL);
}

// Filter 0 with two rules, filter 1 with one.
void WriteTwoFilters() {
    // Each ASSERT returns only from this helper, so a failed write here shows up as later
    // mismatches in the caller.
    ASSERT_EQ(WriteSetting(kFilters + "\\0", "DisplayName", "Pumps"), S_OK);
    ASSERT_EQ(WriteSetting(kFilters + "\\0", "Description", "All pumps"), S_OK);
    ASSERT_EQ(WriteSetting(kFilters + "\\0\\Rules\\0", "ColumnName", "Class"), S_OK);
    ASSERT_EQ(WriteSetting(kFilters + "\\0\\Rules\\1", "ColumnName", "Name"), S_OK);
    ASSERT_EQ(WriteSetting(kFilters + "\\1", "DisplayName", "Vessels"), S_OK);
    ASSERT_EQ(WriteSetting(kFilters + "\\1\\Rules\\0", "ColumnName", "Class"), S_OK);
}

TEST_F(SettingsStoreTest, DeletingAFilterRemovesItsNestedRules) {
    struct Case {
        const char* name;
        std::string parent;
        std::string subkey;
    };
    // Three ways of naming the same key: parent plus child name, an empty parent with the full
    // path, and a parent spelled in other case.
    for (const Case& c :
         {Case{"parent and name", SettingsKeyPath(kFilters), "0"},
          Case{"full path below the root", "", SettingsKeyPath(kFilters + "\\0")},
          Case{"other spelling", SettingsKeyPath("zovezazuze\\settings\\folderfilters"), "0"}}) {
        // Filter 1 was deleted at the end of the previous pass, so every pass rewrites the same
        // two filters before deleting filter 0.
        WriteTwoFilters();
        ASSERT_EQ(DeleteSettingsTree(c.parent, c.subkey), S_OK) << c.name;
        // Deletion is recursive: the filter key, its Rules key and both rule entries are gone.
        for (const char* gone : {"\\0", "\\0\\Rules", "\\0\\Rules\\0", "\\0\\Rules\\1"}) {
            EXPECT_FALSE(KeyExists(kFilters + gone)) << c.name << gone;
        }
        EXPECT_EQ(Read(kFilters + "\\1", "DisplayName"), "Vessels") << c.name;
        EXPECT_EQ(Read(kFilters + "\\1\\Rules\\0", "ColumnName"), "Class") << c.name;
        // Clears the remaining filter so the next pass starts from an empty list.
        ASSERT_EQ(DeleteSettingsTree(SettingsKeyPath(kFilters), "1"), S_OK);
    }
}

TEST_F(SettingsStoreTest, DeletingWhatIsNotThereFails) {
    WriteTwoFilters();
    EXPECT_EQ(DeleteSettingsTree(SettingsKeyPath(kFilters), "7"), E_FAIL);
    EXPECT_EQ(DeleteSettingsTree(SettingsKeyPath("ZOVezazuze\\Missing"), "0"), E_FAIL);
    // An empty child name fails instead of deleting the parent itself. The check after it shows
    // that none of the three failing calls removed anything.
    EXPECT_EQ(DeleteSettingsTree(SettingsKeyPath(kFilters), ""), E_FAIL);
    EXPECT_TRUE(KeyExists(kFilters + "\\0\\Rules\\1"));
}

TEST_F(SettingsStoreTest, NumberedListsEndAtTheFirstGap) {
    // Index 2 is skipped on purpose, so the list counts 0 and 1, and entry 3 is never reached.
    for (const char* index : {"0", "1", "3"}) {
        ASSERT_EQ(WriteSetting(kColumns + "\\" + index, "DisplayName", index), S_OK);
    }
    EXPECT_EQ(CountNumberedList(SettingsKeyPath(kColumns)), 2);

    std::vector<std::string> seen;
    int count =
        ReadNumberedList(SettingsKeyPath(kColumns), [&](int index, const SettingsKey& entry) {
            std::string name;
            EXPECT_EQ(entry.ReadText("DisplayName", name), S_OK);
            EXPECT_EQ(name, std::to_string(index));
            seen.push_back(name);
            // Returning true lets the walk go on to the next index.
            return true;
        });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1"}));
    // A list whose parent key does not exist counts as empty, giving 0, not an error.
    EXPECT_EQ(CountNumberedList(SettingsKeyPath("ZOVezazuze\\Settings\\PipePageColumns")), 0);
}

TEST_F(SettingsStoreTest, AVisitorCanEndAListEarly) {
    ASSERT_EQ(WriteSetting(kColumns + "\\0", "DisplayName", "Name"), S_OK);
    ASSERT_EQ(WriteSetting(kColumns + "\\1", "DisplayName", ""), S_OK);
    ASSERT_EQ(WriteSetting(kColumns + "\\2", "DisplayName", "Class"), S_OK);
    // The visitor accepts index 0 ("Name") and refuses index 1 (empty name). The walk then stops
    // and returns 1, and entry 2 is never visited.
    int count = ReadNumberedList(SettingsKeyPath(kColumns), [](int, const SettingsKey& entry) {
        std::string name;
        return Succeeded(entry.ReadText("DisplayName", name)) && !name.empty();
    });
    EXPECT_EQ(count, 1);
}

TEST_F(SettingsStoreTest, WritingANumberedListReplacesTheOldOne) {
    WriteTwoFilters();
    // Stale state for the replacement to clear: a third entry beyond the new length, a non-numeric
    // subkey, and a value on the list key itself.
    ASSERT_EQ(WriteSetting(kFilters + "\\2", "DisplayName", "Old third"), S_OK);
    ASSERT_EQ(WriteSetting(kFilters + "\\Extra", "Note", "not a list entry"), S_OK);
    ASSERT_EQ(WriteSetting(kFilters, "ListNote", "kept"), S_OK);

    const std::vector<std::pair<std::string, std::vector<std::string>>> filters = {
        {"Exchangers", {"Class", "Name", "OID"}}, {"Tanks", {}}};
    // The callback fills each new entry key for indices 0 to count-1. Any failing HRESULT it
    // returns becomes the result of the whole write.
    HRESULT hr = WriteNumberedList(SettingsKeyPath(kFilters), 2, [&](int i, SettingsKey& entry) {
        const auto& [name, rules] = filters[i];
        SettingsKey rulesKey;
        HRESULT result = entry.WriteText("DisplayName", name);
        if (Succeeded(result)) {
            result = entry.CreateSubkey("Rules", rulesKey);
        }
        if (Succeeded(result)) {
            // The nested list is written through the open Rules key. A zero count for "Tanks"
            // still leaves an empty Rules key.
            result = WriteNumberedList(
                rulesKey, static_cast<int>(rules.size()),
                [&](int j, SettingsKey& rule) { return rule.WriteText("ColumnName", rules[j]); });
        }
        return result;
    });
    ASSERT_EQ(hr, S_OK);

    EXPECT_EQ(Read(kFilters + "\\0", "DisplayName"), "Exchangers");
    // Entries are rebuilt rather than overwritten in place, so old filter 0's Description does not
    // survive.
    EXPECT_EQ(Read(kFilters + "\\0", "Description"), std::nullopt) << "no stale value survives";
    EXPECT_EQ(CountNumberedList(SettingsKeyPath(kFilters + "\\0\\Rules")), 3);
    EXPECT_EQ(Read(kFilters + "\\0\\Rules\\2", "ColumnName"), "OID");
    EXPECT_EQ(Read(kFilters + "\\1", "DisplayName"), "Tanks");
    EXPECT_EQ(CountNumberedList(SettingsKeyPath(kFilters + "\\1\\Rules")), 0);
    // Old filter 1's rule 0 is removed even though the new list for it is empty.
    EXPECT_FALSE(KeyExists(kFilters + "\\1\\Rules\\0"));
    EXPECT_FALSE(KeyExists(kFilters + "\\2"));
    // Only the index-named entries are replaced. A non-numeric subkey and values on the list key
    // itself are kept.
    EXPECT_EQ(Read(kFilters + "\\Extra", "Note"), "not a list entry");
    EXPECT_EQ(Read(kFilters, "ListNote"), "kept");
}

TEST_F(SettingsStoreTest, AFailingListWriteLeavesTheOldList) {
    WriteTwoFilters();
    // Entries 0 and 1 write successfully and entry 2 then fails. The result of WriteText is
    // ignored on purpose, since only the callback's return decides failure.
    HRESULT hr = WriteNumberedList(SettingsKeyPath(kFilters), 3, [](int i, SettingsKey& entry) {
        entry.WriteText("DisplayName", "New " + std::to_string(i));
        return i == 2 ? E_FAIL : S_OK;
    });
    EXPECT_EQ(hr, E_FAIL);
    // The failed write must leave the old list whole: names, descriptions, nested rules, and no
    // entry 2.
    EXPECT_EQ(Read(kFilters + "\\0", "DisplayName"), "Pumps");
    EXPECT_EQ(Read(kFilters + "\\0", "Description"), "All pumps");
    EXPECT_EQ(Read(kFilters + "\\1", "DisplayName"), "Vessels");
    EXPECT_EQ(CountNumberedList(SettingsKeyPath(kFilters + "\\0\\Rules")), 2);
    EXPECT_FALSE(KeyExists(kFilters + "\\2"));
}

TEST_F(SettingsStoreTest, SeveralWritesInOneTransactionAreKeptTogetherOrNotAtAll) {
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings\\CaseSettings\\W", "NumberOfCases", "1"), S_OK);
    // The failing pass runs first, so the succeeding pass starts from the rolled-back value "1".
    for (bool fail : {true, false}) {
        HRESULT hr = RunSettingsTransaction([&]() -> HRESULT {
            // Plain WriteSetting calls inside the callback join the transaction, and their results
            // are ignored because only the returned HRESULT decides commit or rollback.
            WriteSetting("ZOVezazuze\\Settings\\CaseSettings\\W", "NumberOfCases", "2");
            WriteSetting("ZOVezazuze\\Settings\\CaseSettings\\W\\1", "CaseName", "Upset");
            return fail ? E_FAIL : S_OK;
        });
        EXPECT_EQ(hr, fail ? E_FAIL : S_OK);
        EXPECT_EQ(Read("ZOVezazuze\\Settings\\CaseSettings\\W", "NumberOfCases"), fail ? "1" : "2");
        // On rollback, even the key created inside the transaction is gone.
        EXPECT_EQ(KeyExists("ZOVezazuze\\Settings\\CaseSettings\\W\\1"), !fail);
    }
}

TEST_F(SettingsStoreTest, KeysOpenedForReadingRefuseWrites) {
    // The leading blank and trailing "px" are there for the ReadTextAsLong check at the end.
    ASSERT_EQ(WriteSetting(kColumns + "\\0", "Width", " 120px"), S_OK);
    SettingsKey entry;
    ASSERT_EQ(entry.Open(SettingsKeyPath(kColumns + "\\0"), KeyAccess::Read), S_OK);
    EXPECT_EQ(entry.WriteText("Width", "80"), E_FAIL);
    EXPECT_EQ(entry.WriteNumber("Width", 80), E_FAIL);
    EXPECT_EQ(entry.DeleteValue("Width"), E_FAIL);
    SettingsKey child;
    EXPECT_EQ(entry.CreateSubkey("Child", child), E_FAIL);
    // Even an empty subkey name cannot be reopened for writing from a read-only key.
    EXPECT_EQ(entry.OpenSubkey("", KeyAccess::ReadWrite, child), E_FAIL);
    EXPECT_EQ(Read(kColumns + "\\0", "Width"), " 120px");

    long width = 0;
    // Reading still works on the read-only key. The leading blank is skipped and parsing stops at
    // "px", giving 120.
    ASSERT_EQ(entry.ReadTextAsLong("Width", width), S_OK);
    EXPECT_EQ(width, 120);
}

TEST_F(SettingsStoreTest, AKeyOpenedForWritingReadsWritesAndCloses) {
    SettingsKey missing;
    // Open on a missing key fails and leaves the handle closed, unlike Create below.
    EXPECT_EQ(missing.Open(SettingsKeyPath(kColumns), KeyAccess::ReadWrite), E_FAIL)
        << "opening never creates";
    EXPECT_FALSE(missing.IsOpen());

    SettingsKey key;
    ASSERT_EQ(key.Create(SettingsKeyPath(kColumns + "\\4")), S_OK);
    ASSERT_EQ(key.WriteText("DisplayName", "Fluid Code"), S_OK);
    ASSERT_EQ(key.WriteNumber("Flags", 3), S_OK);
    std::string text;
    std::uint32_t number = 0;
    ASSERT_EQ(key.ReadText("DisplayName", text), S_OK);
    ASSERT_EQ(key.ReadNumber("Flags", number), S_OK);
    EXPECT_EQ(text, "Fluid Code");
    EXPECT_EQ(number, 3u);
    // Typed reads do not cross types on an open key either: text is not a number, and a number is
    // not text.
    EXPECT_EQ(key.ReadNumber("DisplayName", number), E_FAIL);
    EXPECT_EQ(key.ReadText("Flags", text), E_FAIL);
    ASSERT_EQ(key.DeleteValue("Flags"), S_OK);
    EXPECT_EQ(key.ReadNumber("Flags", number), E_FAIL);

    SettingsKey moved = std::move(key);
    // Using the moved-from key is deliberate: it must be closed, and its reads must fail while the
    // moved-to key works.
    EXPECT_FALSE(key.IsOpen());
    EXPECT_EQ(key.ReadText("DisplayName", text), E_FAIL);
    EXPECT_EQ(moved.ReadText("DisplayName", text), S_OK);
    moved.Close();
    EXPECT_EQ(moved.ReadText("DisplayName", text), E_FAIL);
}

TEST_F(SettingsStoreTest, TextNumbersFollowTheTextToLongRule) {
    const std::vector<std::pair<std::string, long>> cases = {
        {"150", 150}, {"  -12", -12}, {"+7x", 7}, {"abc", 0}, {"", 0}};
    SettingsKey key;
    ASSERT_EQ(key.Create(SettingsKeyPath(kColumns + "\\0")), S_OK);
    for (const auto& [text, expected] : cases) {
        ASSERT_EQ(key.WriteText("Width", text), S_OK);
        long value = -1;
        ASSERT_EQ(key.ReadTextAsLong("Width", value), S_OK) << text;
        EXPECT_EQ(value, expected) << text;
    }
    long value = -1;
    // Only a missing value fails, and it leaves the output at -1.
    EXPECT_EQ(key.ReadTextAsLong("Missing", value), E_FAIL);
    EXPECT_EQ(value, -1);
}

TEST_F(SettingsStoreTest, AnOpenKeyOutlivesAReopenedStore) {
    SettingsKey key;
    ASSERT_EQ(key.Create(SettingsKeyPath("ZOVezazuze\\Settings")), S_OK);
    // The key was opened before the reset and must keep writing to the same file, which the
    // reopened store then reads.
    SettingsBackend::ResetDefault();
    EXPECT_EQ(key.WriteText("Value", "still here"), S_OK);
    EXPECT_EQ(Read("ZOVezazuze\\Settings", "Value"), "still here");
}

TEST_F(SettingsStoreTest, AReadOnlyFileKeepsReadsAndFailsWrites) {
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings", "FixedColumnScrolling", "0"), S_OK);
    // The reset comes before the permission change so the store reopens the file as read-only.
    SettingsBackend::ResetDefault();
    fs::permissions(UserFile(), fs::perms::owner_read | fs::perms::group_read);

    EXPECT_EQ(Read("ZOVezazuze\\Settings", "FixedColumnScrolling"), "0");
    // Every write path fails with E_FAIL: plain and number writes, list replacement, tree deletion
    // and a ReadWrite open. Reads and a Read open still succeed.
    EXPECT_EQ(WriteSetting("ZOVezazuze\\Settings", "FixedColumnScrolling", "1"), E_FAIL);
    EXPECT_EQ(WriteSettingNumber("ZOVezazuze\\Settings\\IDW", "ShowIWMenu", 1), E_FAIL);
    EXPECT_EQ(
        WriteNumberedList(SettingsKeyPath(kColumns), 1, [](int, SettingsKey&) { return S_OK; }),
        E_FAIL);
    EXPECT_EQ(DeleteSettingsTree(SettingsKeyPath(""), "ZOVezazuze"), E_FAIL);
    SettingsKey key;
    EXPECT_EQ(key.Open(SettingsKeyPath("ZOVezazuze\\Settings"), KeyAccess::ReadWrite), E_FAIL);
    EXPECT_EQ(key.Open(SettingsKeyPath("ZOVezazuze\\Settings"), KeyAccess::Read), S_OK);
    EXPECT_EQ(Read("ZOVezazuze\\Settings", "FixedColumnScrolling"), "0");
}

TEST_F(SettingsStoreTest, ADamagedFileLeavesEveryCallerWithItsDefault) {
    // The file is overwritten with text that is not in the store's format.
    std::ofstream(UserFile()) << "FixedColumnScrolling=0\n";
    testing::internal::CaptureStderr();
    std::string out = "1";
    EXPECT_EQ(ReadSetting("ZOVezazuze\\Settings", "FixedColumnScrolling", SettingsScope::User, out),
              E_FAIL);
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "1");
    // The damaged file is reported on stderr with a message saying where it was moved. The read
    // fails and leaves the caller's "1".
    EXPECT_NE(messages.find("moved to"), std::string::npos) << messages;
    // After the damaged file is set aside, writes succeed again and read back.
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings", "FixedColumnScrolling", "0"), S_OK);
    EXPECT_EQ(Read("ZOVezazuze\\Settings", "FixedColumnScrolling"), "0");
}

} // namespace
