/*
 * Checks a workspace SQLite file with plain SQL on one SqliteReader connection. CheckWorkspaceFile
 * runs four groups of checks in order: SQLite's own checks, folder positions and membership, the
 * latest history against stored values, and stored file chunks against their size and SHA-256.
 * Each group appends readable problems to one list. Any exception the reader throws becomes one
 * more problem and skips the groups after it. WorkspaceFingerprint digests every table's
 * replayable columns in a fixed order. Checkpoint folds the write-ahead log into the file.
 */
#include "tests/reliability/workspace_checks.h"

#include "tests/reliability/sqlite_reader.h"
#include "tests/reliability/write_stream.h"
#include "workspace_server/model/file_checksum.h"

namespace reliability {

namespace {

using Connection = SqliteReader;

// integrity_check returns the single row "ok" when the file is sound, otherwise one row per fault.
// foreign_key_check returns rows only for violations, giving the table in column 0 and the rowid
// in column 1.
void CheckSqlite(Connection& db, std::vector<std::string>& problems) {
    db.Each("PRAGMA integrity_check", [&](sqlite3_stmt* row) {
        if (Text(row, 0) != "ok") {
            problems.push_back("integrity_check: " + Text(row, 0));
        }
    });
    db.Each("PRAGMA foreign_key_check", [&](sqlite3_stmt* row) {
        problems.push_back("foreign key broken in " + Text(row, 0) + " row " + Text(row, 1));
    });
}

void CheckFolders(Connection& db, std::vector<std::string>& problems) {
    // Duplicate positions show as fewer distinct values than rows. For example, positions 1, 2, 2
    // give COUNT 3 but DISTINCT 2.
    db.Each("SELECT folder_oid, COUNT(*), COUNT(DISTINCT position), MIN(position) "
            "FROM folder_members GROUP BY folder_oid",
            [&](sqlite3_stmt* row) {
                if (sqlite3_column_int64(row, 1) != sqlite3_column_int64(row, 2) ||
                    sqlite3_column_int64(row, 3) < 1) {
                    problems.push_back("folder " + Text(row, 0) +
                                       ": positions not distinct or below 1");
                }
            });
    // The writer's folders only ever have members appended (all but the scratch folder,
    // whose sub-folders it deletes), so their positions run 1..n without a gap.
    db.Each(std::string("SELECT m.folder_oid, COUNT(*), MIN(m.position), MAX(m.position) "
                        "FROM folder_members m JOIN objects f ON f.oid = m.folder_oid "
                        "WHERE f.owner = '") +
                kWriterUser + "' AND f.name <> '" + kScratchFolder +
                "' GROUP BY m.folder_oid HAVING MIN(m.position) <> 1 OR "
                "MAX(m.position) <> COUNT(*)",
            [&](sqlite3_stmt* row) {
                // For example, three members at positions 1, 2, 4 give MAX 4 ≠ COUNT 3 and are
                // reported as a gap.
                problems.push_back("folder " + Text(row, 0) + ": positions " + Text(row, 2) + ".." +
                                   Text(row, 3) + " for " + Text(row, 1) + " members");
            });
    // The left joins keep membership rows whose member or folder has no objects row; exactly those
    // rows are reported.
    db.Each("SELECT m.folder_oid, m.member_oid FROM folder_members m LEFT JOIN objects o "
            "ON o.oid = m.member_oid LEFT JOIN objects f ON f.oid = m.folder_oid "
            "WHERE o.oid IS NULL OR f.oid IS NULL",
            [&](sqlite3_stmt* row) {
                problems.push_back("folder " + Text(row, 0) + " files a missing object " +
                                   Text(row, 1));
            });
}

// The history text of a stored single value, as the attribute store writes it.
std::string HistoryTextOf(sqlite3_stmt* row) {
    // Columns 4 to 8 come from the stored value and its unit's display name in CheckHistory's
    // query.
    std::string data = Text(row, 4), prefix = Text(row, 5), postfix = Text(row, 6);
    std::string substitution = Text(row, 7), unit = Text(row, 8);
    // The substitution text stands in only when there is no data.
    if (!substitution.empty() && data.empty()) {
        return substitution;
    }
    std::string text;
    for (const std::string* part : {&prefix, &data, &postfix}) {
        if (!part->empty()) {
            text += (text.empty() ? "" : " ") + *part;
        }
    }
    // Non-empty parts are joined by single spaces, and the unit is added only after data. For
    // example, data "434" with unit "kPag" gives "434 kPag".
    return unit.empty() || data.empty() ? text : text + " " + unit;
}

void CheckHistory(Connection& db, std::vector<std::string>& problems) {
    // For each object, attribute and case, the subquery keeps only the latest (MAX id) history row
    // of a single value (element_index NULL) that the writer application set on a String or Real
    // attribute. The stored value is looked up at element_index -1.
    const std::string sql =
        std::string("SELECT h.oid, d.name, h.case_id, h.new_value, v.data, v.prefix, v.postfix, "
                    "v.substitution, u.display_name, v.oid IS NOT NULL FROM history h "
                    "JOIN attribute_definitions d ON d.id = h.attribute_id "
                    "LEFT JOIN attribute_values v ON v.oid = h.oid AND "
                    "v.attribute_id = h.attribute_id AND v.case_id = h.case_id AND "
                    "v.element_index = -1 LEFT JOIN units u ON u.name = v.unit "
                    "WHERE h.element_index IS NULL AND h.case_id IS NOT NULL AND "
                    "d.data_type IN ('String', 'Real') AND h.application = '") +
        kWriterApplication +
        "' AND h.id = (SELECT MAX(id) FROM history l WHERE l.oid = h.oid AND "
        "l.attribute_id = h.attribute_id AND l.case_id = h.case_id AND l.element_index IS NULL)";
    db.Each(sql, [&](sqlite3_stmt* row) {
        // Column 9 tells whether a stored value exists. A missing value reads as "", so the
        // history's new value must then be empty too.
        std::string stored = sqlite3_column_int(row, 9) ? HistoryTextOf(row) : "";
        if (stored != Text(row, 3)) {
            problems.push_back("object " + Text(row, 0) + " " + Text(row, 1) + " in case " +
                               Text(row, 2) + ": history says \"" + Text(row, 3) + "\", stored \"" +
                               stored + "\"");
        }
    });
}

void CheckFileChunks(Connection& db, std::int64_t oid, std::int64_t size, std::int64_t chunkSize,
                     const std::string& sha256, std::vector<std::string>& problems) {
    workspace_server::FileChecksum checksum;
    std::int64_t expectedPosition = 0, total = 0;
    std::string fault;
    db.Each("SELECT position, data FROM file_chunks WHERE oid = " + std::to_string(oid) +
                " ORDER BY position",
            [&](sqlite3_stmt* row) {
                auto length = static_cast<std::int64_t>(sqlite3_column_bytes(row, 1));
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 1));
                // Positions must run 0, 1, 2, … Each chunk must be non-empty and no larger than
                // chunkSize, and the bytes before it must fill whole chunks, so only the last
                // chunk may be short. For example, with chunkSize 4 and chunks of 4, 2, 4 bytes,
                // the third starts at 6 % 4 ≠ 0. A later fault overwrites an earlier one.
                if (sqlite3_column_int64(row, 0) != expectedPosition++ || length == 0 ||
                    length > chunkSize || (total % chunkSize) != 0) {
                    fault = "chunk " + std::to_string(expectedPosition - 1) + " out of place";
                }
                checksum.Update(std::string_view(bytes, static_cast<std::size_t>(length)));
                total += length;
            });
    // The size and checksum are compared only when every chunk was in place. The checksum still
    // took every chunk's bytes.
    if (fault.empty() && total != size) {
        fault = "chunks hold " + std::to_string(total) + " of " + std::to_string(size) + " bytes";
    }
    if (fault.empty() && checksum.FinishHex() != sha256) {
        fault = "SHA-256 does not match";
    }
    if (!fault.empty()) {
        problems.push_back("file " + std::to_string(oid) + ": " + fault);
    }
}

