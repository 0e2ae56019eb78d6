/*
 * Exercises the SQLite-backed settings tree through its public calls: keys addressed by backslash
 * paths, typed values, nested transactions, and how a SettingsTree opens, repairs or refuses its
 * file in User and Machine mode. A fixture gives each test a temporary folder and points both file
 * variables into it. Small helpers read and write raw file bytes, list moved-aside copies and run
 * one-number SQL queries on the tree's own connection. Crash and concurrency cases fork a child
 * with StartChild and collect its exit code with WaitChild, so the parent opens no tree before
 * forking. The last tests cover where SettingsBackend finds its files and when its default store
 * rereads the environment.
 */
#include "platform/settings_backend.h"
#include "platform/sqlite_statement.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SettingsBackend;
using platform::SettingsFile;
using platform::SettingsTree;
using platform::SettingType;
using platform::SettingValue;
using KeyId = SettingsTree::KeyId;
constexpr KeyId kRoot = SettingsTree::kRootKey;

// Reads the whole file as raw bytes; a missing file gives an empty string, because the failed
// stream yields an empty range.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is flushed and closed at the end of the statement, so the bytes are on disk
// before the next line reads or opens the file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Collects files in the same folder whose names start with the file's name plus ".corrupt-", which
// is how a moved-aside copy is recognised. The order follows directory_iterator and is
// unspecified, so callers that compare contents sort them first.
std::vector<fs::path> AsideFiles(const fs::path& file) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.filename().string() + ".corrupt-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

std::int64_t QueryNumber(const SettingsTree& tree, const char* sql) {
    platform::SqliteStatement statement(tree.File().Connection(), sql);
    return statement.Step() == SQLITE_ROW ? statement.ColumnInt(0) : -1;
}

// Every test works on files in its own temporary folder, with the environment pointing
// there too, so nothing reaches the real settings.
class SettingsBackendTest : public ::testing::Test {
protected:
    // Used by both the environment variable and OpenUser, so the tree the tests open and the one
    // SettingsBackend would locate are the same file.
    fs::path File() const { return dir_ / "settings.db"; }
    std::unique_ptr<SettingsTree> OpenUser() const {
        return std::make_unique<SettingsTree>(File(), SettingsFile::Mode::User);
    }

    // Writes `data` as the text value "Value" of the key at `path`.
    static void Put(SettingsTree& tree, std::string_view path, const SettingValue& value,
                    std::string_view name = "Value") {
        // The ASSERT macros are allowed here only because the helper returns void; a failure ends
        // this helper, and the calling test goes on to its next line.
        KeyId key = 0;
        ASSERT_EQ(tree.CreateKey(kRoot, path, key), S_OK);
        ASSERT_EQ(tree.SetValue(key, name, value), S_OK);
    }
    static HRESULT Get(SettingsTree& tree, std::string_view path, SettingValue& value,
                       std::string_view name = "Value") {
        KeyId key = 0;
        // A missing key returns OpenKey's error unchanged, so callers can tell "no key" and "no
        // value" apart only by checking the key separately.
        HRESULT hr = tree.OpenKey(kRoot, path, key);
        return Succeeded(hr) ? tree.QueryValue(key, name, value) : hr;
    }

    test_support::TempDir dir_;
    // Fields are built in declaration order, so dir_ already exists when File() is evaluated for
    // this variable.
    test_support::ScopedEnv userFile_{SettingsBackend::kUserFileVariable, File().string()};
    test_support::ScopedEnv machineFile_{SettingsBackend::kMachineFileVariable,
                                         (dir_ / "machine.db").string()};
};

// ---- keys and values ----

TEST_F(SettingsBackendTest, CreateKeyMakesTheWholeChain) {
    auto tree = OpenUser();
    KeyId created = 0;
    // One call creates all four levels; names may hold spaces and dots, and only the backslash
    // separates them.
    ASSERT_EQ(tree->CreateKey(kRoot, "Software\\CorvaneTech\\Corvane Halvorn\\38.0", created),
              S_OK);

    KeyId step = kRoot;
    for (const char* name : {"Software", "CorvaneTech", "Corvane Halvorn", "38.0"}) {
        // The same variable is passed as the parent and receives the child, so each pass descends
        // one level.
        ASSERT_EQ(tree->OpenKey(step, name, step), S_OK) << name;
    }
    EXPECT_EQ(step, created);

    KeyId again = 0;
    ASSERT_EQ(tree->CreateKey(kRoot, "Software\\CorvaneTech\\Corvane Halvorn\\38.0", again), S_OK);
    EXPECT_EQ(again, created);
    KeyId missing = 0;
    // OpenKey never creates a key: a missing last component fails with E_FAIL.
    EXPECT_EQ(tree->OpenKey(kRoot, "Software\\CorvaneTech\\Other", missing), E_FAIL);
}

TEST_F(SettingsBackendTest, EmptyPathComponentsAreSkipped) {
    auto tree = OpenUser();
    KeyId key = 0;
    // The trailing backslash yields an empty last component, which is skipped, so this creates the
    // same two levels as the plain path.
    ASSERT_EQ(tree->CreateKey(kRoot, "ZOVezazuze\\Settings\\", key), S_OK);
    for (const char* path : {"ZOVezazuze\\Settings", "\\ZOVezazuze\\\\Settings\\"}) {
        KeyId found = 0;
        ASSERT_EQ(tree->OpenKey(kRoot, path, found), S_OK) << path;
        EXPECT_EQ(found, key) << path;
    }
    KeyId self = 0;
    // An empty path resolves to the starting key itself, which differs from DeleteKey and
    // DeleteTree, where an empty name fails.
    ASSERT_EQ(tree->OpenKey(key, "", self), S_OK);
    EXPECT_EQ(self, key);
}

