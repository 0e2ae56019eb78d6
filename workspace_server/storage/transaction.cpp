/*
 * Implements nested transactions by keeping the Database's transactionDepth_ in step. Depth 1 is
 * the engine's own transaction; deeper levels are savepoints named by their level, so the third
 * nested one is workspace_savepoint_3.
 */
#include "workspace_server/storage/transaction.h"

#include "workspace_server/storage/storage_error.h"

namespace workspace_server {

Transaction::Transaction(Database& database, TransactionKind kind)
    : database_(database), level_(database.transactionDepth_ + 1) {
    if (level_ == 1) {
        database_.BeginTransaction(kind);
    } else {
        database_.Execute("SAVEPOINT " + SavepointName());
    }
    database_.transactionDepth_ = level_;
}

Transaction::~Transaction() {
    if (open_) {
        try {
            Rollback();
        } catch (...) {
            // The engine may already have rolled back after the failure that brought us
            // here; there is nothing left to undo.
        }
    }
}

std::string Transaction::SavepointName() const {
    return "workspace_savepoint_" + std::to_string(level_);
}

void Transaction::Commit() {
    // The depth check keeps nesting strict: an outer transaction cannot commit while an inner one
    // is still open.
    if (!open_ || database_.transactionDepth_ != level_) {
        throw StorageError(E_UNEXPECTED, "A transaction was committed out of order.");
    }
    if (level_ == 1) {
        database_.CommitTransaction();
    } else {
        database_.Execute("RELEASE " + SavepointName());
    }
    open_ = false;
    database_.transactionDepth_ = level_ - 1;
}

void Transaction::Rollback() {
    if (!open_) {
        return;
    }
    // Closed and the depth lowered before the engine call, so if the rollback throws, the
    // destructor does not try again and the depth still matches.
    open_ = false;
    database_.transactionDepth_ = level_ - 1;
    if (level_ == 1) {
        database_.RollbackTransaction();
    } else {
        database_.Execute("ROLLBACK TO " + SavepointName());
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE is needed to
        // remove it.
        database_.Execute("RELEASE " + SavepointName());
    }
}

} // namespace workspace_server
