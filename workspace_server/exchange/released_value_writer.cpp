/*
 * Writes a released object's values onto an existing local object. Update groups the package
 * values by attribute and case name, ignoring letter case. Write checks each group against this
 * workspace's class, case and table rules, then stores it as a scalar or a vector. Resolve turns
 * package references into local OIDs through the LocalObject callback or a unique name match.
 * Every skip with a reason adds to notes_, which grows across Update calls.
 */
#include "workspace_server/exchange/released_value_writer.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>

namespace workspace_server {

ReleasedValueWriter::ReleasedValueWriter(WorkspaceStore& store, ChangeAuthor author,
                                         LocalObject local)
    : store_(store), author_(std::move(author)), local_(std::move(local)) {}

// Groups keep first-seen order; within a group values are stable-sorted by index, a missing index
// counting as 0. E.g. indexes 2, none, 1 become none, 1, 2.
std::vector<ReleasedValueWriter::Group>
ReleasedValueWriter::Grouped(const PackageObject& released) {
    std::vector<Group> groups;
    for (const PackageValue& value : released.values) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& known) {
            return platform::IEquals(known.attribute, value.attribute) &&
                   platform::IEquals(known.caseName, value.caseName);
        });
        if (group == groups.end()) {
            groups.push_back({value.attribute, value.caseName, {}});
            group = std::prev(groups.end());
        }
        group->values.push_back(&value);
    }
    for (Group& group : groups) {
        std::stable_sort(group.values.begin(), group.values.end(),
                         [](const PackageValue* a, const PackageValue* b) {
                             return a->index.value_or(0) < b->index.value_or(0);
                         });
    }
    return groups;
}

void ReleasedValueWriter::Update(Oid target, const PackageObject& released,
                                 const Package& package) {
    ObjectRecord record = store_.Objects().Get(target);
    for (const Group& group : Grouped(released)) {
        Write(target, group, package, record.name);
    }
}

void ReleasedValueWriter::Write(Oid target, const Group& group, const Package& package,
                                const std::string& name) {
    std::string what = "The value " + group.attribute + " of \"" + name + "\" in the case \"" +
                       group.caseName + "\"";
    ObjectRecord record = store_.Objects().Get(target);
    const AttributeDefinition* definition =
        store_.Classes().FindAttribute(record.classId, group.attribute);
    // A system attribute is skipped silently; only an attribute the class lacks is noted.
    if (!definition || definition->isSystem) {
        if (!definition) {
            notes_.push_back(what + " was left out: the class " + record.className +
                             " has no such attribute.");
        }
        return;
    }
    std::optional<CaseInfo> caseInfo = store_.Cases().Find(group.caseName);
    if (!caseInfo || !store_.Cases().AppliesTo(caseInfo->id, target)) {
        notes_.push_back(what + " was left out: the case does not apply to it here.");
        return;
    }
    // Column attributes and all attributes of a Table-derived object are skipped without a note.
    if (definition->columnPosition || store_.Classes().IsDerived(record.className, "Table")) {
        return; // tables stay as they are: their rows are objects of their own
    }
    std::vector<AttributeValue> values;
    for (const PackageValue* value : group.values) {
        std::optional<AttributeValue> resolved = Resolve(*value, package, what);
        // One unresolved element skips the whole group, so a vector is never written in part; any
        // note comes from Resolve.
        if (!resolved) {
            return;
        }
        values.push_back(std::move(*resolved));
    }
    try {
        if (definition->isVector) {
            store_.Attributes().SetVector(target, definition->name, caseInfo->id, values, author_);
        } else {
            // A scalar takes the first value; Grouped creates every group from a value, so there
            // is always one.
            store_.Attributes().Set(ValueKey{target, definition->name, caseInfo->id},
                                    values.front(), author_);
        }
    } catch (const StorageError& error) {
        // A value this workspace's rules refuse (another unit set, a closed enumeration)
        // leaves the rest of the retrieve standing.
        if (error.Code() != E_INVALIDARG && error.Code() != DISP_E_TYPEMISMATCH) {
            throw;
        }
        notes_.push_back(what + " was left out: " + error.what());
    }
}

std::optional<AttributeValue> ReleasedValueWriter::Resolve(const PackageValue& value,
                                                           const Package& package,
                                                           const std::string& what) {
    if (!value.reference) {
        return value.value;
    }
    const PackageReference& reference = *value.reference;
    // A reference into the package: a table target gives nothing, a mapped local object wins,
    // otherwise it retries by the held object's name and class. An id not in the package gives
    // nothing, with no note.
    if (reference.object != 0) {
        const PackageObject* held = package.Find(reference.object);
        if (held && store_.Classes().IsDerived(held->className, "Table")) {
            return std::nullopt;
        }
        if (std::optional<Oid> local = local_(reference.object)) {
            return AttributeValue::Reference(*local);
        }
        if (!held) {
            return std::nullopt;
        }
        return Resolve(PackageValue{value.attribute,
                                    value.caseName,
                                    value.index,
                                    {},
                                    PackageReference{0, held->name, held->className}},
                       package, what);
    }
    std::vector<ObjectRecord> matches =
        store_.Objects().FindByName(reference.name, reference.className);
    // Zero and several matches both refuse, so an ambiguous name never picks an object.
    if (matches.size() != 1) {
        notes_.push_back(what + " was left out: no one object \"" + reference.name +
                         "\" of the class " + reference.className + " is here.");
        return std::nullopt;
    }
    return AttributeValue::Reference(matches.front().oid);
}

} // namespace workspace_server