TEST_F(SettingsBackendTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
    auto tree = OpenUser();
    KeyId key = 0;
    ASSERT_EQ(tree->CreateKey(kRoot, "Software\\CorvaneTech", key), S_OK);
    KeyId same = 0;
    // Lookup ignores case, so this resolves to the existing chain instead of making a second one.
    ASSERT_EQ(tree->CreateKey(kRoot, "SOFTWARE\\corvanetech", same), S_OK);
    EXPECT_EQ(same, key);

    std::vector<std::string> names;
    ASSERT_EQ(tree->EnumSubkeys(kRoot, names), S_OK);
    // Enumeration returns the spelling stored when the key was first created, not the spelling of
    // the later call.
    EXPECT_EQ(names, std::vector<std::string>{"Software"});

    ASSERT_EQ(tree->SetValue(key, "DisplayName", SettingValue::Text("first")), S_OK);
    ASSERT_EQ(tree->SetValue(key, "DISPLAYNAME", SettingValue::Text("second")), S_OK);
    SettingValue value;
    ASSERT_EQ(tree->QueryValue(key, "displayname", value), S_OK);
    EXPECT_EQ(value.bytes, "second");
    // The second SetValue replaced the first row rather than adding one, yet the stored name kept
    // the first spelling, as the next query checks.
    EXPECT_EQ(QueryNumber(*tree, "SELECT count(*) FROM settings_values"), 1);
    platform::SqliteStatement spelling(tree->File().Connection(),
                                       "SELECT name FROM settings_values");
    ASSERT_EQ(spelling.Step(), SQLITE_ROW);
    EXPECT_EQ(spelling.ColumnBytes(0), "DisplayName");
}

TEST_F(SettingsBackendTest, ValuesKeepTheirTypeAndDataAcrossReopening) {
    // Each type and edge goes through a close and reopen: an empty string, multi-byte text, the
    // largest 32-bit number, and binary data with an embedded zero byte. The binary case builds
    // its string with an explicit length of 4, because the zero would otherwise end the literal.
    const std::vector<std::pair<std::string, SettingValue>> cases = {
        {"Text", SettingValue::Text("Claimed By")},
        {"EmptyText", SettingValue::Text("")},
        {"Utf8Text", SettingValue::Text("Durchfluss m\xC2\xB3/h")},
        {"Expand", SettingValue::ExpandText("%HOME%\\tools\\editor")},
        {"Multi", SettingValue::MultiText({"Design", "Operating", "Upset"})},
        {"Zero", SettingValue::Number(0)},
        {"Largest", SettingValue::Number(0xFFFFFFFFu)},
        {"Binary", SettingValue::Binary(std::string("\0\1\2\xFF", 4))},
    };
    {
        auto tree = OpenUser();
        for (const auto& [name, value] : cases) {
            Put(*tree, "Types", value, name);
        }
    }
    // The first tree was destroyed at the closing brace, so these reads come from the file, not
    // from anything the first tree held.
    auto tree = OpenUser();
    for (const auto& [name, expected] : cases) {
        SettingValue value;
        ASSERT_EQ(Get(*tree, "types", value, name), S_OK) << name;
        EXPECT_EQ(value, expected) << name;
    }
}

TEST_F(SettingsBackendTest, MultiTextSplitsIntoItsStrings) {
    SettingValue multi = SettingValue::MultiText({"a", "bc"});
    // Strings are joined with a single zero byte between them and no terminator after the last:
    // {"a", "bc"} gives 1 + 1 + 2 = 4 bytes.
    EXPECT_EQ(multi.bytes, std::string("a\0bc", 4));
    EXPECT_EQ(multi.Strings(), (std::vector<std::string>{"a", "bc"}));
    // An empty list gives no strings at all, not a single empty string.
    EXPECT_TRUE(SettingValue::MultiText({}).Strings().empty());
    EXPECT_TRUE(multi.IsText());
    EXPECT_FALSE(SettingValue::Number(1).IsText());
    EXPECT_FALSE(SettingValue::Binary("x").IsText());
}

TEST_F(SettingsBackendTest, SubkeysEnumerateInAStableOrder) {
    auto tree = OpenUser();
    KeyId list = 0;
    ASSERT_EQ(tree->CreateKey(kRoot, "List", list), S_OK);
    for (const char* name : {"b", "A", "10", "2", "c", "1"}) {
        KeyId key = 0;
        ASSERT_EQ(tree->CreateKey(list, name, key), S_OK);
    }
    // The order is lexicographic on the names, not numeric and not creation order: "10" sorts
    // before "2", and digits sort before letters.
    const std::vector<std::string> expected = {"1", "10", "2", "A", "b", "c"};
    std::vector<std::string> names;
    ASSERT_EQ(tree->EnumSubkeys(list, names), S_OK);
    EXPECT_EQ(names, expected);
    // The same order after reopening shows it comes from the stored data. The key id also stays
    // valid across reopening.
    tree = OpenUser();
    ASSERT_EQ(tree->EnumSubkeys(list, names), S_OK);
    EXPECT_EQ(names, expected);
}

