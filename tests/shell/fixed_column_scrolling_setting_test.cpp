/*
 * Checks how the fixed column scrolling flag is kept as text in the user settings file. Read gives
 * 1 when nothing, empty text, or a numeric value is stored; Save writes "1" or "0"; and a saved
 * value survives reopening the backend. Each test points the backend's user file at a fresh
 * temporary file through an environment variable, and resets the default backend before and after
 * so that no test sees another's writes.
 */
#include "foundation/settings_store.h"
#include "platform/settings_backend.h"
#include "shell/fixed_column_scrolling_setting.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// The key and value name the setting is kept under, used to inspect the raw stored text.
constexpr const char* kKey = "ZOVezazuze\\Settings\\";
constexpr const char* kValue = "FixedColumnScrolling";

class FixedColumnScrollingSettingTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SettingsBackend::ResetDefault(); }
    void TearDown() override { platform::SettingsBackend::ResetDefault(); }

    test_support::TempDir folder;
    // Declared after folder, so the directory exists before the variable names a file in it.
    // Members are built before SetUp runs, so the reset there already opens this file.
    test_support::ScopedEnv settingsFile{platform::SettingsBackend::kUserFileVariable,
                                         (folder / "settings.db").string()};
};

TEST_F(FixedColumnScrollingSettingTest, IsOnWhenNothingIsStored) {
    EXPECT_EQ(FixedColumnScrollingSetting::Read(), 1);
}

TEST_F(FixedColumnScrollingSettingTest, SavesTextThatReadsBack) {
    for (int value : {0, 1}) {
        ASSERT_EQ(FixedColumnScrollingSetting::Save(value), S_OK);
        std::string stored;
        ASSERT_EQ(ReadSetting(kKey, kValue, SettingsScope::User, stored), S_OK);
        EXPECT_EQ(stored, value == 1 ? "1" : "0");
        EXPECT_EQ(FixedColumnScrollingSetting::Read(), value);
    }
}

TEST_F(FixedColumnScrollingSettingTest, SurvivesReopeningTheSettingsFile) {
    ASSERT_EQ(FixedColumnScrollingSetting::Save(0), S_OK);
    // Resetting drops the open backend, so Read must find the value in the file again.
    platform::SettingsBackend::ResetDefault();
    EXPECT_EQ(FixedColumnScrollingSetting::Read(), 0);
}

// 7 is stored as "1": any value other than 0 becomes "1".
TEST_F(FixedColumnScrollingSettingTest, AnyNonZeroValueIsSavedAsOne) {
    ASSERT_EQ(FixedColumnScrollingSetting::Save(7), S_OK);
    std::string stored;
    ASSERT_EQ(ReadSetting(kKey, kValue, SettingsScope::User, stored), S_OK);
    EXPECT_EQ(stored, "1");
}

struct StoredCase {
    const char* text;
    int expected;
};

class StoredTextTest : public FixedColumnScrollingSettingTest,
                       public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredTextTest, ReadsAsANumberInText) {
    ASSERT_EQ(WriteSetting(kKey, kValue, GetParam().text), S_OK);
    EXPECT_EQ(FixedColumnScrollingSetting::Read(), GetParam().expected) << GetParam().text;
}

// Leading spaces and extra zeros still read as 0, while "-1" and "1x" read as 1.
INSTANTIATE_TEST_SUITE_P(Texts, StoredTextTest,
                         ::testing::Values(StoredCase{"0", 0}, StoredCase{"1", 1},
                                           StoredCase{"", 1}, // empty keeps the default
                                           StoredCase{"  0", 0}, StoredCase{"00", 0},
                                           StoredCase{"-1", 1}, StoredCase{"1x", 1},
                                           StoredCase{"off", 0})); // no digits are 0

// WriteSettingNumber stores a number rather than text; Read treats it as absent and falls back to
// 1.
TEST_F(FixedColumnScrollingSettingTest, AValueStoredAsANumberReadsAsMissing) {
    ASSERT_EQ(WriteSettingNumber(kKey, kValue, 0), S_OK);
    EXPECT_EQ(FixedColumnScrollingSetting::Read(), 1);
}

} // namespace
