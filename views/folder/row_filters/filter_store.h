#pragma once

#include "platform/hresult.h"
#include "views/folder/row_filters/filter_rule.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A stored client-side filter: its name as listed, the text shown while it is applied and
// the rules a row must all satisfy.
struct FilterRecord {
    std::string displayName;
    std::string description;
    std::vector<FilterRule> rules;

    bool operator==(const FilterRecord&) const = default;
};

// The user's stored filters of one view kind: the folder view's or the pipe view's. Filter i
// is the numbered subkey i of the list key, with its rules under "Rules"; both lists end at
// the first entry whose name (DisplayName, ColumnName) is missing or empty.
class FilterStore {
public:
    static constexpr const char* kFolderFiltersKey = "ZOVezazuze\\Settings\\FolderFilters";
    static constexpr const char* kPipeFiltersKey = "ZOVezazuze\\Settings\\PipeViewFilters";

    explicit FilterStore(bool pipe) : key_(pipe ? kPipeFiltersKey : kFolderFiltersKey) {}

    // The list key, below the product and version keys.
    const std::string& Key() const { return key_; }
    bool Exists() const;

    std::vector<FilterRecord> ReadAll() const;
    // The filter at a listed index; nothing beyond the end of the list.
    std::optional<FilterRecord> Read(int index) const;
    // The first listed filter whose DisplayName equals the name, ignoring case.
    std::optional<FilterRecord> Find(std::string_view displayName) const;

    // Writes the filter at the index: DisplayName, Description, then its rules, so that the
    // stored rule list ends after them. Stops at the first failed write and returns its code.
    HRESULT Save(int index, const FilterRecord& filter) const;
    // Deletes the listed filter at the index and moves every later listed filter down one
    // place, as one change: a failure anywhere leaves every filter as it was.
    HRESULT Delete(int index) const;

private:
    std::string EntryKey(int index) const;

    std::string key_;
};
