#pragma once

#include "workspace_server/model/file_store.h"
#include "workspace_server/model/model_types.h"

namespace workspace_server {

class WorkspaceStore;

// Keeps the attributes that show a file object's file in lists and the attributes view
// (FileName, FileSize, CheckedOutBy, in the default case) in step with what the
// FileStore holds. Only values that change are written, so the history records real
// changes only. A size beyond a 32-bit integer is shown as its digits in the
// substitution text.
class FileAttributes {
public:
    static void Update(WorkspaceStore& store, const StoredFile& file, const ChangeAuthor& author);
};

} // namespace workspace_server