void CheckFiles(Connection& db, std::vector<std::string>& problems) {
    struct FileRow {
        std::int64_t oid, size, chunkSize;
        std::string sha256;
    };
    std::vector<FileRow> files;
    // All file rows are collected first, so each chunk query runs after this statement has been
    // finalized.
    db.Each("SELECT oid, size, chunk_size, sha256 FROM files", [&](sqlite3_stmt* row) {
        files.push_back({sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1),
                         sqlite3_column_int64(row, 2), Text(row, 3)});
    });
    for (const FileRow& file : files) {
        CheckFileChunks(db, file.oid, file.size, file.chunkSize, file.sha256, problems);
    }
}

// Columns a replay cannot reproduce: times, and the paths of working copies.
bool IsReplayable(const std::string& column) {
    // For example, "created_at" is dropped.
    return !(column.ends_with("_at") || column == "working_copy");
}

std::string TableDigest(Connection& db, const std::string& table) {
    std::vector<std::string> columns;
    // Column 1 of table_info is the column name. Names are quoted for the SELECT below.
    db.Each("PRAGMA table_info(\"" + table + "\")", [&](sqlite3_stmt* row) {
        if (IsReplayable(Text(row, 1))) {
            columns.push_back("\"" + Text(row, 1) + "\"");
        }
    });
    std::string list, order;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        list += (i ? ", " : "") + columns[i];
        order += (i ? ", " : "") + std::to_string(i + 1);
    }
    workspace_server::FileChecksum digest;
    // Ordering by every kept column, by position 1..n, makes the row order, and so the digest, the
    // same for equal data.
    db.Each("SELECT " + list + " FROM \"" + table + "\" ORDER BY " + order, [&](sqlite3_stmt* row) {
        for (int column = 0; column < sqlite3_column_count(row); ++column) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
            std::size_t length = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
            // Each value is prefixed with its type and byte length. This keeps NULL apart from
            // empty text and makes the boundaries between values unambiguous. The blob pointer is
            // null for NULL, which the next line guards.
            digest.Update(std::to_string(sqlite3_column_type(row, column)) + ":" +
                          std::to_string(length) + ":");
            digest.Update(std::string_view(bytes ? bytes : "", length));
        }
    });
    // Only the first 16 hex digits are kept per table.
    return digest.FinishHex().substr(0, 16);
}

} // namespace

