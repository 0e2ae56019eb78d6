/*
 * Exercises the file store, which keeps a File object's content as one metadata row plus chunk
 * rows of a fixed size. The tests check that bytes come back exactly and that chunks are filled to
 * the chunk size whatever piece sizes the source hands over. They also check that a failing or
 * rolled-back store leaves the earlier content. Further tests cover damage found on read,
 * single-user check-out, copying content, deletion with the object and upgrading an old schema.
 * Fixture helpers read content back through the store's callback and query the chunk table with
 * SQL, so each test sees both the public result and the stored layout.
 */
#include "tests/workspace_server/workspace_fixture.h"
#include "workspace_server/model/file_checksum.h"
#include "workspace_server/model/file_store.h"
#include "workspace_server/model/schema.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace workspace_server {
namespace {

using testing::CodeOf;
using testing::kAuthor;

// Every expected chunk list below is built from this size, so the cases follow whatever value the
// store uses.
constexpr std::size_t kChunk = FileStore::kChunkSize;

// Bytes in which every byte value occurs, in a pattern that does not repeat at the chunk
// size, so a chunk written in the wrong place shows.
std::string PatternBytes(std::size_t size, std::size_t offset = 0) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        std::size_t at = offset + i;
        // Worked values: at 0 gives 0, at 1 gives 7, at 251 gives (1757 + 1) & 0xff = 222. A
        // nonzero offset produces a different stream of the same length, which later tests use to
        // tell contents apart.
        bytes[i] = static_cast<char>((at * 7 + at / 251) & 0xff);
    }
    return bytes;
}

class FileStoreTest : public testing::WorkspaceFixture {
protected:
    FileStore& Files() { return store->Files(); }

    Oid NewFile(const char* name = "Line List.xlsx") { return NewObject("File", name); }

    // Read hands the content over in pieces through the callback; appending them in call order
    // rebuilds the whole file.
    std::string ReadAll(Oid oid) {
        std::string content;
        Files().Read(oid, [&](std::string_view bytes) { content += bytes; });
        return content;
    }

    // Reads the lengths of the chunk rows straight from the table in position order, so a test
    // checks the layout without going through the store; an OID with no chunk rows gives an empty
    // list.
    std::vector<std::int64_t> ChunkSizes(Oid oid) {
        std::vector<std::int64_t> sizes;
        Query query = store->GetDatabase().Prepare(
            "SELECT length(data) FROM file_chunks WHERE oid = ? ORDER BY position");
        query.Bind(1, oid);
        while (query.Step()) {
            sizes.push_back(query.Int64(0));
        }
        return sizes;
    }

    // Runs SQL directly on the workspace database, bypassing the store's own checks, so rows can
    // be put into states the store's methods do not produce.
    void Sql(std::string_view sql, std::initializer_list<DbValue> parameters) {
        store->GetDatabase().Execute(sql, parameters);
    }
};

TEST_F(FileStoreTest, ContentComesBackByteExactInWholeChunks) {
    std::string everyByte;
    for (int value = 0; value < 256; ++value) {
        everyByte += static_cast<char>(value);
    }
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::int64_t> chunks;
    };
    const std::int64_t whole = static_cast<std::int64_t>(kChunk);
    // Each case gives the expected chunk lengths. Only the last chunk is shorter than kChunk, and
    // empty content has no chunk rows at all. For example, kChunk * 5 / 2 bytes split into two
    // full chunks and one of kChunk / 2.
    const Case cases[] = {
        {"empty", "", {}},
        {"every byte value", everyByte, {256}},
        {"one byte short of a chunk", PatternBytes(kChunk - 1), {whole - 1}},
        {"exactly one chunk", PatternBytes(kChunk), {whole}},
        {"one chunk and one byte", PatternBytes(kChunk + 1), {whole, 1}},
        {"two and a half chunks", PatternBytes(kChunk * 5 / 2), {whole, whole, whole / 2}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Oid oid = NewFile();
        StoredFile stored = Files().Store(oid, "data.bin", test.content);
        EXPECT_EQ(stored.oid, oid);
        EXPECT_EQ(stored.fileName, "data.bin");
        EXPECT_EQ(stored.size, static_cast<std::int64_t>(test.content.size()));
        EXPECT_EQ(stored.sha256, FileChecksum::HexOf(test.content));
        EXPECT_FALSE(stored.IsCheckedOut());
        EXPECT_EQ(ChunkSizes(oid), test.chunks);
        EXPECT_EQ(Files().ChunkCount(oid), static_cast<std::int64_t>(test.chunks.size()));
        // A mismatch reported through EXPECT_TRUE prints none of the content, where EXPECT_EQ
        // would print both strings in full.
        EXPECT_TRUE(ReadAll(oid) == test.content);
    }
}

