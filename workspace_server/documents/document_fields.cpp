/*
 * Reads one object's values by attribute name in the default case, which is fixed when the reader
 * is built. Each reader first checks that the object's class declares the attribute, and if it
 * does not, returns an empty result without querying the values.
 */
#include "workspace_server/documents/document_fields.h"

#include "workspace_server/model/workspace_store.h"

namespace workspace_server {

DocumentFields::DocumentFields(WorkspaceStore& store, Oid oid)
    : store_(store), oid_(oid), caseId_(store.Cases().Default().id) {}

// Looks the attribute up on the object's class, not among the stored values, so an attribute that
// is declared but unset still passes.
bool DocumentFields::Has(std::string_view attribute) const {
    return store_.Classes().FindAttribute(store_.Objects().Get(oid_).classId, attribute) != nullptr;
}

std::string DocumentFields::Text(std::string_view attribute) const {
    if (!Has(attribute)) {
        return {};
    }
    std::optional<AttributeValue> value =
        store_.Attributes().Get(ValueKey{oid_, std::string(attribute), caseId_});
    if (!value) {
        return {};
    }
    // A non-empty substitution wins over the raw data.
    return value->substitution.empty() ? value->data : value->substitution;
}

Oid DocumentFields::Reference(std::string_view attribute) const {
    if (!Has(attribute)) {
        return 0;
    }
    std::optional<AttributeValue> value =
        store_.Attributes().Get(ValueKey{oid_, std::string(attribute), caseId_});
    return value ? value->reference : 0;
}

std::vector<Oid> DocumentFields::References(std::string_view attribute) const {
    std::vector<Oid> oids;
    if (!Has(attribute)) {
        return oids;
    }
    for (const AttributeValue& value :
         store_.Attributes().GetVector(oid_, std::string(attribute), caseId_)) {
        // Zero references are dropped, so the result can be shorter than the stored vector.
        if (value.reference != 0) {
            oids.push_back(value.reference);
        }
    }
    return oids;
}

} // namespace workspace_server
