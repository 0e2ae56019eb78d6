/*
 * Stores the content of file objects in two tables: one files row per object and file_chunks rows.
 * The files row holds name, size, SHA-256, chunk size and check-out state; the chunk rows hold the
 * bytes in pieces numbered from 0. Store streams a ContentSource into chunks while hashing it.
 * Read streams chunks to a ContentSink, checking order, size and checksum. CopyContent duplicates
 * one object's rows onto another. Content writes use the caller's transaction when one is open,
 * else their own. Check-out marks a file as held by one user, and only that user may end it.
 */
#include "workspace_server/model/file_store.h"

#include "workspace_server/model/class_model.h"
#include "workspace_server/model/file_checksum.h"
#include "workspace_server/model/object_store.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <algorithm>
#include <cstring>

namespace workspace_server {

namespace {

// The COALESCEs turn NULL check-out columns into empty strings, so a file that is not checked out
// reads "" there. ReadStoredFile depends on this column order, and the trailing space lets a WHERE
// clause be appended.
constexpr const char* kFileColumns = "SELECT oid, file_name, size, sha256, "
                                     "COALESCE(checked_out_by, ''), COALESCE(checked_out_at, ''), "
                                     "COALESCE(working_copy, ''), chunk_size FROM files ";

StoredFile ReadStoredFile(const Query& query) {
    StoredFile file;
    file.oid = query.Int(0);
    file.fileName = query.Text(1);
    file.size = query.Int64(2);
    file.sha256 = query.Text(3);
    file.checkedOutBy = query.Text(4);
    file.checkedOutAt = query.Text(5);
    file.workingCopy = query.Text(6);
    file.chunkSize = query.Int64(7);
    return file;
}

[[noreturn]] void ThrowNoFile(Oid oid) {
    throw StorageError(DB_E_NOTFOUND,
                       "The file object " + std::to_string(oid) + " holds no content.");
}

[[noreturn]] void ThrowDamaged(const StoredFile& file, const std::string& what) {
    throw StorageError(STG_E_DOCFILECORRUPT, "The stored content of the file \"" + file.fileName +
                                                 "\" (object " + std::to_string(file.oid) +
                                                 ") is damaged: " + what + ".");
}

// Fills the buffer from the source as far as it goes, so that every chunk but the last
// is whole however the source splits its bytes.
std::size_t Fill(const ContentSource& source, std::string& buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        // A return of 0 means the source has nothing left. A return larger than the space asked
        // for is clamped, so filled never passes the buffer size: with 4 bytes of room and a
        // return of 10, filled grows by 4.
        std::size_t got = source(buffer.data() + filled, buffer.size() - filled);
        if (got == 0) {
            break;
        }
        filled += std::min(got, buffer.size() - filled);
    }
    return filled;
}

// The transaction around moving content: the caller's when one is open, else its own.
// Never a savepoint: inside one, SQLite keeps the original of every page a chunk reuses
// (pages freed by older content) in memory until the savepoint ends, since temp_store is
// MEMORY, and that is the size of the file. The outermost transaction needs no such copy.
class OutermostTransaction {
public:
    // A depth of 0 means no transaction is open. Otherwise own_ stays empty and Commit does
    // nothing, leaving the commit to the caller.
    explicit OutermostTransaction(Database& database) {
        if (database.TransactionDepth() == 0) {
            own_.emplace(database);
        }
    }
    void Commit() {
        if (own_) {
            own_->Commit();
        }
    }

private:
    std::optional<Transaction> own_;
};

} // namespace

FileStore::FileStore(Database& database, ClassModel& classes, ObjectStore& objects,
                     const Clock& clock)
    : database_(database), classes_(classes), objects_(objects), clock_(clock) {}

void FileStore::CheckFileObject(Oid oid) {
    ObjectRecord object = objects_.Get(oid);
    // The check follows the derivation, so a class derived from kFileClass counts as a file.
    // IsDerived gives false for an unknown class, which also throws here.
    if (!classes_.IsDerived(object.className, kFileClass)) {
        throw StorageError(E_INVALIDARG, "The object " + std::to_string(oid) + " (\"" +
                                             object.name + "\", class " + object.className +
                                             ") is not a file.");
    }
}

