#include "platform/settings_file.h"

#include "platform/sqlite_statement.h"

#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

static constexpr const char* kSchema = R"sql(
CREATE TABLE settings_keys (
    id INTEGER PRIMARY KEY,
    parent INTEGER REFERENCES settings_keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    CHECK ((id = 1) = (parent IS NULL))
);
CREATE UNIQUE INDEX settings_keys_by_parent ON settings_keys(parent, folded);
CREATE TABLE settings_values (
    key INTEGER NOT NULL REFERENCES settings_keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    type INTEGER NOT NULL,
    data,
    PRIMARY KEY (key, folded)
) WITHOUT ROWID;
INSERT INTO settings_keys (id, parent, name, folded) VALUES (1, NULL, '', '');
PRAGMA user_version = 1;
)sql";

// Write permission as the process has it, and the file's own write bits, which root's
// access() ignores; either being absent makes the file read-only for us.
static bool IsWritableFile(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return false;
    }
    return access(path.c_str(), W_OK) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// Device and inode: tells whether the file at a path is still the one we looked at.
static std::pair<dev_t, ino_t> FileIdentity(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return {0, 0};
    }
    return {info.st_dev, info.st_ino};
}

static std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

static bool IsCorruptionCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

SettingsFile::SettingsFile(fs::path path, Mode mode) : path_(std::move(path)), mode_(mode) {
    std::error_code error;
    bool exists = fs::exists(path_, error);
    if (mode_ == Mode::Machine) {
        if (exists && OpenConnection(true) && Inspect() != State::Usable) {
            Report("the machine-wide settings file " + path_.string() +
                   " is not a settings database this program can read; it is ignored.");
            CloseConnection();
        }
        return;
    }

    if (!exists && path_.has_parent_path()) {
        fs::create_directories(path_.parent_path(), error);
    }
    bool readOnly = exists && !IsWritableFile(path_);
    auto inspected = FileIdentity(path_);
    State state = OpenConnection(readOnly) ? Inspect() : State::Unavailable;
    if (state == State::Fresh && !readOnly) {
        state = CreateSchema() ? Inspect() : State::Unavailable;
    }
    if (state == State::Corrupt && !readOnly) {
        CloseConnection();
        // A file with another identity was already replaced by another process.
        bool replaced = FileIdentity(path_) != inspected || MoveAside();
        state =
            replaced && OpenConnection(false) && CreateSchema() ? Inspect() : State::Unavailable;
    }
    switch (state) {
    case State::Usable:
        if (writable_) {
            // A file someone switched to WAL goes back to the rollback journal; if another
            // process holds it open the switch is refused, which is harmless.
            ExecuteSql(db_, "PRAGMA journal_mode = DELETE");
        }
        return;
    case State::Newer:
        Report("the settings file " + path_.string() +
               " was written by a newer version of this program; it is left unchanged and "
               "not used.");
        break;
    default:
        Report("the settings file " + path_.string() + " cannot be used; settings are not kept.");
        break;
    }
    CloseConnection();
}

SettingsFile::~SettingsFile() {
    CloseConnection();
}

bool SettingsFile::OpenConnection(bool readOnly) {
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        CloseConnection();
        return false;
    }
    writable_ = !readOnly;
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A setting written must survive a power loss: the rollback journal commits by its
    // deletion, so the folder is synced after it too.
    ExecuteSql(db_, "PRAGMA foreign_keys = ON");
    ExecuteSql(db_, "PRAGMA synchronous = EXTRA");
    return true;
}

void SettingsFile::CloseConnection() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    writable_ = false;
}