TEST_F(SettingsBackendTest, DeleteValueRemovesOnlyThatValue) {
    auto tree = OpenUser();
    Put(*tree, "K", SettingValue::Text("a"), "One");
    Put(*tree, "K", SettingValue::Text("b"), "Two");
    KeyId key = 0;
    ASSERT_EQ(tree->OpenKey(kRoot, "K", key), S_OK);
    // The value name matches without case, and a second delete of the same value fails because
    // nothing is left to remove.
    EXPECT_EQ(tree->DeleteValue(key, "ONE"), S_OK);
    EXPECT_EQ(tree->DeleteValue(key, "One"), E_FAIL);
    SettingValue value;
    EXPECT_EQ(tree->QueryValue(key, "One", value), E_FAIL);
    EXPECT_EQ(tree->QueryValue(key, "Two", value), S_OK);
}

TEST_F(SettingsBackendTest, DeleteKeyRefusesWhileSubkeysRemain) {
    auto tree = OpenUser();
    // Put creates the missing parent, so Parent already exists before its own value is set on the
    // next line.
    Put(*tree, "Parent\\Child", SettingValue::Text("x"));
    Put(*tree, "Parent", SettingValue::Text("y"));
    // DeleteKey is not recursive: while Child exists it refuses, and Parent's own value stays
    // readable.
    EXPECT_EQ(tree->DeleteKey(kRoot, "Parent"), E_FAIL);
    SettingValue value;
    EXPECT_EQ(Get(*tree, "Parent", value), S_OK);

    EXPECT_EQ(tree->DeleteKey(kRoot, "Parent\\Child"), S_OK);
    EXPECT_EQ(tree->DeleteKey(kRoot, "Parent"), S_OK);
    KeyId key = 0;
    EXPECT_EQ(tree->OpenKey(kRoot, "Parent", key), E_FAIL);
    // After both deletes no value rows remain, so removing a key also removed the values it held.
    EXPECT_EQ(QueryNumber(*tree, "SELECT count(*) FROM settings_values"), 0);
    EXPECT_EQ(tree->DeleteKey(kRoot, "Parent"), E_FAIL);
}

TEST_F(SettingsBackendTest, DeleteTreeRemovesNestedKeysAndValues) {
    auto tree = OpenUser();
    const std::string filters = "ZOVezazuze\\Settings\\FolderFilters";
    Put(*tree, filters + "\\0", SettingValue::Text("Pumps"), "DisplayName");
    Put(*tree, filters + "\\0\\Rules\\0", SettingValue::Text("Class"), "ColumnName");
    Put(*tree, filters + "\\0\\Rules\\1", SettingValue::Text("Name"), "ColumnName");
    Put(*tree, filters + "\\1", SettingValue::Text("Vessels"), "DisplayName");
    KeyId list = 0;
    ASSERT_EQ(tree->OpenKey(kRoot, filters, list), S_OK);

    // DeleteTree removes the key, all its descendants and their values; the sibling "1" and its
    // one value are untouched, as the count of 1 below shows.
    ASSERT_EQ(tree->DeleteTree(list, "0"), S_OK);

    KeyId key = 0;
    for (const char* gone : {"0", "0\\Rules", "0\\Rules\\0", "0\\Rules\\1"}) {
        EXPECT_EQ(tree->OpenKey(list, gone, key), E_FAIL) << gone;
    }
    SettingValue value;
    ASSERT_EQ(Get(*tree, filters + "\\1", value, "DisplayName"), S_OK);
    EXPECT_EQ(value.bytes, "Vessels");
    EXPECT_EQ(QueryNumber(*tree, "SELECT count(*) FROM settings_values"), 1);

    // A key made again at the same path starts empty.
    ASSERT_EQ(tree->CreateKey(list, "0\\Rules\\0", key), S_OK);
    // The recreated key has none of the deleted key's values, so no value rows were left behind
    // attached to the old path.
    EXPECT_EQ(tree->QueryValue(key, "ColumnName", value), E_FAIL);
    EXPECT_EQ(tree->DeleteTree(list, "Missing"), E_FAIL);
}

TEST_F(SettingsBackendTest, AnEmptyNameNeverDeletesTheKeyItself) {
    auto tree = OpenUser();
    Put(*tree, "Keep", SettingValue::Text("x"));
    KeyId key = 0;
    ASSERT_EQ(tree->OpenKey(kRoot, "Keep", key), S_OK);
    // An empty name or a lone separator fails instead of resolving to the key itself, so none of
    // these calls can delete the key it starts from or the root.
    EXPECT_EQ(tree->DeleteTree(key, ""), E_FAIL);
    EXPECT_EQ(tree->DeleteKey(key, "\\"), E_FAIL);
    EXPECT_EQ(tree->DeleteTree(kRoot, ""), E_FAIL);
    SettingValue value;
    EXPECT_EQ(Get(*tree, "Keep", value), S_OK);
}

TEST_F(SettingsBackendTest, AHandleToADeletedKeyFails) {
    auto tree = OpenUser();
    KeyId key = 0;
    ASSERT_EQ(tree->CreateKey(kRoot, "Gone\\Soon", key), S_OK);
    ASSERT_EQ(tree->DeleteTree(kRoot, "Gone"), S_OK);

    SettingValue value;
    std::vector<std::string> names;
    KeyId child = 0;
    // Ids are not reused or revived after deletion: every call through the stale id fails,
    // including creating a child under it.
    EXPECT_EQ(tree->SetValue(key, "Value", SettingValue::Text("x")), E_FAIL);
    EXPECT_EQ(tree->QueryValue(key, "Value", value), E_FAIL);
    EXPECT_EQ(tree->EnumSubkeys(key, names), E_FAIL);
    EXPECT_EQ(tree->CreateKey(key, "Child", child), E_FAIL);
    // A count of 1 means only the root row remains, so a fresh or emptied tree always keeps its
    // root key as a row.
    EXPECT_EQ(QueryNumber(*tree, "SELECT count(*) FROM settings_keys"), 1);
}

