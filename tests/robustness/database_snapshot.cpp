/*
 * Helpers the robustness tests use to inspect a database file from outside the code under test:
 * its integrity report, a digest of its committed rows, its raw bytes and the files SQLite keeps
 * beside it. The two database checks each open their own connection, turn every result row into
 * type-tagged text, and then strip or hash that text.
 */
#include "tests/robustness/database_snapshot.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sqlite3.h>
#include <stdexcept>

namespace robustness {

namespace fs = std::filesystem;

namespace {

// A read-write connection of the checks' own: it rolls back a journal a failed write
// left behind, as the next program to open the file would.
class CheckConnection {
public:
    explicit CheckConnection(const fs::path& file) {
        // Without SQLITE_OPEN_CREATE a missing file is an error, which is thrown together with the
        // connection's message.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // On failure sqlite3_open_v2 usually still hands back a connection, which carries the
            // error message and must be closed.
            std::string message = db_ ? sqlite3_errmsg(db_) : "no connection";
            sqlite3_close_v2(db_);
            throw std::runtime_error("cannot open " + file.string() + ": " + message);
        }
        // Waits up to two seconds for another connection's locks instead of failing at once with
        // SQLITE_BUSY.
        sqlite3_busy_timeout(db_, 2000);
    }
    ~CheckConnection() { sqlite3_close_v2(db_); }
    CheckConnection(const CheckConnection&) = delete;
    CheckConnection& operator=(const CheckConnection&) = delete;

    // Each row's columns joined into one text; an error becomes one "error: ..." row.
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            return {"error: " + std::string(sqlite3_errmsg(db_))};
        }
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            rows.push_back(RowText(statement));
        }
        // A step that stops on anything but SQLITE_DONE adds its error as one last row after the
        // rows already read.
        if (result != SQLITE_DONE) {
            rows.push_back("error: " + std::string(sqlite3_errmsg(db_)));
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    static std::string RowText(sqlite3_stmt* statement) {
        std::string text;
        // Each column becomes its type code, a colon, its bytes and a separator byte: an integer 5
        // reads "1:5" followed by the separator.
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const void* bytes = sqlite3_column_blob(statement, column);
            int size = sqlite3_column_bytes(statement, column);
            text += std::to_string(sqlite3_column_type(statement, column)) + ":";
            // A NULL column has no blob pointer and is written with no bytes.
            text.append(static_cast<const char*>(bytes ? bytes : ""), bytes ? size : 0);
            text += '\x1f';
        }
        return text;
    }

    sqlite3* db_ = nullptr;
};

// Doubles each double quote so any table name can be used as a quoted identifier.
std::string QuotedName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

} // namespace

std::string IntegrityOf(const fs::path& file) {
    CheckConnection connection(file);
    std::string result;
    for (const std::string& row : connection.Rows("PRAGMA integrity_check")) {
        // Drops the type code and colon before the column and the separator after it, so "3:ok"
        // plus the separator becomes "ok"; several rows are joined with nothing between them.
        result += row.substr(row.find(':') + 1, row.size() - row.find(':') - 2);
    }
    return result;
}

std::string ContentDigest(const fs::path& file) {
    CheckConnection connection(file);
    std::string digest;
    for (const std::string& row :
         connection.Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        std::string name = row.substr(row.find(':') + 1, row.size() - row.find(':') - 2);
        std::vector<std::string> rows = connection.Rows("SELECT * FROM " + QuotedName(name));
        // Sorting first makes the hash independent of the order in which SQLite returns the rows.
        std::sort(rows.begin(), rows.end());
        std::size_t hash = 0;
        for (const std::string& text : rows) {
            // Each row's hash is folded into the running value in sorted order, so both which rows
            // exist and what they hold change the result.
            hash = hash * 1000003u ^ std::hash<std::string>{}(text);
        }
        digest += name + ": " + std::to_string(rows.size()) + ", " + std::to_string(hash) + "\n";
    }
    return digest;
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing or unreadable file gives an empty string, because the stream then yields no
    // characters.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& file, const std::string& bytes) {
    // Truncates, so the file holds exactly these bytes; an empty string leaves an empty file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FilesBeside(const fs::path& file) {
    std::vector<std::string> names;
    std::string prefix = file.filename().string();
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        std::string name = entry.path().filename().string();
        // Prefix match: for settings.db this picks up the file itself and names such as
        // settings.db-journal or settings.db-wal.
        if (name.compare(0, prefix.size(), prefix) == 0) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace robustness
