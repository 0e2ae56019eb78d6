/*
 * Writes a package as XML in two phases. Collect walks the listed objects and everything Include
 * pulls in with them, giving each a package id in first-seen order and recording roots,
 * containers, values and used cases. Write then emits the header, the cases, the objects and the
 * structure from that state. Ids must all exist before writing, because cases, references and the
 * structure name objects only by package id. Collected state is never cleared, so another Write
 * adds to what earlier calls collected.
 */
#include "workspace_server/packages/package_writer.h"

#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/packages/base64.h"
#include "workspace_server/packages/package_format.h"
#include "workspace_server/services/folders/folder_lookup.h"

#include <algorithm>
#include <unordered_set>

namespace workspace_server {

namespace {

constexpr std::string_view kCheckedOutByAttribute = "CheckedOutBy";

// An empty value writes no attribute at all, so a reader cannot tell empty from absent.
void SetText(pugi::xml_node node, const char* name, const std::string& value) {
    if (!value.empty()) {
        node.append_attribute(name).set_value(value.c_str());
    }
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

} // namespace

PackageWriter::PackageWriter(WorkspaceStore& store, PackageExportSettings settings)
    : store_(store), settings_(std::move(settings)) {}

// The header records the export settings, so a reader knows whether history, file content or
// folders were left out.
std::string PackageWriter::Write(const std::vector<Oid>& listed, const std::string& workspaceName,
                                 const std::string& exportedAt, const std::string& by,
                                 const std::string& comment) {
    Collect(listed);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kPackageRoot);
    root.append_attribute("FormatVersion").set_value(kPackageFormatVersion);
    root.append_attribute("FromWorkspace").set_value(workspaceName.c_str());
    root.append_attribute("Exported").set_value(exportedAt.c_str());
    root.append_attribute("By").set_value(by.c_str());
    root.append_attribute("Description").set_value(settings_.description.c_str());
    SetText(root, "Comment", comment);
    root.append_attribute("Cases").set_value(settings_.governingCaseOnly ? "Governing" : "All");
    root.append_attribute("History").set_value(TrueFalse(settings_.includeHistory));
    root.append_attribute("Files").set_value(TrueFalse(settings_.includeFiles));
    root.append_attribute("FolderStructure").set_value(TrueFalse(settings_.folderStructure));
    // Set after Collect, so the count includes every object pulled in, not just those listed.
    root.append_attribute("ObjectCount").set_value(static_cast<unsigned long long>(order_.size()));

