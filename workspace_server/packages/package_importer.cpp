/*
 * Turns a parsed package into new objects in a workspace folder, in an order set by what each step
 * looks up. MapCases matches the package's cases by lower-cased name and creates missing global
 * ones. CreateObjects makes the objects and records package id to new OID and name.
 * JoinRestrictedCases then builds or extends restricted cases from those OIDs. Only after that
 * does each created object get its history, values, governing case and file content, since these
 * read cases_ and oids_. FileObjects files everything last; warnings and counts gather in
 * summary_, and a damaged file throws.
 */
#include "workspace_server/packages/package_importer.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/packages/base64.h"
#include "workspace_server/services/core/long_operation_notice.h"
#include "workspace_server/services/core/name_rules.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/documents/file_attributes.h"
#include "workspace_server/services/folders/folder_lookup.h"
#include "workspace_server/services/objects/object_naming.h"

#include <algorithm>
#include <cstring>

namespace workspace_server {

namespace {

// Case keys ignore ASCII case: "Design" and "DESIGN" give the same key, both in cases_ and in the
// value groups of WriteValues.
std::string Key(std::string_view name) {
    return platform::ToLowerAscii(name);
}

// Streams the base64 chunks of a package's file element as the bytes of the file.
class ChunkSource {
public:
    // Starts at the first Chunk child; a file element with no Chunk yields 0 on the first call.
    explicit ChunkSource(pugi::xml_node file) : next_(file.child("Chunk")) {}

