#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/model/class_definitions.h"
#include "workspace_server/model/object_record.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
class XmlWriter;
}

namespace workspace_server {

class WorkspaceStore;

// Reads the single values of an attribute in a case for the objects of a list, in the
// list's order, leaving out objects without a value.
using ListValueReader = std::function<std::vector<std::pair<Oid, AttributeValue>>(
    std::string_view attribute, CaseId caseId)>;

// The values of one attribute in one case for every object of a list (a folder's
// members, a filter's results), read in one query, written into the cells of a folder list: "Data"
// is the stored value (numbers and dates locale-free, Real values in the unit they are stored in,
// given as "Units"), "DataType" the attribute's type. A substitution ("TBD") stands as text;
// descriptive text around a number goes to "Prefix" and "Postfix". A member without a value, whose
// class lacks the attribute, or an unknown case gives an empty cell.
class FolderAttributeColumn {
public:
    // caseName empty: the workspace's default case.
    FolderAttributeColumn(WorkspaceStore& store, std::string attribute, const std::string& caseName,
                          const ListValueReader& readValues);

    // The member's "Value" cell. The members are asked for in the list's order, each once.
    void WriteCell(platform::XmlWriter& writer, const ObjectRecord& member);

private:
    void WriteCellAttributes(platform::XmlWriter& writer, const ObjectRecord& member);
    const AttributeDefinition* DefinitionFor(ClassId classId);
    const std::string& ReferencedName(Oid oid);

    WorkspaceStore& store_;
    std::string attribute_;
    bool isName_ = false;
    // In the list's order, like the members: a cursor walks both together.
    std::vector<std::pair<Oid, AttributeValue>> values_;
    std::size_t next_ = 0;
    std::unordered_map<ClassId, const AttributeDefinition*> definitions_;
    std::unordered_map<Oid, std::string> referencedNames_;
};

// A "Value" cell with its "Data" and "DataType".
void WriteFolderCell(platform::XmlWriter& writer, std::string_view data, std::string_view dataType);

} // namespace workspace_server
