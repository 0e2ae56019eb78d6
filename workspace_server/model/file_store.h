#pragma once

#include "platform/hresult.h"
#include "workspace_server/model/model_types.h"
#include "workspace_server/storage/database.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

class ClassModel;
class ObjectStore;

// The stored content of a file no longer matches its size, chunks or checksum.
inline constexpr HRESULT STG_E_DOCFILECORRUPT = MakeHResult(0x80030109);

// The class whose objects carry files, and the classes derived from it.
inline constexpr std::string_view kFileClass = "File";

// What the workspace knows of the file a File object carries.
struct StoredFile {
    Oid oid = 0;
    std::string fileName; // as it was added, without a folder
    std::int64_t size = 0;
    std::string sha256;         // lower-case hex digest of the whole content
    std::int64_t chunkSize = 0; // the size of every chunk but the last
    std::string checkedOutBy;   // empty when not checked out
    std::string checkedOutAt;
    std::string workingCopy; // where the check-out wrote the content

    bool IsCheckedOut() const { return !checkedOutBy.empty(); }
};

// Gives the next bytes of a content into the buffer and answers how many; 0 at its end.
using ContentSource = std::function<std::size_t(char* buffer, std::size_t capacity)>;
// Takes the next bytes of a content, in order.
using ContentSink = std::function<void(std::string_view bytes)>;

// The content of File objects and their check-outs. Content is kept as rows of
// kChunkSize bytes and moves in and out one chunk at a time, so a file of hundreds of
// megabytes never sits whole in memory. Every read checks the chunks and the SHA-256 of
// the whole content against what was stored.
//
// Store and CopyContent move content in the caller's transaction, or in their own when
// none is open, but never in a savepoint, where SQLite would hold in memory the old bytes
// of every page a chunk reuses: call them from the outermost transaction. A failure
// midway then leaves half-moved content in the caller's transaction, which must roll
// back, as a service operation does when the failure leaves it.
//
// A file is checked out by one user at a time: only that user may check it out again
// or end the check-out. The check-out changes nothing of the content.
class FileStore {
public:
    static constexpr std::size_t kChunkSize = 1u << 20;

    FileStore(Database& database, ClassModel& classes, ObjectStore& objects, const Clock& clock);

    // Makes the bytes the source gives the content of a File object, replacing what it
    // had; a check-out stays as it is. Answers the new record.
    StoredFile Store(Oid oid, std::string_view fileName, const ContentSource& source);
    StoredFile Store(Oid oid, std::string_view fileName, std::string_view bytes);

    // Hands the content to the sink chunk by chunk. Damage (a chunk missing or of the
    // wrong size, another size or checksum) is STG_E_DOCFILECORRUPT once it shows, which
    // may be after the sink has taken bytes: a sink that keeps them discards them then.
    void Read(Oid oid, const ContentSink& sink);

    std::optional<StoredFile> Find(Oid oid);
    // DB_E_NOTFOUND for an unknown object or a File object without content, E_INVALIDARG
    // for an object that is no file.
    StoredFile Get(Oid oid);
    std::int64_t ChunkCount(Oid oid);
    // The files the user has checked out, by OID; none for an empty user.
    std::vector<StoredFile> CheckedOutBy(std::string_view user);
    // Every file checked out, whoever holds it, by OID.
    std::vector<StoredFile> CheckedOut();

    // E_ACCESSDENIED when another user has the file checked out; the same user's second
    // check-out takes the new time and working copy.
    void CheckOut(Oid oid, std::string_view user, std::string_view workingCopy);
    // Ends the user's check-out: E_FAIL when the file is not checked out, E_ACCESSDENIED
    // when another user has it.
    void EndCheckOut(Oid oid, std::string_view user);

    // The rules of CheckOut and EndCheckOut on their own, for a caller that must know
    // before it starts work outside the database.
    static void RequireNotHeldByOther(const StoredFile& file, std::string_view user);
    static void RequireHeldBy(const StoredFile& file, std::string_view user);

    // Makes the target File object's file a copy of the source's, without its check-out
    // (no file when the source has none).
    void CopyContent(Oid from, Oid to);

private:
    // The object, which must be a File object (DB_E_NOTFOUND, E_INVALIDARG otherwise).
    void CheckFileObject(Oid oid);

    Database& database_;
    ClassModel& classes_;
    ObjectStore& objects_;
    const Clock& clock_;
};

} // namespace workspace_server
