/*
 * Tests the SqliteDatabase wrapper against real files: connection settings, values bound and read
 * back, insert ids and change counts, reuse of prepared statements, error codes, nested
 * transactions, errors on open, and two connections sharing one file. The fixture gives each test
 * a fresh file with an items table. TwoConnections opens a second connection on the same file to
 * show the write-ahead log (WAL) behaviour: readers are not blocked by a writer, and a writer is
 * blocked by a held lock until the busy timeout ends.
 */
#include "tests/support/temp_dir.h"
#include "tests/workspace_server/workspace_fixture.h"
#include "workspace_server/storage/sqlite_database.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

namespace workspace_server {
namespace {

using namespace std::chrono_literals;
using testing::CodeOf;

class SqliteDatabaseTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir and path exist before db opens the file. The
    // value column has no type, so each bound kind is stored as given, and note is UNIQUE so that
    // a unique violation can be provoked.
    SqliteDatabaseTest() : path(dir.Path() / "db.sqlite"), db(path) {
        db.ExecuteScript("CREATE TABLE items (id INTEGER PRIMARY KEY, value, note TEXT UNIQUE)");
    }

    // Gives -1 if the count returns no value.
    std::int64_t Count() { return db.QueryInt64("SELECT COUNT(*) FROM items").value_or(-1); }

    test_support::TempDir dir;
    std::filesystem::path path;
    SqliteDatabase db;
};

// WAL lets a reader work while another connection writes. Synchronous 2 is FULL, and the busy
// timeout defaults to 5000 ms.
TEST_F(SqliteDatabaseTest, ConfiguresTheConnection) {
    EXPECT_EQ(db.QueryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.QueryInt64("PRAGMA foreign_keys"), 1);
    EXPECT_EQ(db.QueryInt64("PRAGMA synchronous"), 2); // FULL: a commit survives a power loss
    EXPECT_EQ(db.QueryInt64("PRAGMA busy_timeout"), 5000);
}

struct RoundTrip {
    const char* label;
    DbValue value;
};

// Each case empties the table, binds the value as a parameter and reads it back. The stored kind
// must match, so the int64 limits do not become reals, empty text does not become null, and the
// blob keeps its zero and 0xff bytes, all four of them.
TEST_F(SqliteDatabaseTest, ValuesComeBackAsTheyWereBound) {
    const RoundTrip cases[] = {
        {"null", DbValue()},
        {"zero", DbValue(0)},
        {"largest integer", DbValue(std::numeric_limits<std::int64_t>::max())},
        {"smallest integer", DbValue(std::numeric_limits<std::int64_t>::min())},
        {"real", DbValue(-12.625)},
        {"text", DbValue("plain")},
        {"empty text", DbValue("")},
        {"unicode", DbValue("Ünïcødé ✓ 日本語 °C")},
        {"quotes", DbValue("O'Brien said \"hi\"; --")},
        {"blob with zero bytes", DbValue::Blob(std::string("a\0b\xff", 4))},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.label);
        db.Execute("DELETE FROM items");
        db.Execute("INSERT INTO items (value) VALUES (?)", {c.value});
        Query query = db.Prepare("SELECT value FROM items");
        ASSERT_TRUE(query.Step());
        ASSERT_EQ(query.Kind(0), c.value.GetKind());
        switch (c.value.GetKind()) {
        case DbValue::Kind::Null:
            EXPECT_TRUE(query.IsNull(0));
            break;
        case DbValue::Kind::Integer:
            EXPECT_EQ(query.Int64(0), c.value.Integer());
            break;
        case DbValue::Kind::Real:
            EXPECT_EQ(query.Double(0), c.value.Real());
            break;
        case DbValue::Kind::Text:
            EXPECT_EQ(query.Text(0), c.value.Text());
            break;
        case DbValue::Kind::Blob:
            // Blob bytes are read through Text, which must keep the embedded zero byte.
            EXPECT_EQ(query.Text(0), c.value.Bytes());
            break;
        }
        // Exactly one row must come back.
        EXPECT_FALSE(query.Step());
    }
}

