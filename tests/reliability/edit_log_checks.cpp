/*
 * Checks the logs written by ClientEdits against the workspace database after a two-client run.
 * ReadLog parses each user's log into accepted edits, accepted folder names and refusal counts.
 * SqliteReader reads the database: every "Service" history entry, the latest entry per object and
 * case beside its stored value, and the names filed in the root folder. CheckEditLogs then counts
 * each accepted change that does not show up as required and records a message for it.
 */
#include "tests/reliability/edit_log_checks.h"

#include "tests/reliability/sqlite_reader.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace reliability {

namespace {

struct Edit {
    std::string oid, caseName, value, user;
    // The defaulted comparison orders by oid, case, value, then user, which the multiset needs.
    auto operator<=>(const Edit&) const = default;
};

// Every edit of "Service" in the history (oid, case, value, user), and the latest value
// per (oid, case) beside the stored one.
void ReadHistory(
    SqliteReader& db, std::multiset<Edit>& history,
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>>& latest) {
    // The joins keep only "Service" history and turn case ids into the case names the logs use.
    const std::string from = "FROM history h JOIN attribute_definitions d ON d.id = h.attribute_id "
                             "AND d.name = 'Service' JOIN cases c ON c.id = h.case_id ";
    db.Each("SELECT h.oid, c.name, h.new_value, h.user_name " + from, [&](sqlite3_stmt* row) {
        history.insert({Text(row, 0), Text(row, 1), Text(row, 2), Text(row, 3)});
    });
    // Keeps, per oid, attribute and case, the history row with the highest id. The left join adds
    // the stored value from the row with element_index -1.
    db.Each("SELECT h.oid, c.name, h.new_value, v.data " + from +
                "LEFT JOIN attribute_values v ON v.oid = h.oid AND v.attribute_id = "
                "h.attribute_id AND v.case_id = h.case_id AND v.element_index = -1 "
                "WHERE h.id = (SELECT MAX(id) FROM history l WHERE l.oid = h.oid AND "
                "l.attribute_id = h.attribute_id AND l.case_id = h.case_id)",
            [&](sqlite3_stmt* row) {
                // Keyed by (oid, case name); first is the latest history value, second is the
                // stored data.
                latest[{Text(row, 0), Text(row, 1)}] = {Text(row, 2), Text(row, 3)};
            });
}

std::multiset<std::string> RootFolderNames(SqliteReader& db) {
    std::multiset<std::string> names;
    // The root folder's oid is stored as text under 'RootFolder' and is cast back to an integer.
    db.Each("SELECT o.name FROM folder_members m JOIN objects o ON o.oid = m.member_oid "
            "WHERE m.folder_oid = (SELECT CAST(value AS INTEGER) FROM workspace_properties "
            "WHERE name = 'RootFolder')",
            [&](sqlite3_stmt* row) { names.insert(Text(row, 0)); });
    return names;
}

void ReadLog(const std::string& user, const std::filesystem::path& log, EditTally& tally,
             std::vector<Edit>& edits, std::vector<std::string>& folders) {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        std::string rest;
        // rest is the line after the kind word and the spaces that follow it.
        std::getline(words >> std::ws, rest);
        if (kind == "E") {
            Edit edit{"", "", "", user};
            std::istringstream fields(rest);
            fields >> edit.oid >> edit.caseName >> std::ws;
            // Read to the end of the line, so a value with spaces such as "alice edit 3" stays
            // whole.
            std::getline(fields, edit.value);
            edits.push_back(edit);
            ++tally.edits;
        } else if (kind == "F") {
            folders.push_back(rest);
            ++tally.folders;
        } else if (kind == "B") {
            ++tally.busy;
            tally.busyRefusals.push_back(user + " after " + rest);
            // A busy refusal is also a problem unless its message contains "The workspace is
            // busy".
            if (rest.find("The workspace is busy") == std::string::npos) {
                tally.problems.push_back("a busy refusal does not say so: " + rest);
            }
        } else {
            ++tally.refused;
            tally.problems.push_back(user + " was refused: " + rest);
        }
    }
}

} // namespace

EditTally CheckEditLogs(const std::filesystem::path& workspace,
                        const std::vector<std::pair<std::string, std::filesystem::path>>& logs) {
    EditTally tally;
    std::vector<Edit> edits;
    std::vector<std::string> folders;
    for (const auto& [user, log] : logs) {
        ReadLog(user, log, tally, edits, folders);
    }
    SqliteReader db(workspace, SQLITE_OPEN_READWRITE);
    std::multiset<Edit> history;
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> latest;
    ReadHistory(db, history, latest);
    std::multiset<std::string> rootNames = RootFolderNames(db);
    for (const Edit& edit : edits) {
        // Each accepted edit must appear exactly once: missing or duplicated both count as lost.
        if (history.count(edit) != 1) {
            ++tally.lost;
            tally.problems.push_back("not in the history: " + edit.user + " set " + edit.oid +
                                     " in " + edit.caseName + " to " + edit.value);
        }
    }
    std::set<std::pair<std::string, std::string>> edited;
    for (const Edit& edit : edits) {
        edited.insert({edit.oid, edit.caseName});
    }
    for (const auto& [key, values] : latest) {
        // Only the (object, case) pairs these clients edited are compared; other history is left
        // alone.
        if (edited.count(key) && values.first != values.second) {
            ++tally.lost;
            tally.problems.push_back("object " + key.first + " in " + key.second + " stores \"" +
                                     values.second + "\", its last change was \"" + values.first +
                                     "\"");
        }
    }
    for (const std::string& folder : folders) {
        // Each accepted folder name must appear exactly once among the root folder's members.
        if (rootNames.count(folder) != 1) {
            ++tally.lost;
            tally.problems.push_back("the new folder \"" + folder + "\" is not in the root once");
        }
    }
    return tally;
}

} // namespace reliability
