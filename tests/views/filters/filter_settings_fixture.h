#pragma once

#include "foundation/settings_store.h"
#include "tests/document/session_fixture.h"
#include "views/folder/row_filters/filter_store.h"

#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace test_support {

// A stored rule written value by value; a missing text is not written at all.
struct StoredRule {
    std::optional<std::string> columnName;
    std::optional<std::string> ruleType;
    std::optional<std::string> ruleValue;
};

struct StoredFilter {
    std::optional<std::string> displayName;
    std::optional<std::string> description;
    std::vector<StoredRule> rules;
};

// A session with temporary settings, in which filters are written the way the settings
// tree holds them, independently of the code under test.
class FilterSettingsFixture : public SessionFixture {
protected:
    static std::string ListKey(bool pipe) {
        return pipe ? "ZOVezazuze\\Settings\\PipeViewFilters"
                    : "ZOVezazuze\\Settings\\FolderFilters";
    }

    static void Put(const std::string& subkey, const char* name,
                    const std::optional<std::string>& text) {
        if (text) {
            ASSERT_EQ(WriteSetting(subkey, name, *text), S_OK) << subkey << " " << name;
        }
    }

    static void StoreFilter(bool pipe, int index, const StoredFilter& filter) {
        const std::string entry = ListKey(pipe) + "\\" + std::to_string(index);
        ASSERT_EQ(RunSettingsTransaction([&] {
                      SettingsKey created;
                      return created.Create(SettingsKeyPath(entry));
                  }),
                  S_OK);
        Put(entry, "DisplayName", filter.displayName);
        Put(entry, "Description", filter.description);
        for (std::size_t j = 0; j < filter.rules.size(); ++j) {
            const std::string rule = entry + "\\Rules\\" + std::to_string(j);
            Put(rule, "ColumnName", filter.rules[j].columnName);
            Put(rule, "RuleType", filter.rules[j].ruleType);
            Put(rule, "RuleValue", filter.rules[j].ruleValue);
        }
    }

    // Stores the filters as 0, 1, ... in order.
    static void StoreFilters(bool pipe, const std::vector<StoredFilter>& filters) {
        for (std::size_t i = 0; i < filters.size(); ++i) {
            StoreFilter(pipe, static_cast<int>(i), filters[i]);
        }
    }

    static std::optional<std::string> Read(const std::string& subkey, const char* name) {
        std::string out;
        if (Failed(ReadSetting(subkey, name, SettingsScope::User, out))) {
            return std::nullopt;
        }
        return out;
    }

    static bool KeyExists(const std::string& subkey) {
        SettingsKey key;
        return Succeeded(key.Open(SettingsKeyPath(subkey), KeyAccess::Read));
    }

    // Runs SQL on the settings file beside the store's own connection: a trigger that
    // raises makes the matching writes fail, as a full disk would.
    void RunSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    void FailWritesOfValue(const std::string& data) {
        // The store must exist before the trigger goes in beside it.
        ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings", "Touched", "1"), S_OK);
        for (const char* event : {"INSERT", "UPDATE"}) {
            RunSql(std::string("CREATE TRIGGER fail_") + event + " BEFORE " + event +
                   " ON settings_values WHEN NEW.data = '" + data +
                   "' BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
        }
    }

    static std::vector<std::string> Names(const std::vector<FilterRecord>& filters) {
        std::vector<std::string> names;
        for (const FilterRecord& filter : filters) {
            names.push_back(filter.displayName);
        }
        return names;
    }
};

// A filter with one contains rule on Name and a description made from its name.
inline StoredFilter NamedFilter(const std::string& name, const std::string& value) {
    return StoredFilter{name, name + " description", {StoredRule{"Name", "1", value}}};
}

} // namespace test_support
