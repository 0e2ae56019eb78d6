/*
 * Reads and writes the stored filters of one view kind as numbered settings subkeys. VisitFilters
 * walks the list in order and builds each FilterRecord with its rules. The public reads are
 * visitors over it that stop as soon as they have what they need. Save writes one entry with its
 * numbered rule list. Delete renumbers the list by saving each later filter one place down inside
 * a settings transaction.
 */
#include "views/folder/row_filters/filter_store.h"

#include "foundation/settings_store.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace {

constexpr const char* kDisplayName = "DisplayName";
constexpr const char* kDescription = "Description";
constexpr const char* kRules = "Rules";
constexpr const char* kColumnName = "ColumnName";
constexpr const char* kRuleValue = "RuleValue";
constexpr const char* kRuleType = "RuleType";

// A value that cannot be read counts as missing, that is, empty.
std::string ReadText(const SettingsKey& key, const char* name) {
    std::string text;
    key.ReadText(name, text);
    return text;
}

std::vector<FilterRule> ReadRules(const SettingsKey& filterKey) {
    std::vector<FilterRule> rules;
    SettingsKey rulesKey;
    // A filter without a Rules subkey has no rules, so every row passes it.
    if (Failed(filterKey.OpenSubkey(kRules, KeyAccess::Read, rulesKey))) {
        return rules;
    }
    ReadNumberedList(rulesKey, [&](int, const SettingsKey& entry) {
        FilterRule rule;
        rule.columnName = ReadText(entry, kColumnName);
        // Returning false ends the numbered list here, so neither this rule nor any rule after it
        // is read.
        if (rule.columnName.empty()) {
            return false;
        }
        rule.value = ReadText(entry, kRuleValue);
        // The type is read as a whole number, so text that is not a number becomes 0, which is
        // kIsEqual. A number outside the known types is kept, and such a rule holds for every
        // cell.
        rule.ruleType = static_cast<int>(platform::ParseLeadingLong(ReadText(entry, kRuleType)));
        rules.push_back(std::move(rule));
        return true;
    });
    return rules;
}

// Visits the listed filters in order until the visitor returns false.
using FilterVisitor = std::function<bool(int index, FilterRecord&& filter)>;
void VisitFilters(const std::string& listKey, const FilterVisitor& visit) {
    ReadNumberedList(SettingsKeyPath(listKey), [&](int index, const SettingsKey& entry) {
        FilterRecord filter;
        filter.displayName = ReadText(entry, kDisplayName);
        if (filter.displayName.empty()) {
            return false;
        }
        filter.description = ReadText(entry, kDescription);
        filter.rules = ReadRules(entry);
        // The visitor's answer decides whether later entries are read.
        return visit(index, std::move(filter));
    });
}

} // namespace

std::string FilterStore::EntryKey(int index) const {
    return key_ + "\\" + std::to_string(index);
}

bool FilterStore::Exists() const {
    SettingsKey key;
    return Succeeded(key.Open(SettingsKeyPath(key_), KeyAccess::Read));
}

std::vector<FilterRecord> FilterStore::ReadAll() const {
    std::vector<FilterRecord> filters;
    VisitFilters(key_, [&](int, FilterRecord&& filter) {
        filters.push_back(std::move(filter));
        return true;
    });
    return filters;
}

std::optional<FilterRecord> FilterStore::Read(int index) const {
    std::optional<FilterRecord> found;
    VisitFilters(key_, [&](int at, FilterRecord&& filter) {
        if (at == index) {
            found = std::move(filter);
        }
        // The walk continues only while at < index, so it stops at the wanted entry. For index 2
        // the visitor sees 0 and 1, takes 2 and stops. A negative index stops at 0 with nothing
        // found.
        return at < index;
    });
    return found;
}

std::optional<FilterRecord> FilterStore::Find(std::string_view displayName) const {
    std::optional<FilterRecord> found;
    VisitFilters(key_, [&](int, FilterRecord&& filter) {
        if (platform::IEquals(filter.displayName, displayName)) {
            found = std::move(filter);
        }
        // The walk stops at the first match, so a later filter with the same name, ignoring case,
        // is never returned.
        return !found;
    });
    return found;
}

HRESULT FilterStore::Save(int index, const FilterRecord& filter) const {
    const std::string entry = EntryKey(index);
    if (HRESULT hr = WriteSetting(entry, kDisplayName, filter.displayName); Failed(hr)) {
        return hr;
    }
    if (HRESULT hr = WriteSetting(entry, kDescription, filter.description); Failed(hr)) {
        return hr;
    }
    const std::string rulesPath = SettingsKeyPath(entry + "\\" + kRules);
    return WriteNumberedList(
        rulesPath, static_cast<int>(filter.rules.size()), [&](int j, SettingsKey& ruleKey) {
            const FilterRule& rule = filter.rules[static_cast<std::size_t>(j)];
            HRESULT hr = ruleKey.WriteText(kColumnName, rule.columnName);
            if (Succeeded(hr)) {
                hr = ruleKey.WriteText(kRuleValue, rule.value);
            }
            if (Succeeded(hr)) {
                hr = ruleKey.WriteText(kRuleType, platform::Format("%d", rule.ruleType));
            }
            return hr;
        });
}

HRESULT FilterStore::Delete(int index) const {
    // The whole list is read first, because deleting and renumbering entries changes what later
    // reads would see.
    std::vector<FilterRecord> filters = ReadAll();
    if (index < 0 || index >= static_cast<int>(filters.size())) {
        return E_INVALIDARG;
    }
    const std::string listPath = SettingsKeyPath(key_);
    // Renumbering writes many values; as one transaction a failure half-way loses nothing.
    return RunSettingsTransaction([&]() -> HRESULT {
        // Removing this subtree first empties the key that filter index+1 is saved into next, so
        // no rule of the deleted filter remains beside the moved one.
        if (HRESULT hr = DeleteSettingsTree(listPath, std::to_string(index)); Failed(hr)) {
            return hr;
        }
        // Each later filter is written one place down, then its old subtree is removed. Deleting
        // filter 1 of 4 writes 2 at 1 and 3 at 2, then removes 3, so the list ends after 2.
        for (int later = index + 1; later < static_cast<int>(filters.size()); ++later) {
            if (HRESULT hr = Save(later - 1, filters[static_cast<std::size_t>(later)]);
                Failed(hr)) {
                return hr;
            }
            if (HRESULT hr = DeleteSettingsTree(listPath, std::to_string(later)); Failed(hr)) {
                return hr;
            }
        }
        return S_OK;
    });
}
