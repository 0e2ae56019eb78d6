/*
 * Checks how a settings tree behaves when it opens a damaged settings file. Before each test, a
 * good multi-page file is built, broken by one recipe and written as settings.db in a temporary
 * folder. Opened for the user, the damaged file must be moved aside byte for byte under a name
 * reported on stderr, and a sound fresh file must take its place. Opened for the machine, it must
 * be reported and left untouched, with nothing new beside it. An empty file is a separate case
 * that must simply become the settings file.
 */
#include "platform/settings_file.h"
#include "platform/settings_tree.h"
#include "tests/robustness/database_snapshot.h"
#include "tests/support/temp_dir.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::SettingsFile;
using platform::SettingsTree;
using platform::SettingValue;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// A settings file of several pages: a key per tool with a long command line.
std::string GoodSettingsBytes(const fs::path& scratch) {
    // The file is built, read back and removed, so only its bytes leave this function.
    fs::path file = scratch / "good.db";
    {
        // The tree is scoped so that it closes, and the file is complete, before its bytes are
        // read below.
        SettingsTree tree(file, SettingsFile::Mode::User);
        // One transaction: one sync to the disk instead of one per key.
        tree.Transact([&tree] {
            // Sixty keys with a 900-character value each give 54000 bytes of text, enough to span
            // several pages, so the page-based cuts below fall inside the data.
            for (int tool = 0; tool < 60; ++tool) {
                SettingsTree::KeyId key = 0;
                tree.CreateKey(SettingsTree::kRootKey, "Software\\Tools\\" + std::to_string(tool),
                               key);
                tree.SetValue(key, "Command", SettingValue::Text(std::string(900, 'x')));
            }
            return S_OK;
        });
    }
    std::string bytes = robustness::FileBytes(file);
    fs::remove(file);
    return bytes;
}

// Reads the page size stored big-endian at offset 16 of the SQLite header: bytes 16 and 0 give 16
// * 256 + 0 = 4096.
std::size_t PageSize(const std::string& database) {
    return static_cast<unsigned char>(database[16]) * 256u +
           static_cast<unsigned char>(database[17]);
}

struct BrokenSettings {
    const char* name;
    std::function<std::string(const std::string& good)> make;
};

const std::vector<BrokenSettings>& BrokenSettingsFiles() {
    static const std::vector<BrokenSettings> files = {
        {"TextFile", [](const std::string&) { return std::string("[Window]\nLeft=10\n"); }},
        {"CutInsideTheHeader", [](const std::string& good) { return good.substr(0, 60); }},
        {"CutToHalf",
         [](const std::string& good) {
             // Rounds half the size down to whole pages: ten pages of 4096 bytes give 40960 / 2 /
             // 4096 * 4096 = 20480, five whole pages.
             return good.substr(0, good.size() / 2 / PageSize(good) * PageSize(good));
         }},
        {"LastPageMissing",
         [](const std::string& good) { return good.substr(0, good.size() - PageSize(good)); }},
        {"ZeroFilledInTheMiddle",
         [](std::string good) {
             std::size_t page = PageSize(good);
             // Zeroes three pages from the page boundary at or below the middle, keeping the
             // file's length.
             good.replace(good.size() / 2 / page * page, 3 * page, 3 * page, '\0');
             return good;
         }},
        {"SecondPageZeroFilled",
         [](std::string good) {
             // Zeroes exactly the second page, the one right after the header page.
             good.replace(PageSize(good), PageSize(good), PageSize(good), '\0');
             return good;
         }},
    };
    return files;
}

class BrokenSettingsFile : public ::testing::TestWithParam<BrokenSettings> {
protected:
    void SetUp() override {
        // Each case rebuilds the good file and damages it, so `bytes` holds exactly what the tree
        // will find on disk.
        bytes = GetParam().make(GoodSettingsBytes(dir.Path()));
        robustness::WriteFileBytes(file, bytes);
    }

