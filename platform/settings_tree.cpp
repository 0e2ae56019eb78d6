/*
 * Maps a registry-style tree onto two tables of the settings file: settings_keys rows point to a
 * parent id, and settings_values rows hang off a key id. Both are looked up by a case-folded name
 * column, while the name column keeps the original spelling. Reads walk a path one component at a
 * time through FindSubkey. Every write runs inside Transact, so a nested call joins the caller's
 * transaction and a failure anywhere rolls the whole one back.
 */
#include "platform/settings_tree.h"

#include "platform/sqlite_statement.h"
#include "platform/text.h"

#include <sqlite3.h>

namespace platform {

// Only A to Z are folded; bytes at or above 0x80 pass through, so two names that differ only in
// the case of a non-ASCII letter stay distinct.
std::string SettingsTree::FoldName(std::string_view name) {
    return ToLowerAscii(name);
}

// The views point into the caller's `path`, which must outlive the result; for example `\A\\b\`
// yields {"A", "b"}, and "" or a lone "\" yields nothing.
std::vector<std::string_view> SettingsTree::SplitPath(std::string_view path) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        std::size_t end = path.find('\\');
        std::string_view name = path.substr(0, end);
        if (!name.empty()) {
            names.push_back(name);
        }
        path = end == std::string_view::npos ? std::string_view() : path.substr(end + 1);
    }
    return names;
}

HRESULT SettingsTree::FindSubkey(KeyId parent, std::string_view name, KeyId& key) {
    SqliteStatement find(file_.Connection(),
                         "SELECT id FROM settings_keys WHERE parent = ?1 AND folded = ?2");
    find.Bind(1, parent).BindText(2, FoldName(name));
    // `key` is written only when a row is found, so a caller that passes its own cursor as `key`
    // keeps it unchanged on a miss; a statement or step error reads the same as a missing name.
    if (find.Step() != SQLITE_ROW) {
        return E_FAIL;
    }
    key = find.ColumnInt(0);
    return S_OK;
}

bool SettingsTree::KeyExists(KeyId key) {
    SqliteStatement find(file_.Connection(), "SELECT 1 FROM settings_keys WHERE id = ?1");
    find.Bind(1, key);
    return find.Step() == SQLITE_ROW;
}

HRESULT SettingsTree::OpenKey(KeyId parent, std::string_view path, KeyId& key) {
    // The parent is checked first so that an empty path on a deleted key fails instead of handing
    // the dead id back.
    if (!IsOpen() || !KeyExists(parent)) {
        return E_FAIL;
    }
    KeyId current = parent;
    for (std::string_view name : SplitPath(path)) {
        if (Failed(FindSubkey(current, name, current))) {
            return E_FAIL;
        }
    }
    key = current;
    return S_OK;
}

HRESULT SettingsTree::CreateKey(KeyId parent, std::string_view path, KeyId& key) {
    return Transact([&]() -> HRESULT {
        if (!KeyExists(parent)) {
            return E_FAIL;
        }
        KeyId current = parent;
        for (std::string_view name : SplitPath(path)) {
            if (Succeeded(FindSubkey(current, name, current))) {
                continue;
            }
            SqliteStatement insert(file_.Connection(),
                                   "INSERT INTO settings_keys (parent, name, folded) "
                                   "VALUES (?1, ?2, ?3)");
            insert.Bind(1, current).BindText(2, name).BindText(3, FoldName(name));
            if (insert.Run() != SQLITE_DONE) {
                return E_FAIL;
            }
            // The new row's id becomes the parent for the next component; a failure later in the
            // chain rolls back the keys inserted before it.
            current = sqlite3_last_insert_rowid(file_.Connection());
        }
        key = current;
        return S_OK;
    });
}

HRESULT SettingsTree::EnumSubkeys(KeyId key, std::vector<std::string>& names) {
    names.clear();
    if (!IsOpen() || !KeyExists(key)) {
        return E_FAIL;
    }
    SqliteStatement list(file_.Connection(),
                         "SELECT name FROM settings_keys WHERE parent = ?1 ORDER BY folded, name");
    list.Bind(1, key);
    int rc;
    while ((rc = list.Step()) == SQLITE_ROW) {
        names.push_back(list.ColumnBytes(0));
    }
    return rc == SQLITE_DONE ? S_OK : E_FAIL;
}

