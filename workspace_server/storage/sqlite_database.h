#pragma once

#include "workspace_server/storage/database.h"

#include <chrono>
#include <filesystem>
#include <string>

struct sqlite3;

namespace workspace_server {

struct SqliteOptions {
    // How long a write waits for another connection's write lock before it fails.
    std::chrono::milliseconds busyTimeout{5000};
    bool createIfMissing = true;
    // A file that may sit on a shared drive keeps the rollback journal (WAL's shared memory
    // does not work there).
    bool rollbackJournal = false;
    // How the messages name the file and who holds its write lock.
    std::string fileName = "The workspace file";
    std::string busyText = "The workspace is busy: another client";
    // An existing file is checked whole before anything is written to it: a damaged
    // file, or one without `markerTable` (an empty file, another program's database), is
    // refused with a message naming it and left as it was. The check reads every page,
    // so only a client's own open asks for it, not every connection.
    bool verifyExisting = false;
    std::string markerTable;
    std::string markerMissingText = "holds no workspace";
};

// A Database over one SQLite file: WAL journal (readers never wait for a writer; unless the
// options ask for the rollback journal), foreign keys on, every commit synced to the disk
// before it returns (durable through a power loss), and a busy timeout. A write
// transaction begins
// with BEGIN IMMEDIATE, so a second writer waits for the lock up to the busy timeout and
// then fails with STG_E_LOCKVIOLATION and a message that says so.
class SqliteDatabase final : public Database {
public:
    // Opens the file; throws StorageError when it cannot be opened or is no database.
    explicit SqliteDatabase(const std::filesystem::path& file, SqliteOptions options = {});
    ~SqliteDatabase() override;

    const std::filesystem::path& Path() const { return path_; }

    void ExecuteScript(std::string_view sql) override;
    std::int64_t LastInsertId() const override;
    std::int64_t Changes() const override;
    int SchemaVersion() override;
    void SetSchemaVersion(int version) override;
    // PRAGMA data_version: one look at the file header (or the WAL index); no write lock.
    std::int64_t DataVersion() override;
    void SetStopCheck(std::function<bool()> stop) override;

protected:
    std::unique_ptr<Statement> CreateStatement(std::string_view sql) override;
    void BeginTransaction(TransactionKind kind) override;
    void CommitTransaction() override;
    void RollbackTransaction() override;

private:
    void Configure();
    void VerifyExisting();
    bool HasTable(const std::string& name);
    std::string Named() const;

    std::filesystem::path path_;
    SqliteOptions options_;
    sqlite3* connection_ = nullptr;
    std::function<bool()> stop_;
};

} // namespace workspace_server
