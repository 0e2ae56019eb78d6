#pragma once

#include "server/file_services.h"

namespace workspace_server {

// Files carried by File objects. The content lives in the workspace (FileStore); these
// operations move it between the workspace and files on disk, streaming it a chunk at a
// time.
//
// - AddFile reads a file into a new File object named after the file (not filed in any
//   folder) and answers its OID.
// - CheckoutFile marks the file checked out by the user and writes its working copy
//   (WorkingCopyLocation); the answer is the working copy's path as text. The same user
//   checking out again gets the same path, and a working copy that is still there is
//   kept as it is, edits and all.
// - CheckinFile reads the working copy back as the new content and ends the check-out.
// - GetFile writes the content to the target path, or into the target when it names a
//   folder, under the file's own name.
// - UndoFileCheckOut ends the check-out and keeps the stored content.
// Working copies stay on disk after a check-in or undo; the next check-out replaces them.
// The flags are reserved: any value is accepted.
class EmbeddedFileServices : public IVXFileServices {
public:
    HRESULT AddFile(const std::string& path, std::int32_t flags, const WorkspacePtr& workspace,
                    std::int32_t& newOid) override;
    HRESULT CheckoutFile(std::int32_t oid, const WorkspacePtr& workspace,
                         platform::Variant& answer) override;
    HRESULT CheckinFile(std::int32_t oid, const WorkspacePtr& workspace) override;
    HRESULT GetFile(std::int32_t oid, std::int32_t flags, const std::string& targetPath,
                    const WorkspacePtr& workspace) override;
    HRESULT UndoFileCheckOut(std::int32_t oid, const WorkspacePtr& workspace) override;
};

} // namespace workspace_server
