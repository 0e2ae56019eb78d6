#pragma once

#include "workspace_server/model/object_record.h"
#include "workspace_server/services/folders/column_request.h"
#include "workspace_server/services/folders/folder_attribute_column.h"

#include <pugixml.hpp>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace workspace_server {

class WorkspaceStore;
struct ObjectKind;

// The "FolderContents" reply: one "Objects" element holding an "Object" element per
// member of the folder in the folder's order (or per object of a list, in its order),
// with its "OID", "Class", "Name", "IsShared", "EBSorSBS" and "DataType" ("CheckedOutBy"
// as well for a checked-out file), and as its first child a "Values" element with one
// "Value" cell ("Data", "DataType") per requested column, in request order.
//
// A folder's members come in one query (a list's objects by key, one each) and each
// attribute column in one more, so tens of thousands of objects answer at once.
class FolderContentsReply {
public:
    explicit FolderContentsReply(WorkspaceStore& store) : store_(store) {}

    std::string Build(const ObjectRecord& folder, const std::vector<FolderColumn>& columns);
    // The objects of a list, such as a filter's results; unknown OIDs are left out.
    std::string Build(std::span<const Oid> objects, const std::vector<FolderColumn>& columns);

private:
    // The user holding each checked-out file, by OID.
    using CheckOutHolders = std::unordered_map<Oid, std::string>;

    CheckOutHolders ReadCheckOutHolders();
    static void WriteObjectFields(pugi::xml_node object, const ObjectRecord& member,
                                  const ObjectKind& kind, const CheckOutHolders& holders);
    std::string Write(const std::vector<ObjectRecord>& members,
                      const std::vector<FolderColumn>& columns, const ListValueReader& readValues);

    WorkspaceStore& store_;
};

} // namespace workspace_server