    WriteCases(root);
    pugi::xml_node objects = root.append_child("Objects");
    for (const ObjectRecord& object : order_) {
        WriteObject(objects, object);
    }
    WriteStructure(root);
    return platform::XmlToString(document);
}

void PackageWriter::Collect(const std::vector<Oid>& listed) {
    FolderLookup lookup(store_);
    std::unordered_map<Oid, bool> seenFolders;
    for (Oid oid : listed) {
        ObjectRecord object = store_.Objects().Get(oid);
        // Without folder structure a listed folder is replaced by its contents; everything else,
        // folders included when structure is kept, becomes a root.
        if (!settings_.folderStructure && lookup.IsFolder(object)) {
            AddFolderContentsFlat(object.oid, seenFolders);
        } else {
            AddRoot(object);
        }
    }
    // A listed object inside another packaged container goes where that container goes.
    std::unordered_set<Oid> members;
    for (const Container& container : containers_) {
        members.insert(container.members.begin(), container.members.end());
    }
    // A listed object that also sits in a packaged container goes with the container instead of
    // becoming a root.
    std::erase_if(roots_, [&](Oid oid) { return members.contains(oid); });
    // The cases in the workspace's order.
    std::vector<CaseId> ordered;
    // Reorders usedCases_ to the workspace's order: cases met as B then A, listed in the workspace
    // as A, B, end up A, B.
    for (const CaseInfo& info : store_.Cases().List()) {
        if (std::find(usedCases_.begin(), usedCases_.end(), info.id) != usedCases_.end()) {
            ordered.push_back(info.id);
        }
    }
    usedCases_ = std::move(ordered);
}

void PackageWriter::AddFolderContentsFlat(Oid folder, std::unordered_map<Oid, bool>& seenFolders) {
    // Each folder is expanded at most once, so a folder reached twice or through a cycle stops
    // here.
    if (!seenFolders.emplace(folder, true).second) {
        return;
    }
    FolderLookup lookup(store_);
    for (const ObjectRecord& member : store_.Folders().Members(folder)) {
        if (lookup.IsFolder(member)) {
            AddFolderContentsFlat(member.oid, seenFolders);
        } else {
            AddRoot(member);
        }
    }
}

void PackageWriter::AddRoot(const ObjectRecord& object) {
    // A root is listed once, however often it is reached; Include does its own dedup.
    if (std::find(roots_.begin(), roots_.end(), object.oid) == roots_.end()) {
        roots_.push_back(object.oid);
    }
    Include(object);
}

void PackageWriter::Include(const ObjectRecord& object) {
    // The id is the object's position plus one, so the first object gets 1; an object already
    // included stops here, which also ends cycles through containers and tables.
    if (!ids_.emplace(object.oid, static_cast<int>(order_.size()) + 1).second) {
        return;
    }
    order_.push_back(object);

    std::vector<CaseId> cases = CasesOf(object);
    for (CaseId caseId : cases) {
        if (std::find(usedCases_.begin(), usedCases_.end(), caseId) == usedCases_.end()) {
            usedCases_.push_back(caseId);
        }
    }
    // Values are read only for the cases chosen by CasesOf, and the display name attribute is
    // dropped.
    std::vector<ValueRecord>& values = values_[object.oid];
    values = store_.Attributes().Read(object.oid, cases);
    std::erase_if(values, [](const ValueRecord& record) {
        return record.attribute == kDisplayNameAttribute;
    });

    FolderLookup lookup(store_);
    bool isFolder = lookup.IsFolder(object);
    // Members are recorded and included when folders are kept, or for a container that is not a
    // folder; when flattening, a folder reached here adds no container and none of its members.
    if (store_.Folders().IsContainer(object.oid) && (settings_.folderStructure || !isFolder)) {
        std::vector<ObjectRecord> members = store_.Folders().Members(object.oid);
        Container container{object.oid, {}};
        for (const ObjectRecord& member : members) {
            container.members.push_back(member.oid);
        }
        containers_.push_back(std::move(container));
        for (const ObjectRecord& member : members) {
            Include(member);
        }
    }
    // The tables an object holds are part of it.
    std::vector<Oid> tables;
    // A table attribute with a nonzero reference names a table the object holds; it is included
    // after the object and gets a higher id.
    for (const ValueRecord& record : values_[object.oid]) {
        const AttributeDefinition* definition =
            store_.Classes().FindAttribute(object.classId, record.attribute);
        if (definition && definition->isTable && record.value.reference != 0) {
            tables.push_back(record.value.reference);
        }
    }
    for (Oid table : tables) {
        // A referenced table that Find does not return is left out without a warning.
        if (std::optional<ObjectRecord> found = store_.Objects().Find(table)) {
            Include(*found);
        }
    }
}

std::vector<CaseId> PackageWriter::CasesOf(const ObjectRecord& object) {
    // Only the governing case, or every case holding a value for the object.
    if (settings_.governingCaseOnly) {
        return {store_.Cases().GoverningCase(object.oid).id};
    }
    return store_.Cases().CasesWithValues(object.oid);
}

void PackageWriter::WriteCases(pugi::xml_node root) {
    pugi::xml_node cases = root.append_child("Cases");
    for (CaseId caseId : usedCases_) {
        CaseInfo info = store_.Cases().Get(caseId);
        pugi::xml_node node = cases.append_child("Case");
        node.append_attribute("Name").set_value(info.name.c_str());
        // A global case is written by name alone; a restricted one also lists its members, but
        // only those in the package, by package id.
        if (!info.isRestricted) {
            continue;
        }
        node.append_attribute("Restricted").set_value("True");
        for (Oid member : store_.Cases().MembersOf(caseId)) {
            auto id = ids_.find(member);
            if (id != ids_.end()) {
                node.append_child("Member").append_attribute("Object").set_value(id->second);
            }
        }
    }
}

void PackageWriter::WriteObject(pugi::xml_node objects, const ObjectRecord& object) {
    pugi::xml_node node = objects.append_child("Object");
    node.append_attribute("Id").set_value(ids_.at(object.oid));
    node.append_attribute("Class").set_value(object.className.c_str());
    node.append_attribute("Name").set_value(object.name.c_str());
    // The governing case is written whatever the Cases setting is.
    if (object.governingCase) {
        node.append_attribute("GoverningCase").set_value(CaseName(*object.governingCase).c_str());
    }
    for (const ValueRecord& record : values_.at(object.oid)) {
        WriteValue(node, object, record);
    }
    if (store_.Classes().IsDerived(object.classId, store_.Classes().Get(kFileClass).id)) {
        WriteFile(node, object.oid);
    }
    if (settings_.includeHistory) {
        WriteHistory(node, object.oid);
    }
}

void PackageWriter::WriteValue(pugi::xml_node parent, const ObjectRecord& object,
                               const ValueRecord& record) {
    const AttributeDefinition* definition =
        store_.Classes().FindAttribute(object.classId, record.attribute);
    pugi::xml_node node = parent.append_child("Value");
    node.append_attribute("Attribute").set_value(record.attribute.c_str());
    node.append_attribute("Case").set_value(CaseName(record.caseId).c_str());
    if (record.index) {
        node.append_attribute("Index").set_value(*record.index);
    }
    const AttributeValue& value = record.value;
    // Binary data goes as base64 with an Encoding marker; an attribute the class lacks is written
    // as plain text.
    if (definition && definition->type == DataType::Binary) {
        node.append_attribute("Encoding").set_value("base64");
        node.append_attribute("Data").set_value(Base64Encode(value.data).c_str());
    } else {
        SetText(node, "Data", value.data);
    }
    SetText(node, "Units", value.unit);
    SetText(node, "Prefix", value.prefix);
    SetText(node, "Postfix", value.postfix);
    SetText(node, "Substitution", value.substitution);
    // A zero reference means the value refers to nothing.
    if (value.reference == 0) {
        return;
    }
    auto id = ids_.find(value.reference);
    // Inside the package the target is named by id; outside, by name and class, which the importer
    // must find exactly once; a target that no longer exists writes neither.
    if (id != ids_.end()) {
        node.append_attribute("Object").set_value(id->second);
    } else if (std::optional<ObjectRecord> target = store_.Objects().Find(value.reference)) {
        node.append_attribute("RefName").set_value(target->name.c_str());
        node.append_attribute("RefClass").set_value(target->className.c_str());
    }
}

void PackageWriter::WriteHistory(pugi::xml_node parent, Oid oid) {
    std::vector<HistoryEntry> entries = store_.History().ForObject(oid);
    // An object with no history gets no History element.
    if (entries.empty()) {
        return;
    }
    pugi::xml_node history = parent.append_child("History");
    for (const HistoryEntry& entry : entries) {
        pugi::xml_node change = history.append_child("Change");
        change.append_attribute("Attribute").set_value(entry.attribute.c_str());
        SetText(change, "Case", entry.caseName);
        if (entry.index) {
            change.append_attribute("Index").set_value(*entry.index);
        }
        change.append_attribute("User").set_value(entry.user.c_str());
        change.append_attribute("Application").set_value(entry.application.c_str());
        change.append_attribute("Computer").set_value(entry.computer.c_str());
        change.append_attribute("DateTime").set_value(entry.changedAt.c_str());
        change.append_attribute("NewValue").set_value(entry.newValue.c_str());
    }
}

void PackageWriter::WriteFile(pugi::xml_node parent, Oid oid) {
    std::optional<StoredFile> file = store_.Files().Find(oid);
    if (!file) {
        return; // a File object that never had content
    }
    pugi::xml_node node = parent.append_child("File");
    node.append_attribute("Name").set_value(file->fileName.c_str());
    // Size and checksum are written even when content is omitted, so the importer can still tell
    // the file apart.
    node.append_attribute("Size").set_value(static_cast<long long>(file->size));
    node.append_attribute("Sha256").set_value(file->sha256.c_str());
    node.append_attribute("Content").set_value(settings_.includeFiles ? "Included" : "Omitted");
    if (settings_.includeFiles) {
        // One element per stored chunk, so the content never sits in memory twice over.
        store_.Files().Read(oid, [&](std::string_view bytes) {
            node.append_child("Chunk").text().set(Base64Encode(bytes).c_str());
        });
    }
}

void PackageWriter::WriteStructure(pugi::xml_node root) {
    pugi::xml_node structure = root.append_child("Structure");
    for (Oid oid : roots_) {
        // Every root and container member went through Include, so each ids_.at lookup finds an
        // id.
        structure.append_child("Root").append_attribute("Object").set_value(ids_.at(oid));
    }
    for (const Container& container : containers_) {
        pugi::xml_node node = structure.append_child("Container");
        node.append_attribute("Object").set_value(ids_.at(container.oid));
        for (Oid member : container.members) {
            node.append_child("Member").append_attribute("Object").set_value(ids_.at(member));
        }
    }
}

std::string PackageWriter::CaseName(CaseId caseId) {
    return store_.Cases().Get(caseId).name;
}

} // namespace workspace_server
