#pragma once

#include "workspace_server/model/object_record.h"
#include "workspace_server/services/column_request.h"

#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// The "FolderContents" reply: one "Objects" element holding an "Object" element per
// member of the folder in the folder's order, with its "OID", "Class", "Name",
// "IsShared", "EBSorSBS" and "DataType", and as its first child a "Values" element with
// one "Value" cell ("Data", "DataType") per requested column, in request order.
//
// The members come in one query and each attribute column in one more, so a folder of
// tens of thousands of objects answers at once.
class FolderContentsReply {
public:
    explicit FolderContentsReply(WorkspaceStore& store) : store_(store) {}

    std::string Build(const ObjectRecord& folder, const std::vector<FolderColumn>& columns);

private:
    WorkspaceStore& store_;
};

} // namespace workspace_server