    // Pull-style read: copies at most capacity bytes and returns how many, 0 only once every chunk
    // is spent. A chunk is decoded only when the previous one is used up, and the loop also passes
    // over chunks that decode to nothing. A call never spans two chunks: chunks of 5 and 3 bytes
    // read with capacity 4 give 4, 1, 3, then 0.
    std::size_t operator()(char* buffer, std::size_t capacity) {
        while (offset_ == pending_.size()) {
            if (!next_) {
                return 0;
            }
            std::optional<std::string> bytes = Base64Decode(next_.text().get());
            if (!bytes) {
                // A throw rather than a warning: one bad chunk stops the whole import instead of
                // leaving a truncated file.
                ThrowServiceError(E_INVALIDARG, "The package is damaged: the content of a file is "
                                                "not valid base64. Nothing was imported.");
            }
            pending_ = std::move(*bytes);
            offset_ = 0;
            next_ = next_.next_sibling("Chunk");
        }
        // Bounded both by the caller's buffer and by what is left of the current chunk.
        std::size_t count = std::min(capacity, pending_.size() - offset_);
        std::memcpy(buffer, pending_.data() + offset_, count);
        offset_ += count;
        return count;
    }

private:
    // The next Chunk element to decode; null once all have been read.
    pugi::xml_node next_;
    // Bytes of the last decoded chunk; offset_ counts how many of them were already handed out, so
    // offset_ equal to the size means the chunk is spent.
    std::string pending_;
    std::size_t offset_ = 0;
};

} // namespace

// store_ is taken from the context, so every step works on the context's workspace.
PackageImporter::PackageImporter(ServiceContext& context, PackageNameClash clash)
    : context_(context), store_(context.store), clash_(clash) {}

std::string PackageImporter::Import(const Package& package, Oid targetFolder) {
    // The target's record is read up front: its oid receives the unfiled objects and its name goes
    // into the final message.
    ObjectRecord target = FolderLookup(store_).Folder(targetFolder);
    // The notice is sized by the package's object count and lives until Import returns.
    LongOperationNotice notice(context_.workspace, "Importing", package.objects.size());
    MapCases(package);
    CreateObjects(package);
    JoinRestrictedCases(package);
    // Objects left out by CreateObject (unknown or abstract class, or a table whose owner was left
    // out) have no entry in oids_ and are passed over here.
    for (const PackageObject& object : package.objects) {
        if (oids_.contains(object.id)) {
            RestoreHistory(object);
            WriteValues(object);
            SetGoverningCase(object);
            StoreFile(object);
        }
    }
    FileObjects(package, target.oid);
    return summary_.Message(target.name);
}

// A case already in the workspace wins, whatever the package says about it; a missing global case
// is created now so values can use it. A missing restricted case is not mapped yet, because its
// members do not exist.
void PackageImporter::MapCases(const Package& package) {
    CaseStore& cases = store_.Cases();
    for (const PackageCase& packageCase : package.cases) {
        if (std::optional<CaseInfo> existing = cases.Find(packageCase.name)) {
            cases_[Key(packageCase.name)] = existing->id;
        } else if (!packageCase.restricted) {
            CheckTypedName(packageCase.name, "case name", kMaxCaseNameLength);
            cases_[Key(packageCase.name)] = cases.CreateGlobal(packageCase.name);
            summary_.Note("Created the case \"" + packageCase.name + "\".");
        }
        // A missing restricted case is made once its objects exist.
    }
}

// Three passes: the first finds tables held by objects, the second creates all other objects, the
// third creates the tables once their owners' final names are known.
void PackageImporter::CreateObjects(const Package& package) {
    // Tables held by an object are named after it, so they are made after their owners;
    // a table whose owner is left out goes with it.
    std::unordered_map<int, int> tableOwners; // table id: owner id
    // A value that refers to a package object whose class derives from Table marks that object as
    // a table held by the value's owner.
    for (const PackageObject& object : package.objects) {
        for (const PackageValue& value : object.values) {
            const PackageObject* held = value.reference && value.reference->object
                                            ? package.Find(value.reference->object)
                                            : nullptr;
            if (held && store_.Classes().IsDerived(held->className, "Table")) {
                // emplace keeps the first owner found when several objects refer to the same
                // table.
                tableOwners.emplace(held->id, object.id);
            }
        }
    }
    ObjectNaming naming(store_);
    for (const PackageObject& object : package.objects) {
        if (tableOwners.contains(object.id)) {
            continue;
        }
        std::string name = object.name;
        // With kPackageRenameClashes the name is made unique; an empty name falls back to the
        // class's display name, or to the class name when the class is unknown. Otherwise the
        // package name is used as it is.
        if (clash_ == kPackageRenameClashes) {
            const ClassInfo* info = store_.Classes().Find(object.className);
            name = naming.Unique(!name.empty() ? name
                                 : info        ? info->displayName
                                               : object.className);
        }
        CreateObject(object, name);
    }
    for (const PackageObject& object : package.objects) {
        auto owner = tableOwners.find(object.id);
        if (owner == tableOwners.end()) {
            continue;
        }
        const PackageObject* ownerObject = package.Find(owner->second);
        auto ownerName = names_.find(owner->second);
        // An owner that was left out has no entry in names_, so its table is skipped and gets no
        // OID either.
        if (ownerName != names_.end()) {
            CreateObject(object, OwnedTableName(object.name, ownerObject->name, ownerName->second));
        }
    }
}

// An unknown or abstract class leaves the object out with a warning; since every later step checks
// oids_, its values, file and filing go with it.
void PackageImporter::CreateObject(const PackageObject& object, const std::string& name) {
    const ClassInfo* info = store_.Classes().Find(object.className);
    if (!info || info->isAbstract) {
        summary_.Warn("\"" + object.name + "\" was left out: this workspace has no class \"" +
                      object.className + "\"" + (info ? " that can have objects." : "."));
        return;
    }
    // An empty name skips the name check and the object is created without a name.
    if (!name.empty()) {
        CheckTypedName(name, "object name", kMaxObjectNameLength);
    }
    Oid oid = store_.Objects().Create(NewObject{info->name, name}, context_.author);
    // These two maps are what later steps use to tell created objects from left-out ones and to
    // name owned tables.
    oids_[object.id] = oid;
    names_[object.id] = name;
    summary_.CountObject();
}

// Runs after CreateObjects because a case's members are package ids that only oids_ can turn into
// objects here.
void PackageImporter::JoinRestrictedCases(const Package& package) {
    CaseStore& cases = store_.Cases();
    for (const PackageCase& packageCase : package.cases) {
        if (!packageCase.restricted) {
            continue;
        }
        std::vector<Oid> members;
        for (int id : packageCase.members) {
            auto oid = oids_.find(id);
            if (oid != oids_.end()) {
                members.push_back(oid->second);
            }
        }
        auto known = cases_.find(Key(packageCase.name));
        // Not in cases_ means MapCases found no such case and skipped it as restricted. With no
        // created member, no case is made, and each value in it gets its own warning in
        // WriteValues.
        if (known == cases_.end()) {
            if (members.empty()) {
                continue; // its values are left out with a warning each
            }
            CheckTypedName(packageCase.name, "case name", kMaxCaseNameLength);
            cases_[Key(packageCase.name)] = cases.CreateRestricted(packageCase.name, members);
            summary_.Note("Created the restricted case \"" + packageCase.name + "\".");
            continue;
        }
        // The package case matched an existing one by name; only if that one is restricted here
        // are the imported members it does not yet cover added. A global case already applies to
        // them.
        if (cases.Get(known->second).isRestricted) {
            for (Oid member : members) {
                if (!cases.AppliesTo(known->second, member)) {
                    cases.AddToRestricted(known->second, member);
                }
            }
        }
    }
}

// Changes in an unmapped case or for an attribute the class lacks are dropped without a warning;
// the rest are recorded with their package index, author and time.
void PackageImporter::RestoreHistory(const PackageObject& object) {
    Oid oid = oids_.at(object.id);
    ClassId classId = store_.Objects().Get(oid).classId;
    for (const PackageChange& change : object.history) {
        const AttributeDefinition* definition =
            store_.Classes().FindAttribute(classId, change.attribute);
        std::optional<CaseId> caseId;
        if (!change.caseName.empty()) {
            caseId = CaseOf(change.caseName);
            if (!caseId) {
                continue;
            }
        }
        if (definition) {
            store_.History().RecordAt(
                oid, definition->id, caseId, change.index,
                ChangeAuthor{change.user, change.application, change.computer}, change.changedAt,
                change.newValue);
        }
    }
}

// Values are grouped by case and attribute in first-seen order, then each group is written as one
// scalar, one vector or one table column.
void PackageImporter::WriteValues(const PackageObject& object) {
    Oid oid = oids_.at(object.id);
    ObjectRecord record = store_.Objects().Get(oid);
    ClassModel& classes = store_.Classes();
    bool isTable = classes.IsDerived(record.className, "Table");

    // The values of one attribute in one case belong together (a vector is written whole).
    std::vector<std::pair<std::string, std::vector<const PackageValue*>>> groups;
    for (const PackageValue& value : object.values) {
        // The newline keeps the two parts apart, so case "a" with attribute "bc" and case "ab"
        // with attribute "c" get different keys.
        std::string key = Key(value.caseName) + '\n' + Key(value.attribute);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& entry) { return entry.first == key; });
        if (group == groups.end()) {
            groups.emplace_back(key, std::vector<const PackageValue*>{});
            group = std::prev(groups.end());
        }
        group->second.push_back(&value);
    }

    // Table columns are collected per case and written as whole rows after all groups are done.
    std::map<CaseId, std::map<int, std::vector<AttributeValue>>>
        tableColumns; // case: column: cells
    for (auto& [key, values] : groups) {
        const PackageValue& first = *values.front();
        std::string what = "the value " + first.attribute + " of \"" + record.name +
                           "\" in the case \"" + first.caseName + "\"";
        const AttributeDefinition* definition =
            classes.FindAttribute(record.classId, first.attribute);
        if (!definition) {
            summary_.Warn(what + " was left out: the class " + record.className +
                          " has no attribute " + first.attribute + ".");
            continue;
        }
        std::optional<CaseId> caseId = CaseOf(first.caseName);
        if (!caseId) {
            summary_.Warn(what + " was left out: the case is not in this workspace.");
            continue;
        }
        if (!definition->isVector) {
            // A scalar takes only the first value of its group; an unresolved reference writes
            // nothing.
            std::optional<AttributeValue> value = Resolve(object, first);
            if (value) {
                summary_.Attempt(what, [&] {
                    store_.Attributes().Set(ValueKey{oid, definition->name, *caseId}, *value,
                                            context_.author);
                });
            }
            continue;
        }
        // Elements are ordered by index, a missing index counting as 0, with ties kept in package
        // order: indices 2, none, 1 become none, 1, 2.
        std::stable_sort(values.begin(), values.end(),
                         [](const PackageValue* a, const PackageValue* b) {
                             return a->index.value_or(0) < b->index.value_or(0);
                         });
        std::vector<AttributeValue> elements;
        for (const PackageValue* element : values) {
            std::optional<AttributeValue> value = Resolve(object, *element);
            if (value) {
                elements.push_back(std::move(*value));
            } else if (isTable) {
                elements.emplace_back(); // a table keeps its rows: the cell stays empty
            }
        }
        // Only a table attribute that has a column position is held back for the row write; any
        // other vector of a table goes through SetVector.
        if (isTable && definition->columnPosition) {
            tableColumns[*caseId][*definition->columnPosition] = std::move(elements);
            continue;
        }
        summary_.Attempt(what, [&] {
            store_.Attributes().SetVector(oid, definition->name, *caseId, elements,
                                          context_.author);
        });
    }
    // Rows are as many as the longest column, and cells follow the store's column order. Columns
    // at positions 0 with 3 cells and 2 with 1 cell give 3 rows, with empty cells in column 2 for
    // rows 1 and 2 and in every column nobody supplied.
    for (auto& [caseId, columns] : tableColumns) {
        std::vector<const AttributeDefinition*> order = store_.Tables().Columns(oid);
        std::size_t rows = 0;
        for (const auto& [position, cells] : columns) {
            rows = std::max(rows, cells.size());
        }
        std::vector<std::vector<AttributeValue>> table(rows);
        for (std::size_t row = 0; row < rows; ++row) {
            for (const AttributeDefinition* column : order) {
                auto cells = columns.find(column->columnPosition.value_or(-1));
                table[row].push_back(cells != columns.end() && row < cells->second.size()
                                         ? cells->second[row]
                                         : AttributeValue{});
            }
        }
        summary_.Attempt("the rows of the table \"" + record.name + "\"",
                         // A named capture: clang 14 cannot capture a structured binding.
                         [&, tableCase = caseId] {
                             store_.Tables().Write(oid, tableCase, table, context_.author);
                         });
    }
}

