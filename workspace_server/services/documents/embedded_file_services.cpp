/*
 * Runs each file operation inside RunServiceOperation, using a read or write transaction.
 * DiskFileReader streams content from disk into the FileStore, and WriteContent streams stored
 * content out through an AtomicFileWriter fed by FileStore::Read. After every change to a stored
 * file, FileAttributes::Update brings the File object's attributes in line with the stored record.
 * CheckoutFile remembers the working copy it wrote and deletes it if the operation fails. AddFile
 * and CheckoutFile clear their output first and fill it only on success.
 */
#include "workspace_server/services/documents/embedded_file_services.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/name_rules.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/documents/atomic_file_writer.h"
#include "workspace_server/services/documents/disk_file_reader.h"
#include "workspace_server/services/documents/file_attributes.h"
#include "workspace_server/services/documents/file_system_error.h"
#include "workspace_server/services/documents/working_copy_location.h"
#include "workspace_server/services/objects/write_rights.h"

#include <system_error>

namespace workspace_server {

namespace {

namespace fs = std::filesystem;

// Writes the stored content to a file on disk. The checksum is checked as the bytes go
// out; damage found at the end discards what was written.
void WriteContent(WorkspaceStore& store, Oid oid, const fs::path& target, std::string_view what) {
    // Commit is reached only when every chunk has been written without an exception; a failure
    // partway through leaves Commit uncalled.
    AtomicFileWriter writer(target, what);
    store.Files().Read(oid, [&writer](std::string_view bytes) { writer.Write(bytes); });
    writer.Commit();
}

} // namespace

HRESULT EmbeddedFileServices::AddFile(const std::string& path, std::int32_t /*flags*/,
                                      const WorkspacePtr& workspace, std::int32_t& newOid) {
    // The output is zeroed first, so a failed call never leaves an OID from an earlier call.
    newOid = 0;
    Oid added = 0;
    HRESULT result = RunServiceOperation(
        "FileServices::AddFile", workspace, TransactionKind::Write, [&](ServiceContext& context) {
            if (path.empty()) {
                ThrowServiceError(E_INVALIDARG, "No file was named");
            }
            // The disk file is opened before the object is created, so a missing, unreadable or
            // non-regular file fails before any object is made.
            DiskFileReader reader(path, "file");
            // Only the last path component names the object: "/data/specs/pump.pdf" gives
            // "pump.pdf". That name must pass the object-name rules and length limit.
            std::string name = fs::path(path).filename().string();
            CheckTypedName(name, "file name", kMaxObjectNameLength);
            added = context.store.Objects().Create(NewObject{std::string(kFileClass), name},
                                                   context.author);
            // The returned record, not the reader, supplies the name and size that the attributes
            // show.
            StoredFile stored = context.store.Files().Store(added, name, reader.Source());
            FileAttributes::Update(context.store, stored, context.author);
        });
    if (Succeeded(result)) {
        newOid = added;
    }
    return result;
}

HRESULT EmbeddedFileServices::CheckoutFile(std::int32_t oid, const WorkspacePtr& workspace,
                                           platform::Variant& answer) {
    answer = platform::Variant();
    std::string workingCopy;
    fs::path written; // a working copy this call wrote, taken away again if the call fails
    HRESULT result = RunServiceOperation(
        "FileServices::CheckoutFile", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            WorkspaceStore& store = context.store;
            const std::string& user = context.author.user;
            WriteRights(store, user).Require(oid);
            StoredFile file = store.Files().Get(oid);
            FileStore::RequireNotHeldByOther(file, user);
            // A file that is already checked out reuses the working copy path recorded for it.
            // After the check above, that means the file is checked out by this user.
            bool again = file.IsCheckedOut();
            fs::path target =
                again ? fs::path(file.workingCopy)
                      : WorkingCopyLocation::For(context.workspace.File().stem().string(), oid,
                                                 file.fileName);
            std::error_code error;
            // Content is written on a first check-out, or when the earlier working copy is gone.
            // If exists itself errors, it returns false, so the copy is rewritten. An existing
            // working copy on a repeat check-out is left alone to keep the user's edits.
            if (!again || !fs::exists(target, error)) {
                // create_directories reports no error when the folders already exist, so only a
                // real failure throws here.
                if (fs::create_directories(target.parent_path(), error); error) {
                    ThrowFileSystemError(error.value(), "working copy folder", target.parent_path(),
                                         STG_E_WRITEFAULT);
                }
                WriteContent(store, oid, target, "working copy");
                // This is set only after the working copy is fully written; any later failure in
                // this operation then removes it, even on a repeat check-out that had to rewrite a
                // missing copy.
                written = target;
            }
            // The database changes last: nothing before it can leave the file marked
            // checked out without a working copy.
            if (!again) {
                store.Files().CheckOut(oid, user, target.string());
            }
            // The record is read again so the attributes show the check-out that was just
            // recorded.
            FileAttributes::Update(store, store.Files().Get(oid), context.author);
            workingCopy = target.string();
        });
    if (Failed(result) && !written.empty()) {
        std::error_code ignored;
        // Removal errors are ignored, so the operation's own failure code is what the caller gets.
        fs::remove(written, ignored);
    } else if (Succeeded(result)) {
        answer = platform::Variant(workingCopy);
    }
    return result;
}