TEST_F(FileStoreTest, ASourceGivingSmallPiecesStillFillsWholeChunks) {
    std::string content = PatternBytes(2 * kChunk + 10);
    std::size_t offset = 0;
    Oid oid = NewFile();
    // The source writes into the buffer it is given and returns how many bytes it wrote. It never
    // gives more than 7777 bytes per call and returns 0 once the content is used up, which marks
    // the end.
    Files().Store(oid, "pieces.bin", [&](char* buffer, std::size_t capacity) {
        std::size_t size = std::min({capacity, content.size() - offset, std::size_t{7777}});
        std::copy_n(content.data() + offset, size, buffer);
        offset += size;
        return size;
    });
    const std::int64_t whole = static_cast<std::int64_t>(kChunk);
    // Pieces of 7777 bytes do not line up with kChunk, yet the chunks are still full, so the store
    // keeps asking the source until a chunk is filled rather than writing one row per call.
    EXPECT_EQ(ChunkSizes(oid), (std::vector<std::int64_t>{whole, whole, 10}));
    EXPECT_TRUE(ReadAll(oid) == content);
}

TEST_F(FileStoreTest, StoringAgainReplacesTheContentAndKeepsTheCheckOut) {
    Oid oid = NewFile();
    Files().Store(oid, "a.bin", PatternBytes(3 * kChunk));
    Files().CheckOut(oid, "j.doe", "/home/j.doe/a.bin");
    // Going from three chunks to five bytes checks that the old chunk rows are removed, not just
    // overwritten. The returned record also still carries the check-out made before.
    StoredFile stored = Files().Store(oid, "a.bin", "short");
    EXPECT_EQ(stored.size, 5);
    EXPECT_EQ(Files().ChunkCount(oid), 1);
    EXPECT_EQ(ReadAll(oid), "short");
    EXPECT_EQ(stored.checkedOutBy, "j.doe");
    EXPECT_EQ(stored.workingCopy, "/home/j.doe/a.bin");
}

TEST_F(FileStoreTest, ASourceFailingMidwayLeavesTheOldContent) {
    Oid oid = NewFile();
    Files().Store(oid, "a.bin", "old content");
    std::size_t given = 0;
    auto failing = [&](char* buffer, std::size_t capacity) -> std::size_t {
        // The source fills every buffer fully and throws on the first call after more than kChunk
        // bytes have been handed out. The failure therefore comes after at least one full chunk
        // could have been written.
        if (given > kChunk) {
            throw StorageError(E_FAIL, "read error");
        }
        std::fill_n(buffer, capacity, 'x');
        given += capacity;
        return capacity;
    };
    // The source's code must reach the caller, and the name, content and chunk count must all
    // still be those of the earlier store.
    EXPECT_EQ(CodeOf([&] { Files().Store(oid, "b.bin", failing); }), E_FAIL);
    EXPECT_EQ(Files().Get(oid).fileName, "a.bin");
    EXPECT_EQ(ReadAll(oid), "old content");
    EXPECT_EQ(Files().ChunkCount(oid), 1);
}