// What the file holds: a tree we know, nothing yet, or something we must not touch.
SettingsFile::State SettingsFile::Inspect() {
    auto failure = [](int rc) {
        return IsCorruptionCode(rc) ? State::Corrupt : State::Unavailable;
    };

    SqliteStatement check(db_, "PRAGMA quick_check");
    if (int rc = check.Step(); rc != SQLITE_ROW) {
        return failure(rc);
    }
    if (check.ColumnBytes(0) != "ok") {
        return State::Corrupt;
    }

    SqliteStatement version(db_, "PRAGMA user_version");
    if (int rc = version.Step(); rc != SQLITE_ROW) {
        return failure(rc);
    }
    std::int64_t schemaVersion = version.ColumnInt(0);
    if (schemaVersion > kSchemaVersion) {
        return State::Newer;
    }
    if (schemaVersion == 0) {
        SqliteStatement objects(db_, "SELECT count(*) FROM sqlite_master");
        if (int rc = objects.Step(); rc != SQLITE_ROW) {
            return failure(rc);
        }
        return objects.ColumnInt(0) == 0 ? State::Fresh : State::Corrupt;
    }
    if (schemaVersion != kSchemaVersion) {
        return State::Corrupt;
    }

    SqliteStatement root(db_, "SELECT id, parent, name, folded FROM settings_keys "
                              "WHERE id = 1 AND parent IS NULL");
    if (int rc = root.Step(); rc != SQLITE_ROW) {
        return rc == SQLITE_DONE ? State::Corrupt : failure(rc);
    }
    SqliteStatement values(db_,
                           "SELECT key, name, folded, type, data FROM settings_values LIMIT 0");
    if (int rc = values.Run(); rc != SQLITE_DONE) {
        return failure(rc);
    }
    return State::Usable;
}

// Creates our tables in an empty database only. Another process may be creating the
// same fresh file: the immediate transaction serialises the two, and the second finds
// the schema already there.
bool SettingsFile::CreateSchema() {
    ExecuteSql(db_, "PRAGMA journal_mode = DELETE");
    HRESULT hr = RunTransaction([this]() -> HRESULT {
        SqliteStatement version(db_, "PRAGMA user_version");
        if (version.Step() != SQLITE_ROW) {
            return E_FAIL;
        }
        SqliteStatement objects(db_, "SELECT count(*) FROM sqlite_master");
        if (objects.Step() != SQLITE_ROW) {
            return E_FAIL;
        }
        if (version.ColumnInt(0) != 0 || objects.ColumnInt(0) != 0) {
            return S_OK; // not empty: Inspect judges what is there
        }
        return sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK ? S_OK : E_FAIL;
    });
    return Succeeded(hr);
}

bool SettingsFile::MoveAside() {
    std::string stamp = Timestamp();
    fs::path aside = path_.string() + ".corrupt-" + stamp;
    std::error_code error;
    for (int n = 2; fs::exists(aside, error); ++n) {
        aside = path_.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    fs::rename(path_, aside, error);
    if (error) {
        Report("the settings file " + path_.string() +
               " is damaged and could not be moved aside (" + error.message() + ").");
        return false;
    }
    // A journal left beside the damaged file belongs to it, not to the fresh one.
    fs::path journal = path_.string() + "-journal";
    if (fs::exists(journal, error)) {
        fs::rename(journal, aside.string() + "-journal", error);
    }
    Report("the settings file " + path_.string() + " was not a readable settings database; " +
           "it was moved to " + aside.string() + " and a fresh one started.");
    return true;
}

void SettingsFile::Report(const std::string& message) const {
    std::fprintf(stderr, "Explorer: %s\n", message.c_str());
}

HRESULT SettingsFile::Write(const std::function<HRESULT()>& work) {
    if (!IsWritable()) {
        return E_FAIL;
    }
    if (depth_ == 0) {
        return RunTransaction(work);
    }
    // SQLite ends a transaction on its own after some faults (disk full, I/O error); a
    // later write must not then commit by itself.
    if (sqlite3_get_autocommit(db_)) {
        failedInside_ = true;
        return E_FAIL;
    }
    ++depth_;
    HRESULT hr = work();
    --depth_;
    if (Failed(hr)) {
        failedInside_ = true;
    }
    return hr;
}

HRESULT SettingsFile::RunTransaction(const std::function<HRESULT()>& work) {
    if (ExecuteSql(db_, "BEGIN IMMEDIATE") != SQLITE_OK) {
        return E_FAIL;
    }
    depth_ = 1;
    failedInside_ = false;
    HRESULT hr = E_FAIL;
    try {
        hr = work();
    } catch (...) {
        depth_ = 0;
        ExecuteSql(db_, "ROLLBACK");
        throw;
    }
    depth_ = 0;
    bool stillOpen = !sqlite3_get_autocommit(db_);
    if (Succeeded(hr) && !failedInside_ && stillOpen && ExecuteSql(db_, "COMMIT") == SQLITE_OK) {
        return hr;
    }
    if (!sqlite3_get_autocommit(db_)) {
        ExecuteSql(db_, "ROLLBACK");
    }
    return Failed(hr) ? hr : E_FAIL;
}

} // namespace platform
