#pragma once

#include "foundation/settings_store.h"
#include "tests/document/session_fixture.h"
#include "views/folder/columns/column_definition.h"

#include <QLocale>
#include <optional>
#include <sqlite3.h>
#include <string>

namespace list_tests {

// Makes QLocale() answer `name` for the lifetime of the object.
class ScopedQLocale {
public:
    explicit ScopedQLocale(const char* name) { QLocale::setDefault(QLocale(name)); }
    ~ScopedQLocale() { QLocale::setDefault(previous_); }
    ScopedQLocale(const ScopedQLocale&) = delete;
    ScopedQLocale& operator=(const ScopedQLocale&) = delete;

private:
    QLocale previous_;
};

// The demo workspace with temporary settings, and the helpers to look at and damage the
// stored column lists.
class FolderListFixture : public test_support::SessionFixture {
protected:
    static std::string EntryKey(ColumnList list, int index) {
        return std::string(ColumnListKey(list)) + "\\" + std::to_string(index);
    }

    static std::optional<std::string> Stored(ColumnList list, int index, const char* value) {
        std::string text;
        if (Failed(ReadSetting(EntryKey(list, index), value, SettingsScope::User, text))) {
            return std::nullopt;
        }
        return text;
    }

    static bool EntryExists(ColumnList list, int index) {
        SettingsKey key;
        return Succeeded(key.Open(SettingsKeyPath(EntryKey(list, index)), KeyAccess::Read));
    }

    static void StoreColumn(ColumnList list, int index, const ColumnDefinition& column) {
        const std::string key = EntryKey(list, index);
        ASSERT_EQ(WriteSetting(key, "DisplayName", column.displayName), S_OK);
        ASSERT_EQ(WriteSetting(key, "Type", column.type), S_OK);
        ASSERT_EQ(WriteSetting(key, "Width", column.width), S_OK);
        ASSERT_EQ(WriteSetting(key, "AttribData", column.attribData), S_OK);
    }

    // Runs SQL on the settings file behind the store's back, as another program would.
    void RunSettingsSql(const std::string& sql) {
        platform::SettingsBackend::ResetDefault();
        const std::string file = (dir / "settings.db").string();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
        platform::SettingsBackend::ResetDefault();
    }

    // Every new key fails from now on, as on a full disk.
    void RefuseNewSettingsKeys() {
        // The store creates its tables on first use.
        ASSERT_EQ(WriteSetting("Touch", "Value", "1"), S_OK);
        RunSettingsSql("CREATE TRIGGER no_new_keys BEFORE INSERT ON settings_keys "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    }
};

} // namespace list_tests