StoredFile FileStore::Store(Oid oid, std::string_view fileName, const ContentSource& source) {
    OutermostTransaction transaction(database_);
    CheckFileObject(oid);
    // The upsert keeps one files row per oid. A new object starts at size 0 with an empty checksum
    // until its chunks are written. An existing one keeps its check-out columns and takes only the
    // new name and chunk size.
    database_.Execute("INSERT INTO files (oid, file_name, size, sha256, chunk_size) "
                      "VALUES (?1, ?2, 0, '', ?3) ON CONFLICT (oid) DO UPDATE SET "
                      "file_name = excluded.file_name, chunk_size = excluded.chunk_size",
                      {oid, fileName, kChunkSize});
    // Old chunks go first, so a shorter new content leaves none of them behind.
    database_.Execute("DELETE FROM file_chunks WHERE oid = ?", {oid});

    FileChecksum hasher;
    std::int64_t size = 0;
    std::string buffer(kChunkSize, '\0');
    // Each pass fills one chunk. An empty fill ends the loop, and so does a short one, since only
    // the last chunk may be short. Content of 2.5 chunks writes full chunks 0 and 1 and a half
    // chunk 2. Content of exactly two chunks needs a third Fill returning 0 and writes no empty
    // chunk. Empty content writes no chunk, with size 0.
    for (std::int64_t position = 0;; ++position) {
        std::size_t filled = Fill(source, buffer);
        if (filled == 0) {
            break;
        }
        std::string_view chunk(buffer.data(), filled);
        hasher.Update(chunk);
        size += static_cast<std::int64_t>(filled);
        database_.Execute("INSERT INTO file_chunks (oid, position, data) VALUES (?, ?, ?)",
                          {oid, position, DbValue::Blob(std::string(chunk))});
        if (filled < buffer.size()) {
            break;
        }
    }
    database_.Execute("UPDATE files SET size = ?, sha256 = ? WHERE oid = ?",
                      {size, hasher.FinishHex(), oid});
    // Reading the row back inside the transaction answers the size and checksum just written.
    StoredFile stored = Get(oid);
    transaction.Commit();
    return stored;
}

StoredFile FileStore::Store(Oid oid, std::string_view fileName, std::string_view bytes) {
    // The lambda hands out at most capacity bytes per call, shrinking the view it captured by
    // reference. Once the view is empty it returns 0, which ends Fill.
    return Store(oid, fileName, [&bytes](char* buffer, std::size_t capacity) {
        std::size_t size = std::min(capacity, bytes.size());
        std::memcpy(buffer, bytes.data(), size);
        bytes.remove_prefix(size);
        return size;
    });
}

void FileStore::Read(Oid oid, const ContentSink& sink) {
    // Get comes first, so a file without a files row throws before any chunk is read.
    StoredFile file = Get(oid);
    Query query =
        database_.Prepare("SELECT position, data FROM file_chunks WHERE oid = ? ORDER BY position");
    query.Bind(1, oid);
    FileChecksum hasher;
    std::int64_t size = 0;
    std::int64_t expected = 0;
    bool lastWasShort = false;
    while (query.Step()) {
        // Chunks must run 0, 1, 2 and so on without a gap: a jump from 1 to 3 reports chunk 2
        // missing.
        if (query.Int64(0) != expected) {
            ThrowDamaged(file, "chunk " + std::to_string(expected) + " is missing");
        }
        std::string chunk = query.Text(1);
        // No chunk may follow a short one, and Store never writes an empty chunk, so either case
        // means the stored content is damaged.
        if (lastWasShort || chunk.empty()) {
            ThrowDamaged(file, "chunk " + std::to_string(expected) + " is out of place");
        }
        lastWasShort = static_cast<std::int64_t>(chunk.size()) != file.chunkSize;
        // A chunk longer than chunkSize, or one that carries the total past the recorded size,
        // throws before its bytes reach the sink.
        if (static_cast<std::int64_t>(chunk.size()) > file.chunkSize ||
            size + static_cast<std::int64_t>(chunk.size()) > file.size) {
            ThrowDamaged(file, "it holds more bytes than its size");
        }
        hasher.Update(chunk);
        size += static_cast<std::int64_t>(chunk.size());
        // Each chunk reaches the sink before the whole is checked, so the sink may already hold
        // bytes when a later check throws.
        sink(chunk);
        ++expected;
    }
    // A missing tail shows up only here, as fewer bytes than the recorded size.
    if (size != file.size) {
        ThrowDamaged(file, "it holds " + std::to_string(size) + " of its " +
                               std::to_string(file.size) + " bytes");
    }
    if (hasher.FinishHex() != file.sha256) {
        ThrowDamaged(file, "its checksum does not match");
    }
}

std::optional<StoredFile> FileStore::Find(Oid oid) {
    Query query = database_.Prepare(std::string(kFileColumns) + "WHERE oid = ?");
    query.Bind(1, oid);
    if (!query.Step()) {
        return std::nullopt;
    }
    return ReadStoredFile(query);
}