// ---- transactions ----

TEST_F(SettingsBackendTest, ATransactionKeepsAllItsWritesOrNone) {
    // innerFails and outerFails set what each nested lambda returns; kept is whether both writes
    // of "new" should survive.
    struct Case {
        const char* name;
        bool innerFails;
        bool outerFails;
        bool kept;
    };
    for (const Case& c :
         {Case{"success", false, false, true}, Case{"outer failure", false, true, false},
          Case{"inner failure the outer ignores", true, false, false}}) {
        // A fresh tree per case on the same file; each case rewrites A and B to "old" first, so
        // the results of earlier cases do not matter.
        auto tree = OpenUser();
        Put(*tree, "Filters", SettingValue::Text("old"), "A");
        Put(*tree, "Filters", SettingValue::Text("old"), "B");
        KeyId key = 0;
        ASSERT_EQ(tree->OpenKey(kRoot, "Filters", key), S_OK);

        HRESULT hr = tree->Transact([&]() -> HRESULT {
            tree->SetValue(key, "A", SettingValue::Text("new"));
            tree->Transact([&]() -> HRESULT {
                tree->SetValue(key, "B", SettingValue::Text("new"));
                return c.innerFails ? E_FAIL : S_OK;
            });
            return c.outerFails ? E_FAIL : S_OK;
        });

        EXPECT_EQ(hr, c.kept ? S_OK : E_FAIL) << c.name;
        for (const char* name : {"A", "B"}) {
            SettingValue value;
            ASSERT_EQ(tree->QueryValue(key, name, value), S_OK);
            EXPECT_EQ(value.bytes, c.kept ? "new" : "old") << c.name << " " << name;
        }
    }
}