// The texts are bound, never parsed as SQL, so "?" and "?1" inside them are not taken as parameter
// markers. A count of 6 shows that no statement in them ran.
TEST_F(SqliteDatabaseTest, HostileTextIsStoredVerbatimAndHarmless) {
    const char* texts[] = {"'; DROP TABLE items; --",
                           "\"; DELETE FROM items; --",
                           "Robert'); DROP TABLE items;--",
                           "1 OR 1=1",
                           "?",
                           "?1"};
    for (const char* text : texts) {
        db.Execute("INSERT INTO items (note) VALUES (?)", {text});
    }
    EXPECT_EQ(Count(), 6);
    for (const char* text : texts) {
        EXPECT_EQ(db.QueryText("SELECT note FROM items WHERE note = ?", {text}), text);
    }
}

// Insert ids are the rowids 1 and 2. Changes counts the rows touched by the last statement, here
// both rows. A query that finds no row gives an empty optional.
TEST_F(SqliteDatabaseTest, ReportsInsertIdsAndChanges) {
    db.Execute("INSERT INTO items (note) VALUES (?)", {"a"});
    EXPECT_EQ(db.LastInsertId(), 1);
    db.Execute("INSERT INTO items (note) VALUES (?)", {"b"});
    EXPECT_EQ(db.LastInsertId(), 2);
    db.Execute("UPDATE items SET value = 1");
    EXPECT_EQ(db.Changes(), 2);
    EXPECT_FALSE(db.QueryInt64("SELECT id FROM items WHERE note = ?", {"none"}).has_value());
}

// Preparing the same SQL while the outer query is still stepping must give a separate statement;
// otherwise the outer query would lose its place and not return "b".
TEST_F(SqliteDatabaseTest, AStatementInUseIsNotHandedOutTwice) {
    db.Execute("INSERT INTO items (note) VALUES ('a'), ('b')");
    Query outer = db.Prepare("SELECT note FROM items ORDER BY id");
    ASSERT_TRUE(outer.Step());
    {
        Query inner = db.Prepare("SELECT note FROM items ORDER BY id");
        ASSERT_TRUE(inner.Step());
        EXPECT_EQ(inner.Text(0), "a");
    }
    ASSERT_TRUE(outer.Step());
    EXPECT_EQ(outer.Text(0), "b");
}

// When a Query is destroyed its statement is returned with its bindings cleared. The unbound
// parameter is then NULL, and note = NULL matches no row, so the count is 0.
TEST_F(SqliteDatabaseTest, AReturnedStatementStartsAfresh) {
    db.Execute("INSERT INTO items (note) VALUES ('a'), ('b')");
    {
        Query first = db.Prepare("SELECT COUNT(*) FROM items WHERE note = ?");
        first.Bind(1, "a");
        ASSERT_TRUE(first.Step());
        EXPECT_EQ(first.Int64(0), 1);
    }
    Query second = db.Prepare("SELECT COUNT(*) FROM items WHERE note = ?");
    ASSERT_TRUE(second.Step()); // its parameter was cleared: it matches nothing
    EXPECT_EQ(second.Int64(0), 0);
}

struct FailureCase {
    const char* label;
    const char* sql;
    HRESULT code;
};

// Text holding two statements is refused as a whole. The count of 1 afterwards shows that the
// DELETE never ran and that the connection still works.
TEST_F(SqliteDatabaseTest, FailuresCarryTheirCode) {
    db.Execute("INSERT INTO items (note) VALUES ('taken')");
    const FailureCase cases[] = {
        {"bad syntax", "SELEC 1", DB_E_ERRORSINCOMMAND},
        {"unknown table", "SELECT * FROM nothing", DB_E_ERRORSINCOMMAND},
        {"unique violation", "INSERT INTO items (note) VALUES ('taken')", DB_E_INTEGRITYVIOLATION},
        {"two statements", "SELECT 1; DELETE FROM items", DB_E_ERRORSINCOMMAND},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(CodeOf([&] { db.Execute(c.sql); }), c.code);
    }
    // A failed statement leaves the connection usable.
    EXPECT_EQ(Count(), 1);
}

