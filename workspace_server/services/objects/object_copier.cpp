/*
 * Copies an object and, depth first, each table it holds in a table attribute. Copy creates the
 * record, records the pair in copies_, joins the source's restricted cases, copies values and the
 * governing case, and then CopyOwnTables re-points each table reference, calling Copy again for
 * every table not yet copied. Because copies_ lives as long as the copier, a table reached twice
 * maps to one copy, and a table referring back to an object already copied reuses that copy
 * instead of recursing. File objects also get the source's stored content and refreshed file
 * attributes.
 */
#include "workspace_server/services/objects/object_copier.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/documents/file_attributes.h"
#include "workspace_server/services/objects/object_naming.h"

namespace workspace_server {

ObjectCopier::ObjectCopier(WorkspaceStore& store, ChangeAuthor author)
    : store_(store), author_(std::move(author)) {}

Oid ObjectCopier::Copy(Oid source, const std::string& name, bool asClone) {
    ObjectRecord original = store_.Objects().Get(source);
    Oid copy = store_.Objects().Create(
        NewObject{original.className, name, false, true, asClone ? source : 0}, author_);
    // Recorded before the tables are copied, so a chain of table references that leads back to
    // this source finds its copy here and stops.
    copies_.emplace(source, copy);
    CaseStore& cases = store_.Cases();
    for (const CaseInfo& info : cases.ApplicableTo(source)) {
        if (info.isRestricted) {
            cases.AddToRestricted(info.id, copy);
        }
    }
    // Values are copied before CopyOwnTables runs, because it reads the copy's own values and
    // expects to find the source's table references among them.
    store_.Attributes().CopyValues(source, copy, author_);
    if (original.governingCase) {
        cases.SetGoverningCase(copy, original.governingCase);
    }
    CopyOwnTables(original, copy, name);
    if (store_.Classes().IsDerived(original.className, "File")) {
        store_.Files().CopyContent(source, copy); // a copied file carries its bytes
        if (std::optional<StoredFile> file = store_.Files().Find(copy)) {
            // The copied values still name the source's check-out, which the copy has not.
            FileAttributes::Update(store_, *file, author_);
        }
    }
    return copy;
}

void ObjectCopier::CopyOwnTables(const ObjectRecord& source, Oid copy,
                                 const std::string& copyName) {
    AttributeStore& attributes = store_.Attributes();
    // Only the cases in which the copy has values are read, so a table reference is found in every
    // case where it is set.
    std::vector<CaseId> cases = store_.Cases().CasesWithValues(copy);
    for (const ValueRecord& record : attributes.Read(copy, cases)) {
        const AttributeDefinition* definition =
            store_.Classes().FindAttribute(source.classId, record.attribute);
        // Skips values whose attribute is not a table attribute of the source's class, and empty
        // references (0).
        if (!definition || !definition->isTable || record.value.reference == 0) {
            continue;
        }
        Oid table = record.value.reference;
        auto known = copies_.find(table);
        // A table this copier already copied is reused; otherwise it is copied as a plain copy,
        // not a clone, and named after the new owner. For example, "V-101 Nozzle Schedule" held by
        // "V-101", copied as "V-102", becomes "V-102 Nozzle Schedule".
        Oid tableCopy =
            known != copies_.end()
                ? known->second
                : Copy(table,
                       OwnedTableName(store_.Objects().Get(table).name, source.name, copyName),
                       false);
        // Written at the same case and index as the value read, so each row keeps its position and
        // only the reference changes.
        attributes.Set(ValueKey{copy, record.attribute, record.caseId, record.index},
                       AttributeValue::Reference(tableCopy), author_);
    }
}

} // namespace workspace_server
