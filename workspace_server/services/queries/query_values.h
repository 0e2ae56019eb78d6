#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/model/object_record.h"
#include "workspace_server/model/value_condition.h"
#include "workspace_server/services/queries/query_plan.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace workspace_server {

class QueryStop;
class WorkspaceStore;

// The values a query's attribute terms read, for every object in its scope (the folder
// it is limited to, else its class): one read per attribute and case, whatever the
// number of objects, then found by OID.
class QueryValues {
public:
    QueryValues(WorkspaceStore& store, const QueryPlan& plan, const QueryStop& stop);

    // Reads what the term of the plan needs; a second term of the same attribute and case
    // reads nothing. Terms are known by their address in the plan from then on.
    void Load(const QueryTerm& term);

    // The object's value of the term's attribute; nullptr when it has none, or when its
    // class lacks the attribute.
    const AttributeValue* Find(const QueryTerm& term, const ObjectRecord& object);
    // The value as the reply shows it and conditions test it: the referenced object's
    // name for an Object value, the substitution when it stands alone, else the data.
    const std::string& Text(const QueryTerm& term, const ObjectRecord& object,
                            const AttributeValue& value);
    // The value as a condition tests it; nothing when it is not set.
    std::optional<TestedValue> Tested(const QueryTerm& term, const ObjectRecord& object);

private:
    struct Column {
        std::vector<std::pair<Oid, AttributeValue>> values;
        std::unordered_map<Oid, std::size_t> byOid;
        std::unordered_map<ClassId, const AttributeDefinition*> definitions;
    };

    Column& ColumnOf(const QueryTerm& term);
    const AttributeDefinition* Definition(Column& column, const QueryTerm& term, ClassId classId);
    const std::string& ReferencedName(Oid oid);

    WorkspaceStore& store_;
    const QueryPlan& plan_;
    const QueryStop& stop_;
    std::unordered_map<std::string, Column> columns_; // by attribute (lower case) and case
    std::unordered_map<const QueryTerm*, Column*> termColumns_;
    std::unordered_map<Oid, std::string> referencedNames_;
};

} // namespace workspace_server
