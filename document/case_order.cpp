/*
 * Reads and writes the per-workspace case settings in the settings store. CaseSettingsKey turns a
 * workspace name into one key below the case-settings parent, and StoredEntryIndexes finds the
 * numbered subkeys that exist below the stored count. The Read helpers turn the stored texts into
 * counts and case ids. GetCaseOrder and ReadCaseSettings only read. AddNewCase and
 * SaveCaseSettings write inside RunSettingsTransaction and raise an error tagged with the dialog
 * source when the transaction fails.
 */
#include "document/case_order.h"

#include "foundation/com_exception.h"
#include "foundation/settings_store.h"
#include "platform/numbers.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr std::string_view kCaseSettingsParent = "ZOVezazuze\\Settings\\CaseSettings\\";
constexpr const char* kErrorSource = "casesettingdlg";

// A fresh scope is built each time so the error carries kErrorSource as its operation plus the
// caller's location; being [[noreturn]], it never returns.
[[noreturn]] void RaiseCaseSettingsError(SourceLocation where, const std::string& message) {
    VXComException scope;
    scope.operation = kErrorSource;
    scope.RaiseWithLocation(where, E_FAIL, "%s", message.c_str());
}

// A stored text value; nothing when the value is missing. A value of another type is
// damaged settings, not an absent choice.
std::optional<std::string> ReadStoredText(const SettingsKey& key, std::string_view name) {
    platform::SettingValue value;
    if (Failed(key.ReadValue(name, value))) {
        return std::nullopt;
    }
    if (!value.IsText()) {
        RaiseCaseSettingsError(VX_HERE, "The case settings value \"" + std::string(name) +
                                            "\" cannot be read as text");
    }
    return std::move(value.bytes);
}

long ReadStoredCount(const SettingsKey& key) {
    // A missing NumberOfCases is parsed from an empty text.
    return platform::ParseLeadingLong(ReadStoredText(key, "NumberOfCases").value_or(""));
}

std::optional<std::int32_t> ReadOptionalCaseId(const SettingsKey& entry) {
    const std::optional<std::string> text = ReadStoredText(entry, "CaseId");
    const long id = text ? platform::ParseLeadingLong(*text) : 0;
    // An id outside the int32 range, such as "3000000000", is treated like a missing one rather
    // than being cut down.
    if (!text || id < std::numeric_limits<std::int32_t>::min() ||
        id > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(id);
}

std::int32_t ReadCaseId(const SettingsKey& entry) {
    const std::optional<std::int32_t> id = ReadOptionalCaseId(entry);
    if (!id) {
        // GetCaseOrder uses this strict form, so a listed entry without a valid id raises, while
        // ReadCaseSettings skips such entries.
        RaiseCaseSettingsError(VX_HERE,
                               "A shown case of the case settings has no valid \"CaseId\"");
    }
    return *id;
}

// The entries "0" .. count-1 that exist, in order. Taken from the subkeys rather than by
// counting up to a stored number, so a damaged count cannot make a long walk.
std::vector<long> StoredEntryIndexes(const SettingsKey& key, long count) {
    std::vector<std::string> names;
    key.EnumSubkeys(names);
    std::vector<long> indexes;
    for (const std::string& name : names) {
        const long index = platform::ParseLeadingLong(name);
        // The round trip through to_string accepts only plain decimal names: with count 5, "3"
        // passes, while "03", "3a", "-0" and "7" do not, so each index appears at most once.
        if (index >= 0 && index < count && std::to_string(index) == name) {
            indexes.push_back(index);
        }
    }
    // Subkeys may come back in any order, for example "10" before "2", so sorting restores display
    // order.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

bool NeedsEncoding(char c) {
    return c == '%' || c == '\\' || (c >= 'A' && c <= 'Z');
}

} // namespace

std::string CaseSettingsKey(std::string_view workspaceName) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string key(kCaseSettingsParent);
    // An empty name maps to "%", which no other name yields, because an encoded '%' is always
    // followed by two hex digits.
    if (workspaceName.empty()) {
        return key + "%";
    }
    for (char c : workspaceName) {
        // For example, "Plant" becomes "%50lant" and "a\b" becomes "a%5Cb"; every other byte,
        // UTF-8 bytes included, passes through unchanged.
        if (NeedsEncoding(c)) {
            const auto byte = static_cast<unsigned char>(c);
            key += '%';
            key += kHexDigits[byte >> 4];
            key += kHexDigits[byte & 0x0F];
        } else {
            key += c;
        }
    }
    return key;
}