    // The names in the folder that are not the settings file itself.
    std::vector<std::string> OthersBeside() {
        std::vector<std::string> names = robustness::FilesBeside(file);
        // FilesBeside lists the file itself too, so removing its name leaves only what the
        // settings code created next to it.
        std::erase(names, file.filename().string());
        return names;
    }

    test_support::TempDir dir;
    fs::path file = dir / "settings.db";
    std::string bytes;
};

// The user's file is moved aside whole under a name the message gives, and a fresh file
// takes its place: the user loses no bytes and the program keeps settings again.
TEST_P(BrokenSettingsFile, TheUsersFileIsKeptAsideWholeAndAFreshOneIsUsed) {
    ::testing::internal::CaptureStderr();
    {
        // A user tree on a broken file must still come up writable, and the checks below depend on
        // it.
        SettingsTree tree(file, SettingsFile::Mode::User);
        ASSERT_TRUE(tree.IsWritable());
        SettingsTree::KeyId key = 0;
        ASSERT_EQ(tree.CreateKey(SettingsTree::kRootKey, "Software\\Window", key), S_OK);
        EXPECT_EQ(tree.SetValue(key, "Left", SettingValue::Number(10)), S_OK);
    }
    // Taken only after the tree is closed, so every report it wrote is in the text.
    std::string report = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> aside = OthersBeside();
    ASSERT_EQ(aside.size(), 1u) << ::testing::PrintToString(aside);
    EXPECT_THAT(report, HasSubstr(file.string()));
    EXPECT_THAT(report, HasSubstr(aside.front()));
    // Equal bytes show the file set aside is the user's damaged file unchanged, not a repaired
    // copy.
    EXPECT_TRUE(robustness::FileBytes(dir / aside.front()) == bytes) << "the bytes changed";
    // The fresh file in the original place must pass SQLite's integrity check.
    EXPECT_EQ(robustness::IntegrityOf(file), "ok");
}

// The machine-wide file is only read: a broken one is named, ignored and left alone.
TEST_P(BrokenSettingsFile, TheMachineFileIsNamedAndLeftUntouched) {
    ::testing::internal::CaptureStderr();
    {
        // Machine mode only reads, so a damaged file leaves the tree unopened and every key lookup
        // fails.
        SettingsTree tree(file, SettingsFile::Mode::Machine);
        EXPECT_FALSE(tree.IsOpen());
        SettingsTree::KeyId key = 0;
        EXPECT_TRUE(Failed(tree.OpenKey(SettingsTree::kRootKey, "Software", key)));
    }
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr(file.string()));
    EXPECT_TRUE(robustness::FileBytes(file) == bytes) << "the bytes changed";
    EXPECT_TRUE(OthersBeside().empty()) << ::testing::PrintToString(OthersBeside());
}

// Each recipe runs as its own case, named after the recipe.
INSTANTIATE_TEST_SUITE_P(Files, BrokenSettingsFile, ::testing::ValuesIn(BrokenSettingsFiles()),
                         [](const auto& tested) { return std::string(tested.param.name); });

// An empty file holds no settings to lose: it becomes the settings file.
TEST(EmptySettingsFile, BecomesTheSettingsFile) {
    test_support::TempDir dir;
    // Zero bytes leave no header to judge, and the tree is expected to treat the file as a new
    // database.
    robustness::WriteFileBytes(dir / "settings.db", "");
    SettingsTree tree(dir / "settings.db", SettingsFile::Mode::User);
    SettingsTree::KeyId key = 0;
    ASSERT_EQ(tree.CreateKey(SettingsTree::kRootKey, "Software\\Window", key), S_OK);
    EXPECT_EQ(tree.SetValue(key, "Left", SettingValue::Number(10)), S_OK);
    // Only settings.db may remain: nothing is set aside for an empty file.
    EXPECT_EQ(robustness::FilesBeside(dir / "settings.db"),
              std::vector<std::string>{"settings.db"});
}

} // namespace
