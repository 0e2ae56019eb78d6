#pragma once

#include "platform/xml_writer.h"
#include "workspace_server/model/object_record.h"
#include "workspace_server/services/folders/column_request.h"
#include "workspace_server/services/folders/fixed_fields.h"
#include "workspace_server/services/folders/folder_attribute_column.h"
#include "workspace_server/services/folders/object_kinds.h"

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// The "FolderContents" reply: one "Objects" element holding an "Object" element per
// member of the folder in the folder's order (or per object of a list, in its order),
// with its "OID", "Class", "Name", "IsShared", "EBSorSBS" and "DataType" ("CheckedOutBy"
// as well for a checked-out file), and as its first child a "Values" element with one
// "Value" cell ("Data", "DataType") per requested column, in request order.
//
// A folder's members come in one query (a list's objects by key, one each) and each
// attribute column in one more, so tens of thousands of objects answer at once. Each member
// is written as the query reads it, straight into the reply's text: a large folder's reply
// runs to tens of megabytes, and neither its records nor a document of it are kept.
class FolderContentsReply {
public:
    explicit FolderContentsReply(WorkspaceStore& store);

    std::string Build(const ObjectRecord& folder, const std::vector<FolderColumn>& columns);
    // The objects of a list, such as a filter's results; unknown OIDs are left out.
    std::string Build(std::span<const Oid> objects, const std::vector<FolderColumn>& columns);

private:
    // The user holding each checked-out file, by OID.
    using CheckOutHolders = std::unordered_map<Oid, std::string>;

    // Reads what every row needs, each attribute column's values among it, and opens the
    // reply with room for about `objects` rows.
    void Start(const std::vector<FolderColumn>& columns, const ListValueReader& readValues,
               std::size_t objects);
    void ReadCheckOutHolders();
    void ReadAttributeColumns(const ListValueReader& readValues);
    void WriteObject(const ObjectRecord& member);
    void WriteObjectFields(const ObjectRecord& member);
    void WriteCells(const ObjectRecord& member);
    std::string Finish();

    WorkspaceStore& store_;
    ObjectKinds kinds_;
    CheckOutHolders holders_;
    std::vector<FolderColumn> columns_;
    // A reader per attribute column, none for the others, by column.
    std::vector<std::unique_ptr<FolderAttributeColumn>> attributeColumns_;
    FixedFieldCell fixed_; // reused for every fixed cell
    int order_ = 0;
    std::string text_;
    platform::XmlWriter writer_{text_};
};

} // namespace workspace_server
