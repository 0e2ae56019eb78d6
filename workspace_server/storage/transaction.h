#pragma once

#include "workspace_server/storage/database.h"

namespace workspace_server {

// One unit of work that commits whole or changes nothing. The outermost Transaction on a
// connection begins a real transaction; one opened inside it becomes a savepoint, so a
// store operation that protects its own steps composes with the service operation around
// it. Leaving the scope without Commit rolls back (an exception unwinding does exactly
// that). Transactions nest strictly: the inner one ends before the outer one. Only the
// outermost one's kind counts, so an operation that may write opens its outermost
// transaction as Write.
class Transaction {
public:
    explicit Transaction(Database& database, TransactionKind kind = TransactionKind::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    void Rollback();

private:
    std::string SavepointName() const;

    Database& database_;
    int level_;
    bool open_ = true;
};

} // namespace workspace_server
