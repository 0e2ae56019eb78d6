/*
 * Loads each attribute column a query needs in one store read, indexes it by OID, and then answers
 * per-object lookups from memory. Load must run for a term before Find, Text or Tested see it.
 * Attribute definitions per class and the names of referenced objects are cached, so repeated rows
 * do not fetch them from the store again.
 */
#include "workspace_server/services/queries/query_values.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/queries/query_stop.h"

namespace workspace_server {

namespace {

std::string ColumnKey(const QueryTerm& term) {
    // Lower-casing the attribute makes "Temp" and "temp" of the same case share one column.
    return platform::ToLowerAscii(term.attribute) + "/" + std::to_string(term.caseId);
}

} // namespace

QueryValues::QueryValues(WorkspaceStore& store, const QueryPlan& plan, const QueryStop& stop)
    : store_(store), plan_(plan), stop_(stop) {}

void QueryValues::Load(const QueryTerm& term) {
    if (term.kind != QueryTerm::Kind::Attribute) {
        return;
    }
    auto [found, added] = columns_.try_emplace(ColumnKey(term));
    // References to elements of an unordered_map survive rehashing, so this pointer stays valid as
    // more columns are added.
    termColumns_[&term] = &found->second;
    if (!added) {
        return;
    }
    Column& column = found->second;
    AttributeStore& attributes = store_.Attributes();
    column.values = plan_.scopeFolder
                        ? attributes.ValuesOfMembers(plan_.scopeFolder, term.attribute, term.caseId)
                        : attributes.ValuesOfClass(plan_.classId, term.attribute, term.caseId);
    // The read is the long step, so the stop is asked right after it, before the index is built.
    stop_.ThrowIfStopped();
    column.byOid.reserve(column.values.size());
    for (std::size_t i = 0; i < column.values.size(); ++i) {
        // If one OID appears twice, emplace keeps the index of its first value.
        column.byOid.emplace(column.values[i].first, i);
    }
}

QueryValues::Column& QueryValues::ColumnOf(const QueryTerm& term) {
    // at throws for a term that Load never recorded, including every non-attribute term.
    return *termColumns_.at(&term);
}

const AttributeDefinition* QueryValues::Definition(Column& column, const QueryTerm& term,
                                                   ClassId classId) {
    // A null definition is cached too, so a class that lacks the attribute is looked up only once
    // per column.
    auto [found, added] = column.definitions.try_emplace(classId, nullptr);
    if (added) {
        found->second = store_.Classes().FindAttribute(classId, term.attribute);
    }
    return found->second;
}

const AttributeValue* QueryValues::Find(const QueryTerm& term, const ObjectRecord& object) {
    Column& column = ColumnOf(term);
    auto found = column.byOid.find(object.oid);
    // Because of the definition check, a value stored for an object whose class has no such
    // attribute reads as unset.
    if (found == column.byOid.end() || !Definition(column, term, object.classId)) {
        return nullptr;
    }
    return &column.values[found->second].second;
}

const std::string& QueryValues::Text(const QueryTerm& term, const ObjectRecord& object,
                                     const AttributeValue& value) {
    const AttributeDefinition* definition = Definition(ColumnOf(term), term, object.classId);
    if (definition && definition->type == DataType::Object) {
        return ReferencedName(value.reference);
    }
    return value.data.empty() ? value.substitution : value.data;
}

std::optional<TestedValue> QueryValues::Tested(const QueryTerm& term, const ObjectRecord& object) {
    const AttributeValue* value = Find(term, object);
    if (!value) {
        return std::nullopt;
    }
    // Find returned a value only when this definition exists, so the definition is not null here.
    const AttributeDefinition* definition = Definition(ColumnOf(term), term, object.classId);
    // A substitution standing alone ("TBD") is no value to compare.
    std::string text =
        definition->type == DataType::Object ? ReferencedName(value->reference) : value->data;
    return MakeTestedValue(definition->type, std::move(text), value->unit, term.unit,
                           store_.Units());
}

const std::string& QueryValues::ReferencedName(Oid oid) {
    auto [found, added] = referencedNames_.try_emplace(oid);
    // OID 0, and an OID whose object is not found, both cache an empty name.
    if (added && oid != 0) {
        if (std::optional<ObjectRecord> object = store_.Objects().Find(oid)) {
            found->second = object->name;
        }
    }
    return found->second;
}

} // namespace workspace_server