// A plain value is returned as it is. A reference to a package object maps through oids_; a
// reference with object id 0 is looked up by name and class here and must match exactly one
// object.
std::optional<AttributeValue> PackageImporter::Resolve(const PackageObject& owner,
                                                       const PackageValue& value) {
    if (!value.reference) {
        return value.value;
    }
    const PackageReference& reference = *value.reference;
    std::string what = "The reference " + value.attribute + " of \"" + owner.name + "\"";
    if (reference.object != 0) {
        auto oid = oids_.find(reference.object);
        if (oid == oids_.end()) {
            summary_.Warn(what + " was left empty: the object it refers to was left out.");
            return std::nullopt;
        }
        return AttributeValue::Reference(oid->second);
    }
    std::vector<ObjectRecord> matches =
        store_.Objects().FindByName(reference.name, reference.className);
    // No match or several matches leaves the reference empty with a warning rather than picking
    // one.
    if (matches.size() == 1) {
        return AttributeValue::Reference(matches.front().oid);
    }
    summary_.Warn(what + " was left empty: " +
                  (matches.empty() ? "there is no " : "there are several objects named ") +
                  (matches.empty() ? "object \"" + reference.name + "\" of the class " +
                                         reference.className + " in this workspace."
                                   : "\"" + reference.name + "\" of the class " +
                                         reference.className + " in this workspace."));
    return std::nullopt;
}

