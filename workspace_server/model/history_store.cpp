/*
 * Writes and reads the history table, one row per recorded change of an attribute value, with its
 * case and element where it has them. Record stamps a change with the clock's current time, while
 * RecordAt takes the time as given. The readers share one select list and one row reader and
 * return rows in insertion order.
 */
#include "workspace_server/model/history_store.h"

namespace workspace_server {

namespace {

// The LEFT JOIN keeps entries without a case, COALESCE giving them an empty case name; the
// trailing space lets each caller append its WHERE clause.
constexpr const char* kEntryColumns =
    "SELECT h.id, h.oid, a.name, COALESCE(c.name, ''), h.element_index, h.user_name, "
    "h.application, h.computer, h.changed_at, h.new_value FROM history h "
    "JOIN attribute_definitions a ON a.id = h.attribute_id "
    "LEFT JOIN cases c ON c.id = h.case_id ";

std::vector<HistoryEntry> ReadEntries(Query& query) {
    std::vector<HistoryEntry> entries;
    while (query.Step()) {
        HistoryEntry entry;
        entry.id = query.Int64(0);
        entry.oid = query.Int(1);
        entry.attribute = query.Text(2);
        entry.caseName = query.Text(3);
        // A NULL element_index leaves index empty.
        if (!query.IsNull(4)) {
            entry.index = query.Int(4);
        }
        entry.user = query.Text(5);
        entry.application = query.Text(6);
        entry.computer = query.Text(7);
        entry.changedAt = query.Text(8);
        entry.newValue = query.Text(9);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

HistoryStore::HistoryStore(Database& database, const Clock& clock)
    : database_(database), clock_(clock) {}

void HistoryStore::Record(Oid oid, AttributeId attribute, std::optional<CaseId> caseId,
                          std::optional<int> index, const ChangeAuthor& author,
                          std::string_view newValue) {
    // The time becomes UTC text, the form the time filters of ForAttribute compare.
    RecordAt(oid, attribute, caseId, index, author, FormatTimestamp(clock_()), newValue);
}

void HistoryStore::RecordAt(Oid oid, AttributeId attribute, std::optional<CaseId> caseId,
                            std::optional<int> index, const ChangeAuthor& author,
                            std::string_view changedAt, std::string_view newValue) {
    database_.Execute("INSERT INTO history (oid, attribute_id, case_id, element_index, user_name, "
                      "application, computer, changed_at, new_value) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {oid, attribute, caseId, index, author.user, author.application,
                       author.computer, changedAt, newValue});
}

std::vector<HistoryEntry> HistoryStore::ForAttribute(const HistoryFilter& filter) {
    // ?3 and ?4 skip their test when the filter's case or index is empty, and a case filter still
    // passes entries with no case. The time bounds compare text, which works because every stamp
    // has the same fixed layout.
    Query query = database_.Prepare(
        std::string(kEntryColumns) +
        "WHERE h.oid = ?1 AND a.name = ?2 AND (?3 IS NULL OR h.case_id IS NULL OR h.case_id = ?3) "
        "AND (?4 IS NULL OR h.element_index = ?4) AND (?5 = '' OR h.changed_at >= ?5) "
        "AND (?6 = '' OR h.changed_at <= ?6) ORDER BY h.id");
    query.BindAll(
        {filter.oid, filter.attribute, filter.caseId, filter.index, filter.from, filter.to});
    return ReadEntries(query);
}

std::vector<HistoryEntry> HistoryStore::ForObject(Oid oid) {
    Query query = database_.Prepare(std::string(kEntryColumns) + "WHERE h.oid = ? ORDER BY h.id");
    query.Bind(1, oid);
    return ReadEntries(query);
}

// Takes the entry with the highest id, the last one recorded, so an entry imported later by
// RecordAt comes last even when its changedAt is older.
std::optional<HistoryEntry> HistoryStore::Latest(const HistoryFilter& filter) {
    std::vector<HistoryEntry> entries = ForAttribute(filter);
    if (entries.empty()) {
        return std::nullopt;
    }
    return entries.back();
}

} // namespace workspace_server