std::vector<std::string> CheckWorkspaceFile(const std::filesystem::path& file) {
    std::vector<std::string> problems;
    try {
        // This is a plain connection opened without SQLITE_OPEN_CREATE, so a missing file throws
        // here and becomes the only problem.
        Connection db(file, SQLITE_OPEN_READWRITE);
        CheckSqlite(db, problems);
        CheckFolders(db, problems);
        CheckHistory(db, problems);
        CheckFiles(db, problems);
    } catch (const std::exception& error) {
        problems.push_back(error.what());
    }
    return problems;
}

std::string WorkspaceFingerprint(const std::filesystem::path& file) {
    Connection db(file, SQLITE_OPEN_READWRITE);
    std::vector<std::string> tables;
    // Tables are sorted by name so that equal workspaces produce the same text.
    db.Each("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
            [&](sqlite3_stmt* row) { tables.push_back(Text(row, 0)); });
    std::string fingerprint;
    for (const std::string& table : tables) {
        fingerprint += table + "=" + TableDigest(db, table) + "\n";
    }
    return fingerprint;
}

void Checkpoint(const std::filesystem::path& file) {
    Connection db(file, SQLITE_OPEN_READWRITE);
    // TRUNCATE also resets the log file to zero bytes. The result row is ignored.
    db.Each("PRAGMA wal_checkpoint(TRUNCATE)", [](sqlite3_stmt*) {});
}

} // namespace reliability