// Runs after JoinRestrictedCases, so a restricted case already covers the imported members it
// should before AppliesTo is asked.
void PackageImporter::SetGoverningCase(const PackageObject& object) {
    if (object.governingCase.empty()) {
        return;
    }
    Oid oid = oids_.at(object.id);
    std::optional<CaseId> caseId = CaseOf(object.governingCase);
    // An unmapped case and one that does not apply to the object are treated alike: a warning, and
    // the default case keeps governing.
    if (!caseId || !store_.Cases().AppliesTo(*caseId, oid)) {
        summary_.Warn("The governing case \"" + object.governingCase + "\" of \"" + object.name +
                      "\" does not apply to it here; the default case governs it.");
        return;
    }
    store_.Cases().SetGoverningCase(oid, *caseId);
}

// Streams the chunks into the file store, then compares the stored size, and the SHA-256 when the
// package gives one, with the package's values.
void PackageImporter::StoreFile(const PackageObject& object) {
    if (!object.file) {
        return;
    }
    const PackageFileContent& file = *object.file;
    // A file exported without content keeps its object; only a warning tells the user.
    if (!file.included) {
        summary_.Warn("The package holds no content for the file \"" + object.name +
                      "\": it was exported without file content.");
        return;
    }
    Oid oid = oids_.at(object.id);
    ChunkSource chunks(file.chunks);
    StoredFile stored =
        store_.Files().Store(oid, file.fileName, [&](char* buffer, std::size_t capacity) {
            return chunks(buffer, capacity);
        });
    // An empty checksum in the package skips only the hash check; the size is always compared.
    if (stored.size != file.size || (!file.sha256.empty() && stored.sha256 != file.sha256)) {
        ThrowServiceError(E_INVALIDARG, "The package is damaged: the content of the file \"" +
                                            file.fileName +
                                            "\" does not match its size or checksum. Nothing was "
                                            "imported.");
    }
    // Reached only once the content passed both checks.
    FileAttributes::Update(store_, stored, context_.author);
}

void PackageImporter::FileObjects(const Package& package, Oid target) {
    FolderStore& folders = store_.Folders();
    // A copy, because members of left-out containers are appended to it.
    std::vector<int> roots = package.roots;
    for (const PackageContainer& container : package.containers) {
        auto containerOid = oids_.find(container.object);
        if (containerOid == oids_.end()) {
            // The container was left out: what it held goes into the target instead.
            roots.insert(roots.end(), container.members.begin(), container.members.end());
            continue;
        }
        for (int member : container.members) {
            auto memberOid = oids_.find(member);
            // A member that was left out is simply not filed.
            if (memberOid != oids_.end()) {
                folders.Add(containerOid->second, memberOid->second);
            }
        }
    }
    for (int root : roots) {
        auto oid = oids_.find(root);
        if (oid != oids_.end()) {
            folders.Add(target, oid->second);
        }
    }
}

// Empty result means the case is neither in the workspace nor created by this import.
std::optional<CaseId> PackageImporter::CaseOf(const std::string& name) {
    auto found = cases_.find(Key(name));
    return found == cases_.end() ? std::nullopt : std::optional<CaseId>(found->second);
}

} // namespace workspace_server
