#pragma once

#include "workspace_server/storage/statement.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace workspace_server {

class Database;

// What a transaction may do: Read takes a consistent snapshot, Write takes the
// database's write lock at once, so a writer meeting another writer waits up front
// instead of failing halfway.
enum class TransactionKind { Read, Write };

// A prepared statement borrowed from its database's cache for one use; it goes back,
// rewound and with its parameters cleared, when the Query goes out of scope. Values
// always travel as bound parameters: text from a request never becomes SQL.
class Query {
public:
    Query(Query&& other) noexcept = default;
    Query& operator=(Query&&) = delete;
    ~Query();

    Query& Bind(int index, const DbValue& value);
    // Binds the values to the parameters 1, 2, ... in order.
    Query& BindAll(std::initializer_list<DbValue> values);

    // True when a row is ready.
    bool Step();
    // Steps to the end, ignoring rows.
    void Run();

    bool IsNull(int column) const { return statement_->IsNull(column); }
    std::int64_t Int64(int column) const { return statement_->ColumnInt64(column); }
    int Int(int column) const { return static_cast<int>(statement_->ColumnInt64(column)); }
    bool Bool(int column) const { return statement_->ColumnInt64(column) != 0; }
    double Double(int column) const { return statement_->ColumnDouble(column); }
    std::string Text(int column) const { return statement_->ColumnText(column); }
    // The text without a copy; it holds until the next step.
    std::string_view TextView(int column) const { return statement_->ColumnBytes(column); }
    DbValue::Kind Kind(int column) const { return statement_->ColumnKind(column); }

private:
    friend class Database;
    Query(Database& database, std::string sql, std::unique_ptr<Statement> statement);

    Database* database_;
    std::string sql_;
    std::unique_ptr<Statement> statement_;
};

// A connection to one database, independent of the engine, so that another engine
// (PostgreSQL) can stand behind the stores without touching them.
//
// Failures throw StorageError (see storage_error.h); the service boundary catches it.
// SQL text must be fixed text written in the code, with "?" marks for every value;
// prepared statements are cached by their SQL text and reused. A connection is used by
// one thread at a time, and every Query must end before its Database.
class Database {
public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    virtual ~Database() = default;

    // A cached prepared statement for this SQL (a second one while the first is in use).
    Query Prepare(std::string_view sql);

    // Runs one statement to the end with the given parameters.
    void Execute(std::string_view sql, std::initializer_list<DbValue> parameters = {});
    // The first column of the first row, or nothing when there is no row or it is null.
    std::optional<std::int64_t> QueryInt64(std::string_view sql,
                                           std::initializer_list<DbValue> parameters = {});
    std::optional<std::string> QueryText(std::string_view sql,
                                         std::initializer_list<DbValue> parameters = {});

    // Runs SQL text of one or more statements without parameters (schema scripts).
    virtual void ExecuteScript(std::string_view sql) = 0;

    // The row id given by the last insert, and the rows changed by the last statement.
    virtual std::int64_t LastInsertId() const = 0;
    virtual std::int64_t Changes() const = 0;

    // The version of the schema the file holds (0 for a new, empty database).
    virtual int SchemaVersion() = 0;
    virtual void SetSchemaVersion(int version) = 0;

    // A number that changes whenever another connection commits to the database, and
    // only then: this connection's own commits leave it as it is. Cheap enough to poll.
    virtual std::int64_t DataVersion() = 0;

    // While set, a running statement asks `stop` every few thousand steps and ends with
    // E_ABORT once it answers true, so a long read can be cancelled or timed out from its
    // own thread. An empty function removes the check.
    virtual void SetStopCheck(std::function<bool()> stop) = 0;

    // How many Transaction objects are open on this connection.
    int TransactionDepth() const { return transactionDepth_; }

protected:
    virtual std::unique_ptr<Statement> CreateStatement(std::string_view sql) = 0;

    virtual void BeginTransaction(TransactionKind kind) = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;

    // Engines call this in their destructor, before the connection closes.
    void ClearStatementCache() { cache_.clear(); }

private:
    friend class Query;
    friend class Transaction;

    void GiveBack(std::string sql, std::unique_ptr<Statement> statement);

    std::unordered_map<std::string, std::vector<std::unique_ptr<Statement>>> cache_;
    int transactionDepth_ = 0;
};

} // namespace workspace_server
