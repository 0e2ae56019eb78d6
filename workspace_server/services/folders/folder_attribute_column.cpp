/*
 * Writes one attribute column's cells for a folder list. The constructor reads all of the
 * attribute's values in one case through the given reader, in the list's order. WriteCell then
 * walks a cursor through those values in step with the members, which must arrive in that same
 * order. Class definitions and the names of referenced objects are cached per key for the column's
 * lifetime. A column naming the display-name attribute reads the member's own name and queries
 * nothing.
 */
#include "workspace_server/services/folders/folder_attribute_column.h"

#include "platform/text.h"
#include "platform/xml_writer.h"
#include "workspace_server/model/workspace_store.h"

namespace workspace_server {

namespace {

constexpr std::string_view kTextType = "String";

// Every cell carries Data before DataType; the descriptive attributes, when there are any, follow.
void WriteCellData(platform::XmlWriter& writer, std::string_view data, std::string_view dataType) {
    writer.Attribute("Data", data);
    writer.Attribute("DataType", dataType);
}

// Descriptive parts of a value are written only when it has them.
void WriteIfAny(platform::XmlWriter& writer, std::string_view name, std::string_view text) {
    if (!text.empty()) {
        writer.Attribute(name, text);
    }
}

} // namespace

// Used for cells that do not come from an attribute column, such as fixed fields and unknown
// columns.
void WriteFolderCell(platform::XmlWriter& writer, std::string_view data,
                     std::string_view dataType) {
    writer.Open("Value");
    WriteCellData(writer, data, dataType);
    writer.Close();
}

FolderAttributeColumn::FolderAttributeColumn(WorkspaceStore& store, std::string attribute,
                                             const std::string& caseName,
                                             const ListValueReader& readValues)
    : store_(store), attribute_(std::move(attribute)),
      isName_(platform::IEquals(attribute_, kDisplayNameAttribute)) {
    // Compared without regard to letter case, so any spelling of the display-name attribute is
    // served from the object record.
    if (isName_) {
        return; // the name is kept with the object, in no case
    }
    // An empty case name selects the default case; a name the store does not know leaves values_
    // empty, so every cell of the column comes out empty.
    std::optional<CaseInfo> caseInfo = caseName.empty()
                                           ? std::optional<CaseInfo>(store_.Cases().Default())
                                           : store_.Cases().Find(caseName);
    if (!caseInfo) {
        return;
    }
    values_ = readValues(attribute_, caseInfo->id);
}

// Caches a null definition too, so a class that lacks the attribute is looked up only once.
const AttributeDefinition* FolderAttributeColumn::DefinitionFor(ClassId classId) {
    auto found = definitions_.find(classId);
    if (found == definitions_.end()) {
        found = definitions_.emplace(classId, store_.Classes().FindAttribute(classId, attribute_))
                    .first;
    }
    return found->second;
}

// An OID with no object is cached as an empty name. The returned reference stays valid as the map
// grows, because unordered_map rehashing does not move its elements.
const std::string& FolderAttributeColumn::ReferencedName(Oid oid) {
    auto found = referencedNames_.find(oid);
    if (found == referencedNames_.end()) {
        std::optional<ObjectRecord> target = store_.Objects().Find(oid);
        found = referencedNames_.emplace(oid, target ? target->name : std::string()).first;
    }
    return found->second;
}

void FolderAttributeColumn::WriteCell(platform::XmlWriter& writer, const ObjectRecord& member) {
    writer.Open("Value");
    WriteCellAttributes(writer, member);
    writer.Close();
}

void FolderAttributeColumn::WriteCellAttributes(platform::XmlWriter& writer,
                                                const ObjectRecord& member) {
    if (isName_) {
        return WriteCellData(writer, member.name, kTextType);
    }
    // values_ holds entries only for members that have a value, so the cursor advances only on a
    // matching OID. With values for OIDs 7 and 9 and members 7, 8 and 9: member 7 takes entry 0,
    // member 8 sees 9 and gets an empty cell, and member 9 takes entry 1.
    bool hasValue = next_ < values_.size() && values_[next_].first == member.oid;
    const AttributeValue* value = hasValue ? &values_[next_++].second : nullptr;
    const AttributeDefinition* definition = value ? DefinitionFor(member.classId) : nullptr;
    if (!definition) {
        return WriteCellData(writer, "", kTextType);
    }
    std::string_view typeName = DataTypeName(definition->type);
    switch (definition->type) {
    // A reference of 0 leaves the target empty; otherwise the cell shows the referenced object's
    // name, typed as the attribute's type.
    case DataType::Object: {
        std::string_view target;
        if (value->reference) {
            target = ReferencedName(value->reference);
        }
        return WriteCellData(writer, target, typeName);
    }
    // Binary data is never written; only the type is reported.
    case DataType::Binary:
        return WriteCellData(writer, "", typeName);
    default:
        break;
    }
    // A substitution is used only when there is no data, and it is then typed as String rather
    // than as the attribute's type.
    if (value->data.empty() && !value->substitution.empty()) {
        WriteCellData(writer, value->substitution, kTextType);
    } else {
        WriteCellData(writer, value->data, typeName);
    }
    WriteIfAny(writer, "Units", value->unit);
    WriteIfAny(writer, "Prefix", value->prefix);
    WriteIfAny(writer, "Postfix", value->postfix);
}

} // namespace workspace_server