HRESULT EmbeddedFileServices::CheckinFile(std::int32_t oid, const WorkspacePtr& workspace) {
    return RunServiceOperation("FileServices::CheckinFile", workspace, TransactionKind::Write,
                               [&](ServiceContext& context) {
                                   WorkspaceStore& store = context.store;
                                   WriteRights(store, context.author.user).Require(oid);
                                   StoredFile file = store.Files().Get(oid);
                                   FileStore::RequireHeldBy(file, context.author.user);
                                   // The path comes from the stored record. A working copy that is
                                   // missing or not a regular file fails here, before anything is
                                   // stored or the check-out ends.
                                   DiskFileReader reader(file.workingCopy, "working copy");
                                   // The new content is stored first; the check-out ends only
                                   // after Store returns.
                                   store.Files().Store(oid, file.fileName, reader.Source());
                                   store.Files().EndCheckOut(oid, context.author.user);
                                   FileAttributes::Update(store, store.Files().Get(oid),
                                                          context.author);
                               });
}

HRESULT EmbeddedFileServices::GetFile(std::int32_t oid, std::int32_t /*flags*/,
                                      const std::string& targetPath,
                                      const WorkspacePtr& workspace) {
    return RunServiceOperation(
        "FileServices::GetFile", workspace, TransactionKind::Read, [&](ServiceContext& context) {
            StoredFile file = context.store.Files().Get(oid);
            // The file is looked up first so the message can name it; an unknown OID therefore
            // fails before the target is checked.
            if (targetPath.empty()) {
                ThrowServiceError(E_INVALIDARG,
                                  "No target was named for the file \"" + file.fileName + "\"");
            }
            fs::path target = targetPath;
            // An existing folder gets the file's name added, reduced to one safe component ("a/b"
            // becomes "File"). Any other path, including one whose check errors, is written as
            // given.
            if (std::error_code error; fs::is_directory(target, error)) {
                target /= PlainFileName(file.fileName);
            }
            WriteContent(context.store, oid, target, "target");
        });
}

HRESULT EmbeddedFileServices::UndoFileCheckOut(std::int32_t oid, const WorkspacePtr& workspace) {
    return RunServiceOperation("FileServices::UndoFileCheckOut", workspace, TransactionKind::Write,
                               [&](ServiceContext& context) {
                                   WorkspaceStore& store = context.store;
                                   WriteRights(store, context.author.user).Require(oid);
                                   // Nothing is read back from disk; only the check-out record
                                   // ends, so edits in the working copy are not stored.
                                   store.Files().EndCheckOut(oid, context.author.user);
                                   FileAttributes::Update(store, store.Files().Get(oid),
                                                          context.author);
                               });
}

} // namespace workspace_server
