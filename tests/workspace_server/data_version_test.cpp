/*
 * Tests SqliteDatabase::DataVersion with two connections, mine and theirs, on one file. The number
 * a connection reports stays the same across its own reads and commits. It changes only after the
 * other connection commits. Each test gets a fresh temporary directory and a new items table.
 */
#include "tests/support/temp_dir.h"
#include "workspace_server/storage/sqlite_database.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <gtest/gtest.h>

namespace workspace_server {
namespace {

// Two connections to one file, as two clients of one workspace have them.
class DataVersionTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir exists before path is formed and both
    // connections open it. The table mine creates is then seen by theirs.
    DataVersionTest() : path(dir.Path() / "db.sqlite"), mine(path), theirs(path) {
        mine.ExecuteScript("CREATE TABLE items (id INTEGER PRIMARY KEY, value)");
    }

    test_support::TempDir dir;
    std::filesystem::path path;
    SqliteDatabase mine;
    SqliteDatabase theirs;
};

TEST_F(DataVersionTest, ChangesOnlyWhenAnotherConnectionCommits) {
    std::int64_t start = mine.DataVersion();
    EXPECT_EQ(mine.DataVersion(), start) << "reading it changes nothing";

    mine.Execute("INSERT INTO items (value) VALUES (1)");
    {
        Transaction transaction(mine);
        mine.Execute("INSERT INTO items (value) VALUES (2)");
        transaction.Commit();
    }
    EXPECT_EQ(mine.DataVersion(), start) << "own commits do not count";

    // A single statement outside a Transaction commits on its own, so it counts as an outside
    // commit.
    theirs.Execute("INSERT INTO items (value) VALUES (3)");
    std::int64_t afterTheirs = mine.DataVersion();
    EXPECT_NE(afterTheirs, start);
    EXPECT_EQ(mine.DataVersion(), afterTheirs) << "stays until the next outside commit";
}

TEST_F(DataVersionTest, ReadsAndRolledBackWritesOfAnotherConnectionDoNotCount) {
    std::int64_t start = mine.DataVersion();
    // A read by theirs alone must not move the version mine reports.
    EXPECT_EQ(theirs.QueryInt64("SELECT COUNT(*) FROM items"), 0);
    {
        Transaction transaction(theirs);
        theirs.Execute("INSERT INTO items (value) VALUES (1)");
        // not committed: rolls back here
    }
    EXPECT_EQ(mine.DataVersion(), start);
}

} // namespace
} // namespace workspace_server
