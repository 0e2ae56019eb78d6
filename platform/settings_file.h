#pragma once

#include "platform/hresult.h"

#include <filesystem>
#include <functional>

struct sqlite3;

namespace platform {

// One SQLite file holding a settings tree: opens it in a state that is safe to use, or
// not at all, and runs the writes as transactions.
//
// Opening a user file creates it (and its folder) when missing. A file that is not a
// settings database (not SQLite, damaged, or tables we do not know) is moved aside with
// a ".corrupt-YYYYMMDD-HHMMSS" suffix and a fresh file takes its place, so every value
// reads as missing; this is reported once on stderr. A file written by a newer program
// (a higher schema version) is left untouched and not used. A file that the process may
// not write, or whose write permission bits are all clear, is opened read-only: reads
// work and writes fail. The write-bit rule makes "chmod a-w" effective for root too.
//
// A machine file is only ever read: missing or unusable, it is simply not open.
//
// The file uses the rollback journal (it may sit on a network file system), a busy
// timeout, and foreign keys. Only one thread uses a SettingsFile at a time.
class SettingsFile {
public:
    enum class Mode { User, Machine };

    static constexpr int kSchemaVersion = 1;
    static constexpr int kBusyTimeoutMs = 5000;

    SettingsFile(std::filesystem::path path, Mode mode);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    bool IsOpen() const { return db_ != nullptr; }
    bool IsWritable() const { return db_ != nullptr && writable_; }

    // The connection, for the tree's statements (and for tests that provoke faults).
    sqlite3* Connection() const { return db_; }

    // Runs `work` inside one write transaction (BEGIN IMMEDIATE) and commits when it
    // succeeds; a failure rolls everything back. Called again from inside `work`, it
    // joins the open transaction, and any failure inside makes the whole one roll back.
    HRESULT Write(const std::function<HRESULT()>& work);

private:
    enum class State { Usable, Fresh, Corrupt, Newer, Unavailable };

    bool OpenConnection(bool readOnly);
    void CloseConnection();
    State Inspect();
    bool CreateSchema();
    bool MoveAside();
    void Report(const std::string& message) const;
    HRESULT RunTransaction(const std::function<HRESULT()>& work);

    std::filesystem::path path_;
    Mode mode_;
    sqlite3* db_ = nullptr;
    bool writable_ = false;
    int depth_ = 0;
    bool failedInside_ = false;
};

} // namespace platform
