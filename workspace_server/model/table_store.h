#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/model/class_definitions.h"

#include <vector>

namespace workspace_server {

class AttributeStore;
class ClassModel;
class Database;
class ObjectStore;

// A table object's contents in one case: its columns in column order and its rows, each
// with one value per column.
struct TableContents {
    std::vector<const AttributeDefinition*> columns;
    std::vector<std::vector<AttributeValue>> rows;
};

// Table objects (classes derived from Table): each column is a vector attribute with a
// column position, and all columns have one element per row. Rows are written, added
// and removed here as a whole so the columns never differ in length.
class TableStore {
public:
    TableStore(Database& database, ClassModel& classes, ObjectStore& objects,
               AttributeStore& attributes);

    std::vector<const AttributeDefinition*> Columns(Oid table);
    TableContents Read(Oid table, CaseId caseId);
    int RowCount(Oid table, CaseId caseId);
    // Replaces every row.
    void Write(Oid table, CaseId caseId, const std::vector<std::vector<AttributeValue>>& rows,
               const ChangeAuthor& author);
    void AppendRow(Oid table, CaseId caseId, const std::vector<AttributeValue>& row,
                   const ChangeAuthor& author);
    void RemoveRow(Oid table, CaseId caseId, int row, const ChangeAuthor& author);

private:
    Database& database_;
    ClassModel& classes_;
    ObjectStore& objects_;
    AttributeStore& attributes_;
};

} // namespace workspace_server
