/*
 * Builds the "FolderContents" reply text, either for a folder's members or for a list of objects.
 * Each Build calls Start, which copies the columns, runs one value query per attribute column,
 * loads the check-out holders, and opens the elements. It then calls WriteObject for each object
 * in order and ends with Finish, which closes the elements and moves the text out. writer_ writes
 * straight into text_, and order_ numbers the rows from 1.
 */
#include "workspace_server/services/folders/folder_contents_reply.h"

#include "workspace_server/model/workspace_store.h"

namespace workspace_server {

namespace {

std::string_view BooleanText(bool value) {
    return value ? "True" : "False";
}

} // namespace

// Object kinds are classified against the store's class model and cached for the reply's lifetime.
FolderContentsReply::FolderContentsReply(WorkspaceStore& store)
    : store_(store), kinds_(store.Classes()) {}

// The value reader limits each attribute query to this folder's members, and the member count
// sizes the reserved text. Members are written as ForEachMember yields them, so no list of records
// is kept.
std::string FolderContentsReply::Build(const ObjectRecord& folder,
                                       const std::vector<FolderColumn>& columns) {
    Start(
        columns,
        [&](std::string_view attribute, CaseId caseId) {
            return store_.Attributes().ValuesOfMembers(folder.oid, attribute, caseId);
        },
        static_cast<std::size_t>(store_.Folders().CountMembers(folder.oid)));
    store_.Folders().ForEachMember(folder.oid,
                                   [&](const ObjectRecord& member) { WriteObject(member); });
    return Finish();
}

// found holds only the OIDs that exist, in the order of members. As a result, the attribute
// queries and the rows cover the same objects, and each column's cursor lines up with the rows.
std::string FolderContentsReply::Build(std::span<const Oid> objects,
                                       const std::vector<FolderColumn>& columns) {
    std::vector<ObjectRecord> members = store_.Objects().FindMany(objects);
    std::vector<Oid> found;
    found.reserve(members.size());
    for (const ObjectRecord& member : members) {
        found.push_back(member.oid);
    }
    Start(
        columns,
        [&](std::string_view attribute, CaseId caseId) {
            return store_.Attributes().ValuesOfObjects(found, attribute, caseId);
        },
        members.size());
    for (const ObjectRecord& member : members) {
        WriteObject(member);
    }
    return Finish();
}

// Because order_ is reset here, each Build numbers its rows from 1 again.
void FolderContentsReply::Start(const std::vector<FolderColumn>& columns,
                                const ListValueReader& readValues, std::size_t objects) {
    columns_ = columns;
    order_ = 0;
    ReadAttributeColumns(readValues);
    ReadCheckOutHolders();
    // About 150 bytes an object and 50 a cell: growing the text instead would copy it.
    text_.clear();
    text_.reserve(64 + objects * (150 + 50 * columns_.size()));
    writer_.Open("FolderContents");
    writer_.Open("Objects");
}

// Only files that are checked out appear in holders_; any other object gets no CheckedOutBy
// attribute.
void FolderContentsReply::ReadCheckOutHolders() {
    // Few files are checked out at a time: one query for the whole workspace.
    holders_.clear();
    for (const StoredFile& file : store_.Files().CheckedOut()) {
        holders_.emplace(file.oid, file.checkedOutBy);
    }
}

// attributeColumns_ has one slot per column so WriteCells can index it by column position. Only
// attribute columns get a reader, and each reader runs its value query as soon as it is
// constructed.
void FolderContentsReply::ReadAttributeColumns(const ListValueReader& readValues) {
    attributeColumns_.clear();
    attributeColumns_.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].source == FolderColumn::Source::Attribute) {
            attributeColumns_[i] = std::make_unique<FolderAttributeColumn>(
                store_, columns_[i].attribute, columns_[i].caseName, readValues);
        }
    }
}

// order_ is raised before the cells are written, so the first object's Order field is 1.
void FolderContentsReply::WriteObject(const ObjectRecord& member) {
    ++order_;
    writer_.Open("Object");
    WriteObjectFields(member);
    WriteCells(member);
    writer_.Close();
}

// The kind comes from the per-class cache, so a folder of many objects of one class classifies
// that class once.
void FolderContentsReply::WriteObjectFields(const ObjectRecord& member) {
    const ObjectKind& kind = kinds_.Of(member.classId);
    writer_.Attribute("OID", member.oid);
    writer_.Attribute("Class", member.className);
    writer_.Attribute("Name", member.name);
    writer_.Attribute("IsShared", BooleanText(member.isShared));
    writer_.Attribute("EBSorSBS", BooleanText(kind.isBreakdown));
    writer_.Attribute("DataType", kind.dataType);
    if (auto holder = holders_.find(member.oid); holder != holders_.end()) {
        writer_.Attribute("CheckedOutBy", holder->second);
    }
}

// Each column writes exactly one Value cell, and an unknown column writes an empty String, so the
// cell count always matches the column count. The shared fixed_ cell is overwritten for every
// fixed column.
void FolderContentsReply::WriteCells(const ObjectRecord& member) {
    writer_.Open("Values");
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        switch (columns_[i].source) {
        case FolderColumn::Source::Fixed:
            ReadFixedField(columns_[i].field, member, order_, store_.Classes(), fixed_);
            WriteFolderCell(writer_, fixed_.text, fixed_.dataType);
            break;
        case FolderColumn::Source::Attribute:
            attributeColumns_[i]->WriteCell(writer_, member);
            break;
        case FolderColumn::Source::Unknown:
            WriteFolderCell(writer_, "", "String");
            break;
        }
    }
    writer_.Close();
}

// Closes the elements in reverse of the order Start opened them.
std::string FolderContentsReply::Finish() {
    writer_.Close(); // Objects
    writer_.Close(); // FolderContents
    return std::move(text_);
}

} // namespace workspace_server
