#include "workspace_server/services/folders/folder_contents_reply.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/folders/fixed_fields.h"
#include "workspace_server/services/folders/folder_attribute_column.h"
#include "workspace_server/services/folders/object_kinds.h"

#include <memory>
#include <pugixml.hpp>
#include <string>

namespace workspace_server {

namespace {

// The reply as compact text, written straight into one string: a large folder's reply
// runs to tens of megabytes.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& text) : text_(text) {}
    void write(const void* data, std::size_t size) override {
        text_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& text_;
};

std::string ReplyText(const pugi::xml_document& document, std::size_t expectedSize) {
    std::string text;
    text.reserve(expectedSize);
    StringWriter writer(text);
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    return text;
}

const char* BooleanText(bool value) {
    return value ? "True" : "False";
}

} // namespace

std::string FolderContentsReply::Build(const ObjectRecord& folder,
                                       const std::vector<FolderColumn>& columns) {
    return Write(store_.Folders().Members(folder.oid), columns,
                 [&](std::string_view attribute, CaseId caseId) {
                     return store_.Attributes().ValuesOfMembers(folder.oid, attribute, caseId);
                 });
}

std::string FolderContentsReply::Build(std::span<const Oid> objects,
                                       const std::vector<FolderColumn>& columns) {
    std::vector<ObjectRecord> members = store_.Objects().FindMany(objects);
    std::vector<Oid> found;
    found.reserve(members.size());
    for (const ObjectRecord& member : members) {
        found.push_back(member.oid);
    }
    return Write(members, columns, [&](std::string_view attribute, CaseId caseId) {
        return store_.Attributes().ValuesOfObjects(found, attribute, caseId);
    });
}

FolderContentsReply::CheckOutHolders FolderContentsReply::ReadCheckOutHolders() {
    // Few files are checked out at a time: one query for the whole workspace.
    CheckOutHolders holders;
    for (const StoredFile& file : store_.Files().CheckedOut()) {
        holders.emplace(file.oid, file.checkedOutBy);
    }
    return holders;
}

void FolderContentsReply::WriteObjectFields(pugi::xml_node object, const ObjectRecord& member,
                                            const ObjectKind& kind,
                                            const CheckOutHolders& holders) {
    object.append_attribute("OID").set_value(member.oid);
    object.append_attribute("Class").set_value(member.className.c_str());
    object.append_attribute("Name").set_value(member.name.c_str());
    object.append_attribute("IsShared").set_value(BooleanText(member.isShared));
    object.append_attribute("EBSorSBS").set_value(BooleanText(kind.isBreakdown));
    object.append_attribute("DataType").set_value(kind.dataType.c_str());
    if (auto holder = holders.find(member.oid); holder != holders.end()) {
        object.append_attribute("CheckedOutBy").set_value(holder->second.c_str());
    }
}

std::string FolderContentsReply::Write(const std::vector<ObjectRecord>& members,
                                       const std::vector<FolderColumn>& columns,
                                       const ListValueReader& readValues) {
    // One reader per attribute column, made before the rows so each reads all its values
    // in one query.
    std::vector<std::unique_ptr<FolderAttributeColumn>> attributeColumns(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].source == FolderColumn::Source::Attribute) {
            attributeColumns[i] = std::make_unique<FolderAttributeColumn>(
                store_, columns[i].attribute, columns[i].caseName, readValues);
        }
    }

    ObjectKinds kinds(store_.Classes());
    const CheckOutHolders holders = ReadCheckOutHolders();
    FixedFieldCell fixed;
    pugi::xml_document document;
    pugi::xml_node objects = document.append_child("FolderContents").append_child("Objects");
    int order = 0;
    for (const ObjectRecord& member : members) {
        ++order;
        pugi::xml_node object = objects.append_child("Object");
        WriteObjectFields(object, member, kinds.Of(member.classId), holders);
        pugi::xml_node values = object.append_child("Values");
        for (std::size_t i = 0; i < columns.size(); ++i) {
            pugi::xml_node cell = values.append_child("Value");
            switch (columns[i].source) {
            case FolderColumn::Source::Fixed:
                ReadFixedField(columns[i].field, member, order, store_.Classes(), fixed);
                WriteFolderCell(cell, fixed.text.c_str(), fixed.dataType);
                break;
            case FolderColumn::Source::Attribute:
                attributeColumns[i]->WriteCell(cell, member);
                break;
            case FolderColumn::Source::Unknown:
                WriteFolderCell(cell, "", "String");
                break;
            }
        }
    }
    // About 150 bytes an object and 40 a cell.
    return ReplyText(document, members.size() * (150 + 40 * columns.size()));
}

} // namespace workspace_server