TEST_F(SettingsBackendTest, AnExceptionInsideATransactionRollsItBack) {
    auto tree = OpenUser();
    KeyId key = 0;
    ASSERT_EQ(tree->CreateKey(kRoot, "K", key), S_OK);
    // The exception passes through Transact after the write is undone. The later SetValue
    // succeeding shows no transaction was left open.
    EXPECT_THROW(tree->Transact([&]() -> HRESULT {
        tree->SetValue(key, "Value", SettingValue::Text("half"));
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    SettingValue value;
    EXPECT_EQ(tree->QueryValue(key, "Value", value), E_FAIL);
    EXPECT_EQ(tree->SetValue(key, "Value", SettingValue::Text("whole")), S_OK);
}

// ---- the file ----

TEST_F(SettingsBackendTest, AMissingFileAndFolderAreCreated) {
    fs::path nested = dir_ / "config" / "explorer" / "settings.db";
    SettingsTree tree(nested, SettingsFile::Mode::User);
    EXPECT_TRUE(tree.IsWritable());
    EXPECT_TRUE(fs::exists(nested));
    // A newly created file gets the current schema version and enforced foreign keys from the
    // start.
    EXPECT_EQ(QueryNumber(tree, "PRAGMA user_version"), SettingsFile::kSchemaVersion);
    EXPECT_EQ(QueryNumber(tree, "PRAGMA foreign_keys"), 1);
    // EXTRA: a written setting survives a power loss, the journal's deletion synced too.
    EXPECT_EQ(QueryNumber(tree, "PRAGMA synchronous"), 3);
    platform::SqliteStatement mode(tree.File().Connection(), "PRAGMA journal_mode");
    ASSERT_EQ(mode.Step(), SQLITE_ROW);
    // The rollback journal in delete mode is expected, the mode that leaves the "-journal" file
    // relied on by the crash test below.
    EXPECT_EQ(mode.ColumnBytes(0), "delete");
}

TEST_F(SettingsBackendTest, AFileSwitchedToWalGoesBackToTheRollbackJournal) {
    // Creates the file and closes it at once, so the raw connection below is the only one open
    // while it switches modes.
    OpenUser().reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(platform::ExecuteSql(db, "PRAGMA journal_mode = WAL"), SQLITE_OK);
    sqlite3_close(db);

    // Opening the file again must switch it back from WAL to the delete journal mode.
    auto tree = OpenUser();
    platform::SqliteStatement mode(tree->File().Connection(), "PRAGMA journal_mode");
    ASSERT_EQ(mode.Step(), SQLITE_ROW);
    EXPECT_EQ(mode.ColumnBytes(0), "delete");
}

// Builds a file that SQLite reads but that is not our tree.
std::string ForeignDatabase(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(path);
}

TEST_F(SettingsBackendTest, AFileThatIsNotASettingsTreeIsMovedAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        std::function<std::string(const fs::path&)> make;
    };
    // Each case makes a file that must be moved aside: one SQLite cannot read, one with unrelated
    // tables, one with the right version but the wrong schema, and a real settings file with
    // damaged pages.
    const std::vector<Case> cases = {
        {"plain text",
         [](const fs::path& path) {
             WriteBytes(path, "FolderColumns=Name,Class\n");
             return ReadBytes(path);
         }},
        {"another program's tables",
         [](const fs::path& path) {
             return ForeignDatabase(path, "CREATE TABLE notes (text TEXT); "
                                          "INSERT INTO notes VALUES ('x');");
         }},
        {"our version without our tables",
         [](const fs::path& path) {
             return ForeignDatabase(path, "CREATE TABLE settings_keys (id INTEGER PRIMARY KEY); "
                                          "PRAGMA user_version = 1;");
         }},
        {"damaged pages",
         [this](const fs::path& path) {
             {
                 SettingsTree tree(path, SettingsFile::Mode::User);
                 // 200 values of 200 bytes each give about 40 000 bytes of data, so the file is
                 // long enough for the overwrite below to fall inside it.
                 for (int i = 0; i < 200; ++i) {
                     Put(tree, "Bulk\\" + std::to_string(i),
                         SettingValue::Text(std::string(200, 'v')));
                 }
             }
             std::string bytes = ReadBytes(path);
             // Overwrites the two 4096-byte blocks after the first with a filler byte. The header
             // block stays intact, so SQLite still opens the file and the damage shows only when
             // the pages are read.
             std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\xA5');
             WriteBytes(path, bytes);
             return bytes;
         }},
    };
    for (const Case& c : cases) {
        // A separate folder per case, so each one starts with no aside files and the count of 1 is
        // exact.
        test_support::TempDir dir;
        fs::path file = dir / "settings.db";
        std::string oldBytes = c.make(file);

        testing::internal::CaptureStderr();
        SettingsTree tree(file, SettingsFile::Mode::User);
        std::string messages = testing::internal::GetCapturedStderr();

        ASSERT_TRUE(tree.IsWritable()) << c.name;
        std::vector<fs::path> aside = AsideFiles(file);
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_EQ(ReadBytes(aside[0]), oldBytes) << c.name;
        // The message on stderr must name the path the old file was moved to, so a user can find
        // it.
        EXPECT_NE(messages.find(aside[0].string()), std::string::npos) << c.name << messages;
        // Only the root key row exists, so the fresh file holds none of the old data.
        EXPECT_EQ(QueryNumber(tree, "SELECT count(*) FROM settings_keys"), 1) << c.name;
        SettingValue value;
        EXPECT_EQ(Get(tree, "Bulk\\0", value), E_FAIL) << c.name;
        Put(tree, "After", SettingValue::Text("kept"));

        // The fresh file is sound: opening it again says nothing and moves nothing.
        testing::internal::CaptureStderr();
        SettingsTree again(file, SettingsFile::Mode::User);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_EQ(AsideFiles(file).size(), 1u) << c.name;
        EXPECT_EQ(Get(again, "After", value), S_OK) << c.name;
    }
}

TEST_F(SettingsBackendTest, TheAsideNameIsTimestampedAndNeverReused) {
    for (int round = 0; round < 2; ++round) {
        // The content differs per round, so the two aside files can be told apart and neither
        // overwrote the other.
        WriteBytes(File(), "garbage " + std::to_string(round));
        testing::internal::CaptureStderr();
        SettingsTree tree(File(), SettingsFile::Mode::User);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(tree.IsWritable());
    }
    std::vector<fs::path> aside = AsideFiles(File());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // Sorted because AsideFiles lists in directory order, which is unspecified.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1"}));
    std::string name = aside[0].filename().string();
    // The stamp is the 15 characters after the prefix: 8 digits, a dash, then 6 more characters.
    // Only the first 8 are checked as digits.
    std::string stamp = name.substr(std::string("settings.db.corrupt-").size(), 15);
    EXPECT_EQ(stamp.size(), 15u);
    EXPECT_EQ(stamp[8], '-');
    EXPECT_TRUE(std::all_of(stamp.begin(), stamp.begin() + 8, ::isdigit)) << name;
}

TEST_F(SettingsBackendTest, AFileFromANewerVersionIsLeftAloneAndNotUsed) {
    // A user_version of 7 is reported as newer. Such a file is neither used nor moved aside, and
    // its bytes stay as they were.
    std::string bytes =
        ForeignDatabase(File(), "CREATE TABLE future (x); PRAGMA user_version = 7;");
    testing::internal::CaptureStderr();
    auto tree = OpenUser();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("newer version"), std::string::npos);
    EXPECT_FALSE(tree->IsOpen());
    KeyId key = 0;
    EXPECT_EQ(tree->CreateKey(kRoot, "K", key), E_FAIL);
    // With no open file even the root cannot be resolved, so every key operation fails.
    EXPECT_EQ(tree->OpenKey(kRoot, "", key), E_FAIL);
    EXPECT_EQ(ReadBytes(File()), bytes);
    EXPECT_TRUE(AsideFiles(File()).empty());
}

TEST_F(SettingsBackendTest, AFileWithoutWriteBitsIsReadButNeverWritten) {
    {
        auto tree = OpenUser();
        Put(*tree, "ZOVezazuze\\Settings", SettingValue::Text("1"), "FixedColumnScrolling");
    }
    // Clearing all write bits makes the tree open the file for reading only, without moving it
    // aside.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::string bytes = ReadBytes(File());

    auto tree = OpenUser();
    EXPECT_TRUE(tree->IsOpen());
    EXPECT_FALSE(tree->IsWritable());
    SettingValue value;
    ASSERT_EQ(Get(*tree, "ZOVezazuze\\Settings", value, "FixedColumnScrolling"), S_OK);
    EXPECT_EQ(value.bytes, "1");

    KeyId key = 0;
    ASSERT_EQ(tree->OpenKey(kRoot, "ZOVezazuze\\Settings", key), S_OK);
    KeyId created = 0;
    EXPECT_EQ(tree->SetValue(key, "FixedColumnScrolling", SettingValue::Text("0")), E_FAIL);
    EXPECT_EQ(tree->CreateKey(key, "New", created), E_FAIL);
    EXPECT_EQ(tree->DeleteValue(key, "FixedColumnScrolling"), E_FAIL);
    EXPECT_EQ(tree->DeleteTree(kRoot, "ZOVezazuze"), E_FAIL);
    // Transact fails too, and the unchanged bytes afterwards show no write reached the file.
    EXPECT_EQ(tree->Transact([] { return S_OK; }), E_FAIL);
    EXPECT_EQ(ReadBytes(File()), bytes);
}

TEST_F(SettingsBackendTest, ADamagedReadOnlyFileIsNeitherMovedNorUsed) {
    WriteBytes(File(), "not a database");
    // A damaged file that cannot be written is reported on stderr but not moved aside, and the
    // tree stays closed.
    fs::permissions(File(), fs::perms::owner_read);
    testing::internal::CaptureStderr();
    auto tree = OpenUser();
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(tree->IsOpen());
    EXPECT_EQ(ReadBytes(File()), "not a database");
    EXPECT_TRUE(AsideFiles(File()).empty());
}

// Root renames in a read-only folder anyway, so only an ordinary user can see this.
TEST_F(SettingsBackendTest, ADamagedFileThatCannotBeMovedIsLeftAsItIs) {
    // The folder permissions below would not stop root from renaming the file, so the case cannot
    // arise and the test is skipped.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root ignores folder permissions";
    }
    fs::path folder = dir_ / "locked";
    fs::create_directory(folder);
    fs::path file = folder / "settings.db";
    std::string bytes = ForeignDatabase(file, "CREATE TABLE notes (text TEXT);");
    // Without write permission on the folder, the rename that moves the file aside fails; the tree
    // reports that and stays closed.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

    testing::internal::CaptureStderr();
    SettingsTree tree(file, SettingsFile::Mode::User);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be moved aside"),
              std::string::npos);
    EXPECT_FALSE(tree.IsOpen());
    // Write permission is restored before the checks, so the temporary folder can be cleaned up
    // even if an expectation fails.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_TRUE(AsideFiles(file).empty());
}