// After Commit the depth returns to 0, so a later transaction starts fresh.
TEST_F(SqliteDatabaseTest, ATransactionCommitsWhole) {
    {
        Transaction transaction(db);
        db.Execute("INSERT INTO items (note) VALUES ('a')");
        db.Execute("INSERT INTO items (note) VALUES ('b')");
        transaction.Commit();
    }
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(db.TransactionDepth(), 0);
}

// The exception leaves the transaction without a Commit, and its destructor undoes both the insert
// and the update. The NULL value shows that the update was undone too.
TEST_F(SqliteDatabaseTest, ATransactionThatFailsMidwayChangesNothing) {
    db.Execute("INSERT INTO items (note) VALUES ('taken')");
    HRESULT code = CodeOf([&] {
        Transaction transaction(db);
        db.Execute("INSERT INTO items (note) VALUES ('new')");
        db.Execute("UPDATE items SET value = 'changed'");
        db.Execute("INSERT INTO items (note) VALUES ('taken')"); // fails
        transaction.Commit();
    });
    EXPECT_EQ(code, DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(db.QueryInt64("SELECT 1 FROM items WHERE value IS NULL").has_value());
    EXPECT_EQ(db.TransactionDepth(), 0);
}

// An inner transaction destroyed without Commit undoes only its own insert. A committed inner one
// becomes part of the outer and is saved only when the outer commits.
TEST_F(SqliteDatabaseTest, AnInnerTransactionRollsBackAloneAndCommitsWithTheOuter) {
    {
        Transaction outer(db);
        db.Execute("INSERT INTO items (note) VALUES ('outer')");
        {
            Transaction inner(db);
            db.Execute("INSERT INTO items (note) VALUES ('discarded')");
            EXPECT_EQ(db.TransactionDepth(), 2);
        } // rolled back
        {
            Transaction inner(db);
            db.Execute("INSERT INTO items (note) VALUES ('kept')");
            inner.Commit();
        }
        EXPECT_EQ(db.TransactionDepth(), 1);
        outer.Commit();
    }
    EXPECT_EQ(Count(), 2);
    EXPECT_FALSE(db.QueryInt64("SELECT 1 FROM items WHERE note = 'discarded'").has_value());
}

// Committing the inner transaction does not save its work to the file, because the outer rollback
// still discards it.
TEST_F(SqliteDatabaseTest, AnOuterRollbackUndoesCommittedInnerWork) {
    {
        Transaction outer(db);
        Transaction inner(db);
        db.Execute("INSERT INTO items (note) VALUES ('inner')");
        inner.Commit();
        outer.Rollback();
    }
    EXPECT_EQ(Count(), 0);
}

// The outer transaction cannot commit while the inner one is open. Both are then destroyed without
// Commit, inner first.
TEST_F(SqliteDatabaseTest, CommittingOutOfOrderIsRefused) {
    Transaction outer(db);
    Transaction inner(db);
    EXPECT_EQ(CodeOf([&] { outer.Commit(); }), E_UNEXPECTED);
}

// With createIfMissing off, opening a missing file fails and creates no empty file.
TEST(SqliteDatabaseOpen, AMissingFileIsNotCreatedWhenNotWanted) {
    test_support::TempDir dir;
    SqliteOptions options;
    options.createIfMissing = false;
    EXPECT_EQ(CodeOf([&] { SqliteDatabase db(dir / "missing.vxws", options); }),
              STG_E_FILENOTFOUND);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.vxws"));
}

// The text is longer than a database header, so the check rejects the content itself, not a short
// file.
TEST(SqliteDatabaseOpen, AFileThatIsNoDatabaseIsRefused) {
    test_support::TempDir dir;
    std::ofstream(dir / "text.vxws") << "This is a text file, not a workspace, long enough to "
                                        "fill the header of a database file and then some more.";
    EXPECT_EQ(CodeOf([&] { SqliteDatabase db(dir / "text.vxws"); }), STG_E_INVALIDHEADER);
}

// A file in a folder that does not exist fails with the same code as a missing file.
TEST(SqliteDatabaseOpen, AFolderThatDoesNotExistCannotHoldTheFile) {
    test_support::TempDir dir;
    EXPECT_EQ(CodeOf([&] { SqliteDatabase db(dir / "no" / "such" / "x.vxws"); }),
              STG_E_FILENOTFOUND);
}

// The second connection is opened after the table exists, with a 200 ms busy timeout, so the lock
// test does not wait the full default.
class TwoConnections : public ::testing::Test {
protected:
    TwoConnections() : first(dir / "shared.vxws") {
        first.ExecuteScript("CREATE TABLE items (id INTEGER PRIMARY KEY, note TEXT)");
        SqliteOptions impatient;
        impatient.busyTimeout = 200ms;
        second = std::make_unique<SqliteDatabase>(dir / "shared.vxws", impatient);
    }

    test_support::TempDir dir;
    SqliteDatabase first;
    std::unique_ptr<SqliteDatabase> second;
};

// While the first connection holds an uncommitted insert, the second one still reads without
// waiting and counts 1.
TEST_F(TwoConnections, OneReadsWhileTheOtherWrites) {
    first.Execute("INSERT INTO items (note) VALUES ('committed')");
    Transaction writing(first);
    first.Execute("INSERT INTO items (note) VALUES ('pending')");
    // The reader is not blocked by the writer and sees only committed rows.
    EXPECT_EQ(second->QueryInt64("SELECT COUNT(*) FROM items"), 1);
    writing.Commit();
    EXPECT_EQ(second->QueryInt64("SELECT COUNT(*) FROM items"), 2);
}

// A read transaction fixes its snapshot: the count stays 1 after the other connection inserts, and
// ending the read shows 2.
TEST_F(TwoConnections, AReadTransactionKeepsItsSnapshot) {
    first.Execute("INSERT INTO items (note) VALUES ('one')");
    Transaction reading(*second, TransactionKind::Read);
    EXPECT_EQ(second->QueryInt64("SELECT COUNT(*) FROM items"), 1);
    first.Execute("INSERT INTO items (note) VALUES ('two')");
    EXPECT_EQ(second->QueryInt64("SELECT COUNT(*) FROM items"), 1);
    reading.Commit();
    EXPECT_EQ(second->QueryInt64("SELECT COUNT(*) FROM items"), 2);
}

// The insert makes the first connection hold the write lock. The second connection's Transaction
// constructor waits about 200 ms, then throws STG_E_LOCKVIOLATION, and its message names the busy
// state and the timeout.
TEST_F(TwoConnections, AWriteMeetingAHeldLockWaitsThenFailsCleanly) {
    Transaction holding(first);
    first.Execute("INSERT INTO items (note) VALUES ('held')");

    auto started = std::chrono::steady_clock::now();
    try {
        Transaction waiting(*second);
        ADD_FAILURE() << "the second writer got the lock";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Code(), STG_E_LOCKVIOLATION);
        EXPECT_NE(std::string(error.what()).find("busy"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("200 ms"), std::string::npos) << error.what();
    }
    // The lower bound shows that the timeout was really waited out. The upper bound shows that it
    // was not the 5000 ms default.
    auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, 150ms);
    EXPECT_LT(waited, 5s);
    // A failed start must leave no transaction open on the second connection.
    EXPECT_EQ(second->TransactionDepth(), 0);

    // Once the lock is free the same connection writes normally.
    holding.Commit();
    Transaction writing(*second);
    second->Execute("INSERT INTO items (note) VALUES ('later')");
    writing.Commit();
    EXPECT_EQ(first.QueryInt64("SELECT COUNT(*) FROM items"), 2);
}

} // namespace
} // namespace workspace_server