std::vector<StoredFile> FileStore::CheckedOutBy(std::string_view user) {
    std::vector<StoredFile> files;
    // An empty user matches nothing, since CheckOut refuses an empty user.
    if (user.empty()) {
        return files;
    }
    Query query =
        database_.Prepare(std::string(kFileColumns) + "WHERE checked_out_by = ? ORDER BY oid");
    query.Bind(1, user);
    while (query.Step()) {
        files.push_back(ReadStoredFile(query));
    }
    return files;
}

std::vector<StoredFile> FileStore::CheckedOut() {
    std::vector<StoredFile> files;
    // A NULL holder means the file is not checked out.
    Query query = database_.Prepare(std::string(kFileColumns) +
                                    "WHERE checked_out_by IS NOT NULL ORDER BY oid");
    while (query.Step()) {
        files.push_back(ReadStoredFile(query));
    }
    return files;
}

StoredFile FileStore::Get(Oid oid) {
    std::optional<StoredFile> file = Find(oid);
    if (!file) {
        CheckFileObject(oid); // says why when the object is missing or is no file
        // Reached only when the object is a file that has no stored content yet.
        ThrowNoFile(oid);
    }
    return *file;
}

std::int64_t FileStore::ChunkCount(Oid oid) {
    // COUNT always yields a row; value_or only covers a missing value.
    return database_.QueryInt64("SELECT COUNT(*) FROM file_chunks WHERE oid = ?", {oid})
        .value_or(0);
}

void FileStore::RequireNotHeldByOther(const StoredFile& file, std::string_view user) {
    // A file held by the same user passes, so checking it out again just renews the time and
    // working copy.
    if (file.IsCheckedOut() && file.checkedOutBy != user) {
        throw StorageError(E_ACCESSDENIED, "The file \"" + file.fileName + "\" is checked out by " +
                                               file.checkedOutBy + " since " + file.checkedOutAt +
                                               ".");
    }
}

void FileStore::RequireHeldBy(const StoredFile& file, std::string_view user) {
    // Not checked out gives E_FAIL, while held by someone else gives E_ACCESSDENIED.
    if (!file.IsCheckedOut()) {
        throw StorageError(E_FAIL, "The file \"" + file.fileName + "\" is not checked out.");
    }
    if (file.checkedOutBy != user) {
        throw StorageError(E_ACCESSDENIED, "The file \"" + file.fileName + "\" is checked out by " +
                                               file.checkedOutBy +
                                               "; only that user can check it in or undo the "
                                               "check-out.");
    }
}

void FileStore::CheckOut(Oid oid, std::string_view user, std::string_view workingCopy) {
    // Both are refused before any read.
    if (user.empty() || workingCopy.empty()) {
        throw StorageError(E_INVALIDARG, "A check-out needs a user and a working copy.");
    }
    Transaction transaction(database_);
    RequireNotHeldByOther(Get(oid), user);
    database_.Execute("UPDATE files SET checked_out_by = ?, checked_out_at = ?, working_copy = ? "
                      "WHERE oid = ?",
                      {user, FormatTimestamp(clock_()), workingCopy, oid});
    transaction.Commit();
}

void FileStore::EndCheckOut(Oid oid, std::string_view user) {
    Transaction transaction(database_);
    RequireHeldBy(Get(oid), user);
    // Setting the columns to NULL is what CheckedOut's IS NOT NULL test and the COALESCE in
    // kFileColumns rely on.
    database_.Execute("UPDATE files SET checked_out_by = NULL, checked_out_at = NULL, "
                      "working_copy = NULL WHERE oid = ?",
                      {oid});
    transaction.Commit();
}

void FileStore::CopyContent(Oid from, Oid to) {
    OutermostTransaction transaction(database_);
    // Only the target is checked to be a file. Its files row is replaced by a copy of the
    // source's, and a source without a row leaves the target with none.
    CheckFileObject(to);
    database_.Execute("DELETE FROM files WHERE oid = ?", {to});
    database_.Execute("INSERT INTO files (oid, file_name, size, sha256, chunk_size) "
                      "SELECT ?1, file_name, size, sha256, chunk_size FROM files WHERE oid = ?2",
                      {to, from});
    // One row at a time: a statement copying them all would keep what it overwrites in
    // memory for its own rollback.
    Query chunks = database_.Prepare("SELECT position, data FROM file_chunks WHERE oid = ?");
    chunks.Bind(1, from);
    while (chunks.Step()) {
        // The inserts run while the select over the same table is still stepping, one chunk per
        // statement.
        database_.Execute("INSERT INTO file_chunks (oid, position, data) VALUES (?, ?, ?)",
                          {to, chunks.Int64(0), DbValue::Blob(chunks.Text(1))});
    }
    transaction.Commit();
}

} // namespace workspace_server
