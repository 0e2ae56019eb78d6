#include "workspace_server/services/folders/folder_attribute_column.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"

namespace workspace_server {

namespace {

constexpr const char* kTextType = "String";

} // namespace

void WriteFolderCell(pugi::xml_node cell, const char* data, const char* dataType) {
    cell.append_attribute("Data").set_value(data);
    cell.append_attribute("DataType").set_value(dataType);
}

FolderAttributeColumn::FolderAttributeColumn(WorkspaceStore& store, std::string attribute,
                                             const std::string& caseName,
                                             const ListValueReader& readValues)
    : store_(store), attribute_(std::move(attribute)),
      isName_(platform::IEquals(attribute_, kDisplayNameAttribute)) {
    if (isName_) {
        return; // the name is kept with the object, in no case
    }
    std::optional<CaseInfo> caseInfo = caseName.empty()
                                           ? std::optional<CaseInfo>(store_.Cases().Default())
                                           : store_.Cases().Find(caseName);
    if (!caseInfo) {
        return;
    }
    values_ = readValues(attribute_, caseInfo->id);
}

const AttributeDefinition* FolderAttributeColumn::DefinitionFor(ClassId classId) {
    auto found = definitions_.find(classId);
    if (found == definitions_.end()) {
        found = definitions_.emplace(classId, store_.Classes().FindAttribute(classId, attribute_))
                    .first;
    }
    return found->second;
}

const std::string& FolderAttributeColumn::ReferencedName(Oid oid) {
    auto found = referencedNames_.find(oid);
    if (found == referencedNames_.end()) {
        std::optional<ObjectRecord> target = store_.Objects().Find(oid);
        found = referencedNames_.emplace(oid, target ? target->name : std::string()).first;
    }
    return found->second;
}

void FolderAttributeColumn::WriteCell(pugi::xml_node cell, const ObjectRecord& member) {
    if (isName_) {
        WriteFolderCell(cell, member.name.c_str(), kTextType);
        return;
    }
    bool hasValue = next_ < values_.size() && values_[next_].first == member.oid;
    const AttributeValue* value = hasValue ? &values_[next_++].second : nullptr;
    const AttributeDefinition* definition = value ? DefinitionFor(member.classId) : nullptr;
    if (!definition) {
        WriteFolderCell(cell, "", kTextType);
        return;
    }
    std::string typeName(DataTypeName(definition->type));
    switch (definition->type) {
    case DataType::Object:
        WriteFolderCell(cell, value->reference ? ReferencedName(value->reference).c_str() : "",
                        typeName.c_str());
        return;
    case DataType::Binary:
        WriteFolderCell(cell, "", typeName.c_str());
        return;
    default:
        break;
    }
    if (value->data.empty() && !value->substitution.empty()) {
        WriteFolderCell(cell, value->substitution.c_str(), kTextType);
    } else {
        WriteFolderCell(cell, value->data.c_str(), typeName.c_str());
    }
    if (!value->unit.empty()) {
        cell.append_attribute("Units").set_value(value->unit.c_str());
    }
    if (!value->prefix.empty()) {
        cell.append_attribute("Prefix").set_value(value->prefix.c_str());
    }
    if (!value->postfix.empty()) {
        cell.append_attribute("Postfix").set_value(value->postfix.c_str());
    }
}

} // namespace workspace_server
