/*
 * Keeps one column list in the settings tree. Reading walks the numbered entries into
 * ColumnDefinitions, and writing lays each definition out as four text values of its entry. Load
 * falls back first on writing the defaults once and then on the in-memory defaults, so the caller
 * always gets a list. SaveData wraps the write in an error scope that names the value that failed
 * and shows it in the error dialog.
 */
#include "views/folder/columns/column_store.h"

#include "foundation/com_exception.h"
#include "foundation/settings_store.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr std::int32_t kMainWindow = 1;
constexpr const char* kDefaultWidth = "100";

// A failed read answers an empty string, so an unreadable value looks the same as a missing one;
// for DisplayName that ends the list.
std::string ReadOrEmpty(const SettingsKey& entry, std::string_view name) {
    std::string value;
    return Succeeded(entry.ReadText(name, value)) ? value : std::string();
}

// Answers nothing only when the list key cannot be opened. A key that opens but has no usable
// entries answers an empty list, and Load returns that list as is, without writing defaults.
std::optional<std::vector<ColumnDefinition>> ReadStored(std::string_view listPath) {
    SettingsKey listKey;
    if (Failed(listKey.Open(listPath, KeyAccess::Read))) {
        return std::nullopt;
    }
    std::vector<ColumnDefinition> columns;
    ReadNumberedList(listKey, [&columns](int, const SettingsKey& entry) {
        ColumnDefinition column{ReadOrEmpty(entry, "DisplayName"), ReadOrEmpty(entry, "Type"),
                                ReadOrEmpty(entry, "Width"), ReadOrEmpty(entry, "AttribData")};
        if (column.displayName.empty()) {
            return false;
        }
        columns.push_back(std::move(column));
        return true;
    });
    return columns;
}

// When a value write fails, failedValue receives the entry index and the value name: a failed
// Width of the third column gives "2\Width". It stays untouched when the failure comes from
// outside the callback.
HRESULT WriteColumns(std::string_view listPath, const std::vector<ColumnDefinition>& columns,
                     std::string* failedValue) {
    return WriteNumberedList(
        listPath, static_cast<int>(columns.size()), [&](int index, SettingsKey& entry) {
            const ColumnDefinition& column = columns[static_cast<std::size_t>(index)];
            const std::pair<const char*, std::string_view> values[] = {
                {"DisplayName", column.displayName},
                {"Type", column.type},
                {"AttribData", column.attribData},
                {"Width", column.width.empty() ? std::string_view(kDefaultWidth) : column.width},
            };
            for (const auto& [name, text] : values) {
                if (HRESULT hr = entry.WriteText(name, text); Failed(hr)) {
                    if (failedValue) {
                        *failedValue = std::to_string(index) + "\\" + name;
                    }
                    return hr;
                }
            }
            return S_OK;
        });
}

} // namespace

std::vector<ColumnDefinition> CColumnStore::Load() const {
    const std::string listPath = SettingsKeyPath(ColumnListKey(list_));
    if (auto stored = ReadStored(listPath)) {
        return *stored;
    }
    // Writing once and reading back once: a settings file that cannot be written must
    // not keep the list from showing, nor loop.
    const std::vector<ColumnDefinition>& defaults = DefaultColumns(list_);
    if (Succeeded(WriteColumns(listPath, defaults, nullptr))) {
        if (auto stored = ReadStored(listPath)) {
            return *stored;
        }
    }
    return defaults;
}

HRESULT CColumnStore::SaveData(const std::vector<ColumnDefinition>& columns) const {
    VXComException scope("CFolderViewDlg::SaveData");
    try {
        const std::string listPath = SettingsKeyPath(ColumnListKey(list_));
        std::string failedValue;
        if (HRESULT hr = WriteColumns(listPath, columns, &failedValue); Failed(hr)) {
            // An empty failedValue means no single value failed, so the message names only the
            // list key.
            if (failedValue.empty()) {
                scope.Raise(VX_HERE, hr, "Cannot write the column settings \"%s\".",
                            listPath.c_str());
            }
            scope.Raise(VX_HERE, hr, "Cannot write the column setting \"%s\\%s\".",
                        listPath.c_str(), failedValue.c_str());
        }
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(kMainWindow);
    }
    return scope.hr;
}