HRESULT SettingsTree::QueryValue(KeyId key, std::string_view name, SettingValue& value) {
    if (!IsOpen()) {
        return E_FAIL;
    }
    SqliteStatement query(file_.Connection(),
                          "SELECT type, data FROM settings_values WHERE key = ?1 AND folded = ?2");
    query.Bind(1, key).BindText(2, FoldName(name));
    // A key that does not exist has no values, so it fails here without a separate KeyExists
    // check.
    if (query.Step() != SQLITE_ROW) {
        return E_FAIL;
    }
    std::int64_t type = query.ColumnInt(0);
    if (!IsKnownSettingType(type)) {
        return E_FAIL;
    }
    SettingValue result;
    result.type = static_cast<SettingType>(type);
    if (result.type == SettingType::Number) {
        std::int64_t number = query.ColumnInt(1);
        // A number must be stored as an INTEGER within 0..UINT32_MAX; a text cell or an
        // out-of-range value fails instead of being truncated.
        if (query.ColumnType(1) != SQLITE_INTEGER || number < 0 || number > UINT32_MAX) {
            return E_FAIL;
        }
        result.number = static_cast<std::uint32_t>(number);
    } else {
        result.bytes = query.ColumnBytes(1);
    }
    // `value` is assigned only at the end, so any failure leaves the caller's value as it was.
    value = std::move(result);
    return S_OK;
}

HRESULT SettingsTree::SetValue(KeyId key, std::string_view name, const SettingValue& value) {
    return Transact([&]() -> HRESULT {
        // An existing value keeps the spelling of its name; a deleted key fails the
        // foreign key, so nothing is written below it.
        SqliteStatement upsert(file_.Connection(),
                               "INSERT INTO settings_values (key, name, folded, type, data) "
                               "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (key, folded) "
                               "DO UPDATE SET type = excluded.type, data = excluded.data");
        upsert.Bind(1, key).BindText(2, name).BindText(3, FoldName(name));
        upsert.Bind(4, static_cast<std::int64_t>(value.type));
        // Numbers are bound as integers, which matches the INTEGER check in QueryValue; Binary and
        // any other type go in as blobs.
        switch (value.type) {
        case SettingType::Number:
            upsert.Bind(5, static_cast<std::int64_t>(value.number));
            break;
        case SettingType::Text:
        case SettingType::ExpandText:
            upsert.BindText(5, value.bytes);
            break;
        default:
            upsert.BindBlob(5, value.bytes);
            break;
        }
        return upsert.Run() == SQLITE_DONE ? S_OK : E_FAIL;
    });
}

HRESULT SettingsTree::DeleteValue(KeyId key, std::string_view name) {
    return Transact([&]() -> HRESULT {
        SqliteStatement remove(file_.Connection(),
                               "DELETE FROM settings_values WHERE key = ?1 AND folded = ?2");
        remove.Bind(1, key).BindText(2, FoldName(name));
        if (remove.Run() != SQLITE_DONE) {
            return E_FAIL;
        }
        // Removing a value that is not there counts as a failure.
        return sqlite3_changes(file_.Connection()) > 0 ? S_OK : E_FAIL;
    });
}

HRESULT SettingsTree::DeleteKey(KeyId parent, std::string_view path) {
    return DeleteSubkey(parent, path, false);
}

HRESULT SettingsTree::DeleteTree(KeyId parent, std::string_view path) {
    return DeleteSubkey(parent, path, true);
}

// The foreign keys cascade the delete to every key and value below.
HRESULT SettingsTree::DeleteSubkey(KeyId parent, std::string_view path, bool wholeTree) {
    if (SplitPath(path).empty()) {
        return E_FAIL; // a key is deleted through its parent, never by an empty name
    }
    return Transact([&]() -> HRESULT {
        KeyId key = 0;
        if (Failed(OpenKey(parent, path, key))) {
            return E_FAIL;
        }
        if (!wholeTree) {
            SqliteStatement child(file_.Connection(),
                                  "SELECT 1 FROM settings_keys WHERE parent = ?1 LIMIT 1");
            child.Bind(1, key);
            // Any row means a subkey exists; a step error fails the same way, so only SQLITE_DONE
            // lets the delete go on.
            if (child.Step() != SQLITE_DONE) {
                return E_FAIL;
            }
        }
        SqliteStatement remove(file_.Connection(), "DELETE FROM settings_keys WHERE id = ?1");
        remove.Bind(1, key);
        return remove.Run() == SQLITE_DONE ? S_OK : E_FAIL;
    });
}

} // namespace platform