TEST_F(FileStoreTest, OnlyFileObjectsHoldFiles) {
    Oid pump = NewObject("CentrifugalPump", "P-101A");
    Oid empty = NewFile("Empty.txt");
    // Storing into or reading a non-File object is an argument error. An unknown OID, or a File
    // object never given content, is reported as not found, while Find answers with an empty
    // result instead of throwing.
    EXPECT_EQ(CodeOf([&] { Files().Store(pump, "x", "bytes"); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { Files().Store(99999, "x", "bytes"); }), DB_E_NOTFOUND);
    EXPECT_EQ(CodeOf([&] { Files().Get(pump); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { Files().Get(99999); }), DB_E_NOTFOUND);
    EXPECT_EQ(CodeOf([&] { Files().Get(empty); }), DB_E_NOTFOUND);
    EXPECT_EQ(CodeOf([&] { Files().Read(empty, [](std::string_view) {}); }), DB_E_NOTFOUND);
    EXPECT_FALSE(Files().Find(empty));
    EXPECT_FALSE(Files().Find(pump));
}

TEST_F(FileStoreTest, DamageToTheStoredContentIsFound) {
    struct Case {
        const char* what;
        const char* sql;
    };
    // Each corrupts the 2.5-chunk file in one way; the statements take the OID.
    const Case cases[] = {
        {"a byte changed", "UPDATE file_chunks SET data = CAST(zeroblob(length(data)) AS BLOB) "
                           "WHERE oid = ? AND position = 1"},
        {"a chunk missing", "DELETE FROM file_chunks WHERE oid = ? AND position = 1"},
        {"the last chunk missing", "DELETE FROM file_chunks WHERE oid = ? AND position = 2"},
        {"a chunk cut short", "UPDATE file_chunks SET data = substr(data, 1, 100) "
                              "WHERE oid = ? AND position = 0"},
        {"a chunk too many", "INSERT INTO file_chunks (oid, position, data) "
                             "VALUES (?, 3, x'00')"},
        {"another size", "UPDATE files SET size = size - 1 WHERE oid = ?"},
        {"another checksum", "UPDATE files SET sha256 = '00' WHERE oid = ?"},
    };
    // A fresh file is made for each case so that one case's damage cannot spill into the next.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Oid oid = NewFile();
        Files().Store(oid, "damaged.bin", PatternBytes(kChunk * 5 / 2));
        Sql(test.sql, {oid});
        try {
            // ReadAll must throw; reaching the next line means damaged content was accepted.
            ReadAll(oid);
            ADD_FAILURE() << "the damage went unnoticed";
        } catch (const StorageError& error) {
            // Every kind of damage, whether in chunk data, chunk count or the recorded size and
            // checksum, raises the same corruption code, and the message quotes the stored file
            // name.
            EXPECT_EQ(error.Code(), STG_E_DOCFILECORRUPT);
            EXPECT_NE(std::string(error.what()).find("\"damaged.bin\""), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(FileStoreTest, OneUserAtATimeChecksAFileOut) {
    // A fixed clock makes the check-out time known, so the exact time string and the refusal
    // message can be compared.
    store->SetClock([] {
        return std::chrono::sys_days{std::chrono::year{2024} / 6 / 7} + std::chrono::hours{8};
    });
    Oid oid = NewFile();
    Files().Store(oid, "Line List.xlsx", "rows");
    Files().CheckOut(oid, "a.kowalski", "/home/a.kowalski/Line List.xlsx");
    StoredFile file = Files().Get(oid);
    EXPECT_TRUE(file.IsCheckedOut());
    EXPECT_EQ(file.checkedOutBy, "a.kowalski");
    EXPECT_EQ(file.checkedOutAt, "2024-06-07 08:00:00");
    EXPECT_EQ(file.workingCopy, "/home/a.kowalski/Line List.xlsx");

    try {
        // A second user's check-out is refused with access denied, and the message names the file,
        // the holder and the time held.
        Files().CheckOut(oid, "j.doe", "/home/j.doe/Line List.xlsx");
        ADD_FAILURE() << "a second user checked the file out";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Code(), E_ACCESSDENIED);
        EXPECT_EQ(std::string(error.what()),
                  "The file \"Line List.xlsx\" is checked out by a.kowalski since 2024-06-07 "
                  "08:00:00.");
    }
    // Another user cannot end the check-out either, and the refused call leaves the holder
    // unchanged.
    EXPECT_EQ(CodeOf([&] { Files().EndCheckOut(oid, "j.doe"); }), E_ACCESSDENIED);
    EXPECT_EQ(Files().Get(oid).checkedOutBy, "a.kowalski");

    // The holder checking out again is accepted and only moves the working copy.
    Files().CheckOut(oid, "a.kowalski", "/elsewhere/Line List.xlsx");
    EXPECT_EQ(Files().Get(oid).workingCopy, "/elsewhere/Line List.xlsx");

    // Ending the check-out clears the user, time and working copy but leaves the stored content as
    // it was.
    Files().EndCheckOut(oid, "a.kowalski");
    file = Files().Get(oid);
    EXPECT_FALSE(file.IsCheckedOut());
    EXPECT_EQ(file.checkedOutAt, "");
    EXPECT_EQ(file.workingCopy, "");
    EXPECT_EQ(ReadAll(oid), "rows");
    // Ending a check-out that is no longer held fails with E_FAIL rather than access denied. An
    // empty user or an empty working-copy path is refused as an invalid argument.
    EXPECT_EQ(CodeOf([&] { Files().EndCheckOut(oid, "a.kowalski"); }), E_FAIL);
    EXPECT_EQ(CodeOf([&] { Files().CheckOut(oid, "", "/x"); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { Files().CheckOut(oid, "j.doe", ""); }), E_INVALIDARG);
}

// The peak memory of the process so far, in bytes.
std::int64_t PeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is taken as kilobytes, as Linux reports it. The peak only grows, so a difference
    // shows how much higher it went in between.
    return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

TEST_F(FileStoreTest, MovingContentInACallersTransactionHoldsNoCopyOfIt) {
    // Inside one caller's transaction the test deletes a file, replaces a 24-chunk content and
    // copies it. It then requires the peak to rise by less than half the content size, which
    // holding the whole content in memory would exceed.
    const std::size_t size = 24 * kChunk;
    Oid first = NewFile("first.bin");
    Oid second = NewFile("second.bin");
    Files().Store(first, "first.bin", PatternBytes(size));
    Files().Store(second, "second.bin", PatternBytes(size, 1)); // freed below, then reused
    // The replacement is built before the baseline is taken, so its own allocation does not count
    // against the bound.
    std::string replacement = PatternBytes(size, 2);
    std::int64_t before = PeakMemory();
    {
        Transaction transaction(store->GetDatabase());
        store->Objects().Delete(second);
        Files().Store(first, "first.bin", replacement);
        Oid copy = NewFile("copy.bin");
        Files().CopyContent(first, copy);
        transaction.Commit();
    }
    // With size = 24 * kChunk the allowed growth is just under 12 chunks.
    EXPECT_LT(PeakMemory() - before, static_cast<std::int64_t>(size / 2));
    EXPECT_TRUE(ReadAll(first) == replacement);
}

TEST_F(FileStoreTest, AFailureInsideTheCallersTransactionIsUndoneWithIt) {
    Oid oid = NewFile();
    Files().Store(oid, "a.bin", "old content");
    auto failing = [&](char*, std::size_t) -> std::size_t {
        throw StorageError(E_FAIL, "read error");
    };
    // Both stores run in one transaction. The first succeeds, the second's source throws, and
    // leaving the scope without Commit must undo the first store too.
    try {
        Transaction transaction(store->GetDatabase());
        Files().Store(oid, "b.bin", PatternBytes(kChunk + 1));
        Files().Store(oid, "c.bin", failing);
        transaction.Commit();
    } catch (const StorageError&) {
    }
    EXPECT_EQ(Files().Get(oid).fileName, "a.bin");
    EXPECT_EQ(ReadAll(oid), "old content");
}

TEST_F(FileStoreTest, DeletingTheObjectTakesItsFileAlong) {
    Oid oid = NewFile();
    Files().Store(oid, "a.bin", PatternBytes(kChunk + 1));
    store->Objects().Delete(oid);
    // Deleting the object through the object store must remove the metadata row and every chunk
    // row; whole-table counts work because this is the only file.
    EXPECT_EQ(store->GetDatabase().QueryInt64("SELECT COUNT(*) FROM files"), 0);
    EXPECT_EQ(store->GetDatabase().QueryInt64("SELECT COUNT(*) FROM file_chunks"), 0);
}

TEST_F(FileStoreTest, ACopyGetsTheContentButNotTheCheckOut) {
    Oid original = NewFile();
    std::string content = PatternBytes(kChunk + 3);
    Files().Store(original, "a.bin", content);
    Files().CheckOut(original, "j.doe", "/home/j.doe/a.bin");
    Oid copy = NewFile("Copy of a.bin");
    Files().CopyContent(original, copy);
    StoredFile copied = Files().Get(copy);
    // The copy takes the original's stored file name and size, not its own object name, and none
    // of the check-out.
    EXPECT_EQ(copied.fileName, "a.bin");
    EXPECT_EQ(copied.size, static_cast<std::int64_t>(content.size()));
    EXPECT_FALSE(copied.IsCheckedOut());
    EXPECT_TRUE(ReadAll(copy) == content);

    Oid empty = NewFile("Empty");
    // Copying from a File with no content clears the target's content instead of failing, and the
    // original stays untouched.
    Files().CopyContent(empty, copy);
    EXPECT_FALSE(Files().Find(copy));
    EXPECT_TRUE(ReadAll(original) == content);
    // A target that is not a File object is refused.
    EXPECT_EQ(CodeOf([&] { Files().CopyContent(original, NewObject("Tank", "T-1")); }),
              E_INVALIDARG);
}

TEST_F(FileStoreTest, AWorkspaceOfTheFirstVersionGainsTheFileTables) {
    auto path = dir.Path() / "test.vxws";
    Oid oid = NewFile();
    // The store is destroyed first so that the raw database connection below is the only one
    // changing the file.
    store.reset();
    {
        SqliteDatabase database(path);
        // Dropping every table and column added after version 1, then stamping version 1, rebuilds
        // an old workspace. Reopening must upgrade it to the latest version, keep the existing
        // object and make files storable again.
        database.ExecuteScript(
            "DROP TABLE exchange_released; DROP TABLE exchange_retrieved_releases; "
            "DROP TABLE exchange_retrieved_objects; DROP TABLE component_mappings; DROP TABLE "
            "object_writers; "
            "DROP TABLE object_security; "
            "ALTER TABLE enumeration_options DROP COLUMN is_extension; "
            "DROP TABLE filter_conditions; DROP TABLE filters; "
            "DROP TABLE file_chunks; DROP TABLE files;");
        database.SetSchemaVersion(1);
    }
    store = WorkspaceStore::Open(path);
    EXPECT_EQ(store->GetDatabase().SchemaVersion(), Schema::LatestVersion());
    EXPECT_EQ(store->Objects().Get(oid).name, "Line List.xlsx");
    Files().Store(oid, "Line List.xlsx", "migrated");
    EXPECT_EQ(ReadAll(oid), "migrated");
}

} // namespace
} // namespace workspace_server
