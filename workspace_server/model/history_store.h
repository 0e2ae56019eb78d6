#pragma once

#include "workspace_server/model/model_types.h"
#include "workspace_server/storage/database.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

struct HistoryEntry {
    std::int64_t id = 0;
    Oid oid = 0;
    std::string attribute;
    std::string caseName; // empty for a value that belongs to no case (the name)
    std::optional<int> index;
    std::string user;
    std::string application;
    std::string computer;
    std::string changedAt; // "YYYY-MM-DD HH:MM:SS", UTC
    std::string newValue;  // empty when the value was cleared
};

// Which changes of one attribute to list. An entry that belongs to no case (a change of
// the name) matches every case; times are inclusive and empty means unbounded.
struct HistoryFilter {
    HistoryFilter() = default;
    HistoryFilter(Oid object, std::string attributeName, std::optional<CaseId> inCase = {},
                  std::optional<int> element = {})
        : oid(object), attribute(std::move(attributeName)), caseId(inCase), index(element) {}

    Oid oid = 0;
    std::string attribute;
    std::optional<CaseId> caseId;
    std::optional<int> index;
    std::string from;
    std::string to;
};

// The record of every change of a value: who, from which application and computer,
// when, and the new value.
class HistoryStore {
public:
    HistoryStore(Database& database, const Clock& clock);

    void Record(Oid oid, AttributeId attribute, std::optional<CaseId> caseId,
                std::optional<int> index, const ChangeAuthor& author, std::string_view newValue);
    // A change that happened elsewhere at the given time ("YYYY-MM-DD HH:MM:SS", UTC): the
    // history an imported package brings along.
    void RecordAt(Oid oid, AttributeId attribute, std::optional<CaseId> caseId,
                  std::optional<int> index, const ChangeAuthor& author, std::string_view changedAt,
                  std::string_view newValue);

    // Oldest first.
    std::vector<HistoryEntry> ForAttribute(const HistoryFilter& filter);
    std::vector<HistoryEntry> ForObject(Oid oid);
    std::optional<HistoryEntry> Latest(const HistoryFilter& filter);

private:
    Database& database_;
    const Clock& clock_;
};

} // namespace workspace_server