TEST_F(SettingsBackendTest, AFullDiskFailsTheWriteAndKeepsTheOldValue) {
    auto tree = OpenUser();
    Put(*tree, "K", SettingValue::Text("old"));
    Put(*tree, "K", SettingValue::Text("old"), "Other");
    KeyId key = 0;
    ASSERT_EQ(tree->OpenKey(kRoot, "K", key), S_OK);
    // The page limit makes SQLite report the file full, as a full disk does.
    std::string limit =
        "PRAGMA max_page_count = " + std::to_string(QueryNumber(*tree, "PRAGMA page_count"));
    ASSERT_EQ(platform::ExecuteSql(tree->File().Connection(), limit.c_str()), SQLITE_OK);

    // A 1 MiB value needs new pages, so the write fails and no partial value is stored.
    EXPECT_EQ(tree->SetValue(key, "Value", SettingValue::Binary(std::string(1 << 20, 'x'))),
              E_FAIL);
    // The lambda returns only the last write's result, yet the transaction still fails. The write
    // to "Other" that came before the oversized one is rolled back with it.
    EXPECT_EQ(tree->Transact([&]() -> HRESULT {
        tree->SetValue(key, "Other", SettingValue::Text("new"));
        tree->SetValue(key, "Big", SettingValue::Text(std::string(1 << 20, 'y')));
        return tree->SetValue(key, "Value", SettingValue::Text("new"));
    }),
              E_FAIL);

    for (const char* name : {"Value", "Other"}) {
        SettingValue value;
        ASSERT_EQ(tree->QueryValue(key, name, value), S_OK) << name;
        EXPECT_EQ(value.bytes, "old") << name;
    }
    SettingValue value;
    EXPECT_EQ(tree->QueryValue(key, "Big", value), E_FAIL);
}

