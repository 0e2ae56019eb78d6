/*
 * Tests the Preferences dialog that picks Excel or the legacy workbench as datasheet editor and
 * keeps the choice as a number under the Type value of its settings key, 1 for Excel and 0 for
 * legacy. The fixture points the user and machine settings files at a temporary folder through
 * environment variables and resets the default settings backend around each test. Cases cover a
 * first opening with nothing stored, a key without a number, each stored choice, writing a new
 * choice and Cancel. For Ok without a change, SQLite triggers on the settings file show that not a
 * single value is written.
 */
#include "foundation/settings_store.h"
#include "platform/error_info.h"
#include "platform/settings_backend.h"
#include "shell/preferences_dlg.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

namespace {

constexpr const char* kKey = PreferencesDlg::kDatasheetEditorKey;

class PreferencesDlgTest : public ::testing::Test {
protected:
    // Reset on both sides, so no backend from another test is used here and none made on this
    // test's temporary files is kept after them.
    void SetUp() override { platform::SettingsBackend::ResetDefault(); }
    void TearDown() override {
        platform::SettingsBackend::ResetDefault();
        // Collects any error info a failed settings call left, so it does not carry over into the
        // next test.
        platform::GetErrorInfo();
    }

    // nullopt when the read fails, as when no numeric Type is stored yet; otherwise the stored
    // number.
    std::optional<std::uint32_t> StoredType() {
        std::uint32_t type = 0;
        if (Failed(ReadSettingNumber(kKey, "Type", SettingsScope::User, type))) {
            platform::GetErrorInfo();
            return std::nullopt;
        }
        return type;
    }

    // Counts every value written to the settings file from now on, even one written with
    // the value it already had (which leaves the file's bytes as they were).
    void CountValueWrites() {
        // The backend is reset before the file is opened directly below.
        platform::SettingsBackend::ResetDefault();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(settingsFile.c_str(), &db), SQLITE_OK);
        // An AFTER UPDATE trigger fires even when the new value equals the old one, which is how a
        // write that leaves the bytes unchanged still adds a row.
        const char* sql = "CREATE TABLE test_value_writes (n);"
                          "CREATE TRIGGER test_count_inserts AFTER INSERT ON settings_values "
                          "BEGIN INSERT INTO test_value_writes VALUES (1); END;"
                          "CREATE TRIGGER test_count_updates AFTER UPDATE ON settings_values "
                          "BEGIN INSERT INTO test_value_writes VALUES (1); END;";
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Returns -1 when the file cannot be opened or the query gives no row, and otherwise the
    // number of writes since CountValueWrites.
    int ValueWrites() {
        platform::SettingsBackend::ResetDefault();
        sqlite3* db = nullptr;
        int count = -1;
        if (sqlite3_open(settingsFile.c_str(), &db) == SQLITE_OK) {
            sqlite3_exec(
                db, "SELECT count(*) FROM test_value_writes",
                [](void* out, int, char** values, char**) {
                    *static_cast<int*>(out) = std::atoi(values[0]);
                    return 0;
                },
                &count, nullptr);
        }
        sqlite3_close(db);
        return count;
    }

    test_support::TempDir dir;
    // Members are initialized in declaration order, so dir exists before this path is built and
    // both come before the environment variables that use them.
    std::string settingsFile = (dir / "settings.db").string();
    test_support::ScopedEnv userFile{platform::SettingsBackend::kUserFileVariable, settingsFile};
    test_support::ScopedEnv machineFile{platform::SettingsBackend::kMachineFileVariable,
                                        (dir / "machine.db").string()};
};

TEST_F(PreferencesDlgTest, FirstOpeningPreselectsExcelAndCannotBeCancelled) {
    PreferencesDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    EXPECT_EQ(dialog.ExcelButton()->text(), "Excel");
    EXPECT_EQ(dialog.LegacyButton()->text(), "Legacy (workbench)");
    EXPECT_TRUE(dialog.ExcelButton()->isChecked());
    // With nothing stored Cancel is off, so the first choice has to be confirmed.
    EXPECT_FALSE(dialog.CancelButton()->isEnabled());

    dialog.show();
    dialog.reject(); // Escape or closing the window
    // Rejecting leaves the dialog open and stores nothing.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(StoredType(), std::nullopt);

    dialog.OkButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    // Ok stores the preselected Excel as 1.
    EXPECT_EQ(StoredType(), 1u);
}

TEST_F(PreferencesDlgTest, AKeyWithoutANumberPreselectsLegacy) {
    for (bool typeAsText : {false, true}) {
        // With false the key gets only an unrelated value; with true Type is stored as text.
        // Neither is a number, yet the dialog preselects Legacy and, unlike the first opening,
        // allows Cancel.
        ASSERT_EQ(WriteSetting(kKey, typeAsText ? "Type" : "Other", "1"), S_OK);
        PreferencesDlg dialog;
        EXPECT_TRUE(dialog.LegacyButton()->isChecked()) << typeAsText;
        EXPECT_TRUE(dialog.CancelButton()->isEnabled()) << typeAsText;
    }
}

struct StoredChoice {
    std::uint32_t stored;
    bool excelShown;
};

// Names the parameter in gtest failure messages by its stored number.
void PrintTo(const StoredChoice& c, std::ostream* out) {
    *out << "Type " << c.stored;
}

class PreferencesStoredTest : public PreferencesDlgTest,
                              public ::testing::WithParamInterface<StoredChoice> {};

TEST_P(PreferencesStoredTest, ShowsTheStoredChoiceAndOkWithoutChangeWritesNothing) {
    ASSERT_EQ(WriteSettingNumber(kKey, "Type", GetParam().stored), S_OK);
    // Installed after the write above, so only writes made by the dialog are counted.
    CountValueWrites();
    PreferencesDlg dialog;
    EXPECT_EQ(dialog.ExcelButton()->isChecked(), GetParam().excelShown);
    EXPECT_EQ(dialog.LegacyButton()->isChecked(), !GetParam().excelShown);
    dialog.OkButton()->click();
    // Zero means Ok did not even write the same value again.
    EXPECT_EQ(ValueWrites(), 0);
    EXPECT_EQ(StoredType(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Choices, PreferencesStoredTest,
                         ::testing::Values(StoredChoice{1, true}, StoredChoice{0, false}),
                         [](const ::testing::TestParamInfo<StoredChoice>& test) {
                             // The generated test names end in Excel or Legacy.
                             return test.param.excelShown ? "Excel" : "Legacy";
                         });

TEST_F(PreferencesDlgTest, OkWritesTheNewChoiceAsANumber) {
    struct Case {
        std::uint32_t stored;
        bool chooseExcel;
        std::uint32_t written;
    };
    // 7 shows as "Legacy (workbench)", which is stored as 0.
    for (const Case& c : {Case{1, false, 0}, Case{0, true, 1}, Case{7, false, 0}}) {
        ASSERT_EQ(WriteSettingNumber(kKey, "Type", c.stored), S_OK);
        PreferencesDlg dialog;
        (c.chooseExcel ? dialog.ExcelButton() : dialog.LegacyButton())->setChecked(true);
        dialog.OkButton()->click();
        EXPECT_EQ(StoredType(), c.written) << c.stored;
    }
}

TEST_F(PreferencesDlgTest, CancelWritesNothing) {
    ASSERT_EQ(WriteSettingNumber(kKey, "Type", 1), S_OK);
    PreferencesDlg dialog;
    dialog.LegacyButton()->setChecked(true);
    dialog.CancelButton()->click();
    // Cancel rejects the dialog and leaves the stored 1 in place although Legacy was checked.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(StoredType(), 1u);
}

} // namespace