std::string GetCaseOrder(std::string_view workspaceName, std::vector<std::int32_t>& caseIds) {
    caseIds.clear();
    SettingsKey key;
    // A missing key means nothing is stored: caseIds stays empty and the empty ShowAll text tells
    // the caller so.
    if (Failed(key.Open(SettingsKeyPath(CaseSettingsKey(workspaceName)), KeyAccess::Read))) {
        return {};
    }
    const std::string showAll = ReadStoredText(key, "ShowAll").value_or("");
    for (long index : StoredEntryIndexes(key, ReadStoredCount(key))) {
        SettingsKey entry;
        // An entry that cannot be opened is skipped instead of failing the whole order.
        if (Failed(key.OpenSubkey(std::to_string(index), KeyAccess::Read, entry))) {
            continue;
        }
        const std::string name = ReadStoredText(entry, "CaseName").value_or("");
        const bool shown = ReadStoredText(entry, "CaseSetting").value_or("") == "1";
        // For example, with ShowAll "1", an entry whose CaseSetting is "0" is still listed, but an
        // entry with an empty name never is.
        if (!name.empty() && (shown || showAll == "1")) {
            caseIds.push_back(ReadCaseId(entry));
        }
    }
    return showAll;
}

void AddNewCase(std::string_view workspaceName, std::string_view name, std::int32_t id) {
    const std::string path = SettingsKeyPath(CaseSettingsKey(workspaceName));
    // The count is read inside the transaction, so two clients adding at once append two
    // entries.
    const HRESULT hr = RunSettingsTransaction([&]() -> HRESULT {
        SettingsKey key;
        if (Failed(key.Open(path, KeyAccess::ReadWrite))) {
            return S_FALSE; // no key: the transaction began, so the branch is writable
        }
        const long count = ReadStoredCount(key);
        // A count of 0 or less writes nothing, leaving the all-shown default in place.
        if (count <= 0) {
            return S_FALSE;
        }
        SettingsKey entry;
        // The new entry's subkey is named by the old count, so with count 3 the entry is "3" and
        // NumberOfCases becomes "4"; the 1LL makes the addition in long long rather than long.
        if (Failed(key.WriteText("NumberOfCases", std::to_string(count + 1LL))) ||
            Failed(key.CreateSubkey(std::to_string(count), entry)) ||
            Failed(entry.WriteText("CaseName", name)) ||
            Failed(entry.WriteText("CaseSetting", "1")) ||
            Failed(entry.WriteText("CaseId", std::to_string(id)))) {
            return E_FAIL;
        }
        return S_OK;
    });
    if (Failed(hr)) {
        RaiseCaseSettingsError(VX_HERE, "The new case \"" + std::string(name) +
                                            "\" could not be added to the case settings");
    }
}

StoredCaseSettings ReadCaseSettings(std::string_view workspaceName) {
    StoredCaseSettings stored;
    SettingsKey key;
    if (Failed(key.Open(SettingsKeyPath(CaseSettingsKey(workspaceName)), KeyAccess::Read))) {
        return stored;
    }
    // Here any nonzero leading number means show-all, while GetCaseOrder requires the text "1"
    // exactly.
    stored.showAll = platform::ParseLeadingLong(ReadStoredText(key, "ShowAll").value_or("")) != 0;
    for (long index : StoredEntryIndexes(key, ReadStoredCount(key))) {
        SettingsKey entry;
        if (Failed(key.OpenSubkey(std::to_string(index), KeyAccess::Read, entry))) {
            continue;
        }
        // Entries without a valid id are dropped here instead of raising.
        if (std::optional<std::int32_t> id = ReadOptionalCaseId(entry)) {
            stored.entries.push_back({ReadStoredText(entry, "CaseName").value_or(""), *id,
                                      ReadStoredText(entry, "CaseSetting").value_or("") == "1"});
        }
    }
    return stored;
}

void SaveCaseSettings(std::string_view workspaceName, bool showAll,
                      const std::vector<CaseSetting>& cases) {
    const std::string path = SettingsKeyPath(CaseSettingsKey(workspaceName));
    const HRESULT hr = RunSettingsTransaction([&]() -> HRESULT {
        SettingsKey key;
        // The key's own values are written before any numbered entry; the first failed write stops
        // the rest and fails the transaction.
        if (Failed(key.Create(path)) || Failed(key.WriteText("ShowAll", showAll ? "1" : "0")) ||
            Failed(key.WriteText("NumberOfCases", std::to_string(cases.size())))) {
            return E_FAIL;
        }
        // The callback fills entry index from cases[index], so stored order matches the vector's
        // order.
        return WriteNumberedList(
            key, static_cast<int>(cases.size()), [&](int index, SettingsKey& entry) -> HRESULT {
                const CaseSetting& line = cases[index];
                if (Failed(entry.WriteText("CaseName", line.name)) ||
                    Failed(entry.WriteText("CaseSetting", line.shown ? "1" : "0")) ||
                    Failed(entry.WriteText("CaseId", std::to_string(line.id)))) {
                    return E_FAIL;
                }
                return S_OK;
            });
    });
    if (Failed(hr)) {
        RaiseCaseSettingsError(VX_HERE, "The case settings could not be saved");
    }
}