// Runs `body` in a child process and returns its exit code. The parent must hold no
// connection to the files the child opens: SQLite connections do not survive fork.
template <typename Body>
pid_t StartChild(Body body) {
    // The child runs the body and leaves with _exit. That skips static destructors and gtest's
    // exit handling in the copied process, which would otherwise run twice.
    pid_t pid = fork();
    if (pid == 0) {
        // Stays 99 if the body throws, so an exception shows up as that exit code instead of
        // escaping into the child's copy of the test.
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    return pid;
}

int WaitChild(pid_t pid) {
    int status = 0;
    // A waitpid error or a child killed by a signal both give -1, which no test expects, so such a
    // child fails the check.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST_F(SettingsBackendTest, AWriterThatDiesMidwayLeavesTheOldValues) {
    {
        auto tree = OpenUser();
        Put(*tree, "K", SettingValue::Text("old"));
    }
    std::string before = ReadBytes(File());
    // The child opens its own tree after the fork, as StartChild requires; the parent's tree was
    // closed at the brace above.
    pid_t child = StartChild([this] {
        SettingsTree tree(File(), SettingsFile::Mode::User);
        // A tiny page cache makes SQLite write pages into the file before the commit.
        platform::ExecuteSql(tree.File().Connection(), "PRAGMA cache_size = 2");
        KeyId key = 0;
        tree.OpenKey(kRoot, "K", key);
        tree.Transact([&]() -> HRESULT {
            tree.SetValue(key, "Value", SettingValue::Text("new"));
            // 300 values of 1000 bytes force many page writes, so with the tiny cache some new
            // pages reach the main file before the commit.
            for (int i = 0; i < 300; ++i) {
                KeyId bulk = 0;
                tree.CreateKey(kRoot, "Bulk\\" + std::to_string(i), bulk);
                tree.SetValue(bulk, "Data", SettingValue::Text(std::string(1000, 'z')));
            }
            // Exiting with 0 here is the only way the parent sees 0; if Transact ever returned,
            // the body would return 1.
            _exit(0); // dies before the commit
        });
        return 1;
    });
    ASSERT_EQ(WaitChild(child), 0);
    // The child really died inside the write: its journal is still there, and the file
    // already holds some of its pages.
    ASSERT_TRUE(fs::exists(File().string() + "-journal"));
    EXPECT_NE(ReadBytes(File()), before);

    // Opening rolls the interrupted write back from the journal: the journal is gone, the old
    // value is back, none of the bulk keys exist, and the integrity check passes.
    auto tree = OpenUser();
    ASSERT_TRUE(tree->IsWritable());
    EXPECT_FALSE(fs::exists(File().string() + "-journal"));
    SettingValue value;
    ASSERT_EQ(Get(*tree, "K", value), S_OK);
    EXPECT_EQ(value.bytes, "old");
    KeyId bulk = 0;
    EXPECT_EQ(tree->OpenKey(kRoot, "Bulk", bulk), E_FAIL);
    platform::SqliteStatement check(tree->File().Connection(), "PRAGMA integrity_check");
    ASSERT_EQ(check.Step(), SQLITE_ROW);
    EXPECT_EQ(check.ColumnBytes(0), "ok");
    // The repaired file also takes new writes.
    Put(*tree, "K", SettingValue::Text("after"));
}

// Two clients write the same values and their own values many times at once, starting
// from no file at all. Nothing fails, nothing is lost, the last writer wins.
TEST_F(SettingsBackendTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kRounds = 150;
    // Each writer counts its failed calls. A tree that is not writable counts as 1000 failures, so
    // it can never pass as 0.
    auto writer = [this](const std::string& who) {
        SettingsTree tree(File(), SettingsFile::Mode::User);
        int failures = tree.IsWritable() ? 0 : 1000;
        for (int i = 0; i < kRounds; ++i) {
            std::string stamp = who + "-" + std::to_string(i);
            KeyId shared = 0;
            KeyId own = 0;
            failures += Failed(tree.CreateKey(kRoot, "Shared", shared));
            // Each round writes a shared value alone, a shared pair inside one transaction, and a
            // value under a key only this process uses, then reads the shared value back.
            failures += Failed(tree.SetValue(shared, "Last", SettingValue::Text(stamp)));
            failures += Failed(tree.Transact([&]() -> HRESULT {
                HRESULT a = tree.SetValue(shared, "PairA", SettingValue::Text(stamp));
                HRESULT b = tree.SetValue(shared, "PairB", SettingValue::Text(stamp));
                return Failed(a) || Failed(b) ? E_FAIL : S_OK;
            }));
            failures +=
                Failed(tree.CreateKey(kRoot, "Own\\" + who + "\\" + std::to_string(i), own));
            failures += Failed(tree.SetValue(own, "Stamp", SettingValue::Text(stamp)));
            SettingValue read;
            failures += Failed(tree.QueryValue(shared, "Last", read));
        }
        return failures;
    };
    ASSERT_FALSE(fs::exists(File()));
    // Forked before the parent opens any tree. The child's count is capped at 100 because an exit
    // code keeps only 8 bits: 256 failures would otherwise read as 0.
    pid_t child = StartChild([&] { return std::min(writer("child"), 100); });
    int parentFailures = writer("parent");
    EXPECT_EQ(WaitChild(child), 0);
    EXPECT_EQ(parentFailures, 0);

    auto tree = OpenUser();
    // Every per-process value from every round must be present, so no write was lost to the other
    // process.
    for (const std::string who : {"parent", "child"}) {
        for (int i = 0; i < kRounds; ++i) {
            SettingValue value;
            ASSERT_EQ(Get(*tree, "Own\\" + who + "\\" + std::to_string(i), value, "Stamp"), S_OK)
                << who << i;
            EXPECT_EQ(value.bytes, who + "-" + std::to_string(i));
        }
    }
    const std::vector<std::string> finals = {"parent-" + std::to_string(kRounds - 1),
                                             "child-" + std::to_string(kRounds - 1)};
    SettingValue last, pairA, pairB;
    ASSERT_EQ(Get(*tree, "Shared", last, "Last"), S_OK);
    ASSERT_EQ(Get(*tree, "Shared", pairA, "PairA"), S_OK);
    ASSERT_EQ(Get(*tree, "Shared", pairB, "PairB"), S_OK);
    // Whichever process committed last, its final round decides both the single value and the
    // pair.
    EXPECT_NE(std::find(finals.begin(), finals.end(), last.bytes), finals.end()) << last.bytes;
    EXPECT_NE(std::find(finals.begin(), finals.end(), pairA.bytes), finals.end()) << pairA.bytes;
    // Equal halves show the paired transaction was never interleaved with the other process's
    // pair.
    EXPECT_EQ(pairA.bytes, pairB.bytes);
}

TEST_F(SettingsBackendTest, TheLaterOfTwoWritersWins) {
    // The children run one after another; each opens the file afresh, so the second sees and
    // replaces the first's value.
    for (const char* who : {"first", "second"}) {
        pid_t child = StartChild([&] {
            SettingsTree tree(File(), SettingsFile::Mode::User);
            KeyId key = 0;
            return Succeeded(tree.CreateKey(kRoot, "K", key)) &&
                           Succeeded(tree.SetValue(key, "Value", SettingValue::Text(who)))
                       ? 0
                       : 1;
        });
        ASSERT_EQ(WaitChild(child), 0) << who;
    }
    auto tree = OpenUser();
    SettingValue value;
    ASSERT_EQ(Get(*tree, "K", value), S_OK);
    EXPECT_EQ(value.bytes, "second");
}

// ---- the machine branch and the locations ----

TEST_F(SettingsBackendTest, AMissingMachineFileReadsNothingAndIsNotCreated) {
    fs::path machine = dir_ / "machine.db";
    // Machine mode does not create a missing file; the tree stays closed, and every call fails.
    SettingsTree tree(machine, SettingsFile::Mode::Machine);
    EXPECT_FALSE(tree.IsOpen());
    KeyId key = 0;
    EXPECT_EQ(tree.OpenKey(kRoot, "", key), E_FAIL);
    EXPECT_EQ(tree.CreateKey(kRoot, "K", key), E_FAIL);
    EXPECT_FALSE(fs::exists(machine));
}

TEST_F(SettingsBackendTest, TheMachineFileIsOnlyRead) {
    fs::path machine = dir_ / "machine.db";
    {
        // Machine mode never writes, so the file is prepared in User mode first.
        SettingsTree writer(machine, SettingsFile::Mode::User);
        Put(writer, "Software\\K", SettingValue::Text("site"));
    }
    std::string bytes = ReadBytes(machine);
    SettingsTree tree(machine, SettingsFile::Mode::Machine);
    EXPECT_TRUE(tree.IsOpen());
    EXPECT_FALSE(tree.IsWritable());
    SettingValue value;
    // Lookup in a Machine tree also ignores case.
    ASSERT_EQ(Get(tree, "software\\k", value), S_OK);
    EXPECT_EQ(value.bytes, "site");
    KeyId key = 0;
    EXPECT_EQ(tree.CreateKey(kRoot, "Other", key), E_FAIL);
    EXPECT_EQ(ReadBytes(machine), bytes);
}

TEST_F(SettingsBackendTest, ADamagedMachineFileIsIgnoredNotMoved) {
    fs::path machine = dir_ / "machine.db";
    // In Machine mode a damaged file is reported on stderr but left in place, unlike User mode,
    // where it is moved aside.
    WriteBytes(machine, "garbage");
    testing::internal::CaptureStderr();
    SettingsTree tree(machine, SettingsFile::Mode::Machine);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(tree.IsOpen());
    EXPECT_EQ(ReadBytes(machine), "garbage");
    EXPECT_TRUE(AsideFiles(machine).empty());
}

TEST(SettingsLocationTest, FilesComeFromTheEnvironment) {
    struct Case {
        std::optional<std::string> explicitFile, configHome, home;
        std::string expected;
    };
    // The cases show the lookup order: a nonempty explicit file wins. Next comes XDG_CONFIG_HOME,
    // but only when it is set, nonempty and absolute. Otherwise the path is built under HOME's
    // .config folder. An empty explicit variable counts as unset.
    const std::vector<Case> cases = {
        {"/tmp/a/settings.db", "/cfg", "/home/u", "/tmp/a/settings.db"},
        {std::nullopt, "/cfg", "/home/u", "/cfg/explorer/settings.db"},
        {"", "/cfg", "/home/u", "/cfg/explorer/settings.db"},
        {std::nullopt, std::nullopt, "/home/u", "/home/u/.config/explorer/settings.db"},
        {std::nullopt, "", "/home/u", "/home/u/.config/explorer/settings.db"},
        {std::nullopt, "relative/cfg", "/home/u", "/home/u/.config/explorer/settings.db"},
    };
    for (const Case& c : cases) {
        test_support::ScopedEnv file(SettingsBackend::kUserFileVariable, c.explicitFile);
        test_support::ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        test_support::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SettingsBackend::UserFileLocation(), fs::path(c.expected)) << c.expected;
    }
    {
        // With the variable unset, the machine file falls back to the fixed system path.
        test_support::ScopedEnv machine(SettingsBackend::kMachineFileVariable, std::nullopt);
        EXPECT_EQ(SettingsBackend::MachineFileLocation(),
                  fs::path("/etc/xdg/explorer/settings.db"));
    }
    test_support::ScopedEnv machine(SettingsBackend::kMachineFileVariable, "/srv/site.db");
    EXPECT_EQ(SettingsBackend::MachineFileLocation(), fs::path("/srv/site.db"));
}

TEST_F(SettingsBackendTest, TheDefaultStoreRereadsTheEnvironmentWhenReset) {
    // Default caches its trees, so the reset here makes it read the paths this fixture set up.
    SettingsBackend::ResetDefault();
    EXPECT_EQ(SettingsBackend::Default().User().File().Path(), File());
    EXPECT_EQ(SettingsBackend::Default().Machine().File().Path(), dir_ / "machine.db");
    EXPECT_TRUE(SettingsBackend::Default().User().IsWritable());
    // The fixture's machine file does not exist, so the default Machine tree stays closed.
    EXPECT_FALSE(SettingsBackend::Default().Machine().IsOpen());

    test_support::ScopedEnv other(SettingsBackend::kUserFileVariable, (dir_ / "other.db").string());
    // Changing the variable alone does not move the cached store; only ResetDefault rereads it.
    EXPECT_EQ(SettingsBackend::Default().User().File().Path(), File());
    SettingsBackend::ResetDefault();
    EXPECT_EQ(SettingsBackend::Default().User().File().Path(), dir_ / "other.db");
    // Resetting once more leaves no cached store built from this test's folder.
    SettingsBackend::ResetDefault();
}

} // namespace
