#pragma once

#include "workspace_server/model/class_definitions.h"
#include "workspace_server/model/value_condition.h"
#include "workspace_server/services/folders/column_request.h"

#include <optional>
#include <string>
#include <vector>

namespace workspace_server {

// What a query shows, tests or orders by: a fixed field of every object, or an attribute
// read in one case. Checked against the class model when the plan is made.
struct QueryTerm {
    enum class Kind { Field, Attribute };

    Kind kind = Kind::Field;
    FixedField field = FixedField::Name;
    std::string attribute; // the definition's own spelling
    CaseId caseId = 0;
    std::string caseName; // the workspace's own spelling
    // Real attributes: values are converted to this unit; empty: as they are stored.
    std::string unit;
    // The field's type, or the attribute's as the queried class (or the first class
    // derived from it that has it) defines it.
    DataType type = DataType::String;
};

struct QueryColumn {
    std::string name; // the field or attribute as the reply names it
    QueryTerm term;
};

// One node of the condition tree.
struct QueryCondition {
    enum class Kind { And, Or, Not, Compare, InFolder, DerivedFrom };

    Kind kind = Kind::And;
    std::vector<QueryCondition> children; // And, Or; Not has exactly one
    QueryTerm term;                       // Compare
    SavedFilterOperator op = SavedFilterOperator::Equals;
    std::string value;
    Oid folder = 0;      // InFolder: the folder's own OID (never 0)
    ClassId classId = 0; // DerivedFrom
};

struct QueryOrder {
    QueryTerm term;
    bool descending = false;
};

// A query checked against the workspace: everything it names exists and fits, so running
// it can fail only by being stopped or by the storage.
struct QueryPlan {
    ClassId classId = 0;
    std::string className;
    std::vector<QueryColumn> columns;
    std::optional<QueryCondition> where;
    std::vector<QueryOrder> order;
    std::optional<int> limit;
    // A folder every result must be filed in (the conditions say so at their top level),
    // so that only its members are read; 0: the whole class is read.
    Oid scopeFolder = 0;
};

} // namespace workspace_server
