/*
 * Decides a query's condition tree for one object at a time. The constructor walks the tree once
 * through Prepare. That walk loads each compared attribute term into QueryValues, builds one
 * ValueCondition per Compare node keyed by the node's address, and caches each folder's member
 * set. Holds then recurses over the tree without touching those caches again. Both where_ and the
 * keys in tests_ point into the caller's tree, so that tree must outlive the evaluator and stay
 * where it is.
 */
#include "workspace_server/services/queries/condition_evaluator.h"

#include "platform/numbers.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/queries/query_values.h"

#include <algorithm>

namespace workspace_server {

ConditionEvaluator::ConditionEvaluator(WorkspaceStore& store, QueryValues& values,
                                       const QueryCondition& where)
    : store_(store), values_(values), where_(where) {
    Prepare(where_);
}

void ConditionEvaluator::Prepare(const QueryCondition& condition) {
    switch (condition.kind) {
    case QueryCondition::Kind::Compare:
        values_.Load(condition.term);
        // The node's address is the key, so two Compare nodes with equal terms still get separate
        // tests.
        tests_.try_emplace(&condition, condition.op, condition.value);
        break;
    case QueryCondition::Kind::InFolder:
        // A folder named by several InFolder nodes has its members read only once.
        if (!members_.contains(condition.folder)) {
            std::vector<Oid> members = store_.Folders().MemberOids(condition.folder);
            members_[condition.folder] = {members.begin(), members.end()};
        }
        break;
    default:
        break;
    }
    for (const QueryCondition& child : condition.children) {
        Prepare(child);
    }
}

bool ConditionEvaluator::Holds(const QueryCondition& condition, const ObjectRecord& object) {
    const auto holds = [&](const QueryCondition& child) { return Holds(child, object); };
    switch (condition.kind) {
    case QueryCondition::Kind::And:
        // all_of stops at the first false child and any_of at the first true one. An And without
        // children holds; an Or without children does not.
        return std::all_of(condition.children.begin(), condition.children.end(), holds);
    case QueryCondition::Kind::Or:
        return std::any_of(condition.children.begin(), condition.children.end(), holds);
    case QueryCondition::Kind::Not:
        // Not reads only its first child.
        return !Holds(condition.children.front(), object);
    case QueryCondition::Kind::Compare:
        return Compare(condition, object);
    case QueryCondition::Kind::InFolder:
        return members_.at(condition.folder).contains(object.oid);
    case QueryCondition::Kind::DerivedFrom:
        return store_.Classes().IsDerived(object.classId, condition.classId);
    }
    // This is reached only for a kind outside the cases listed above.
    return false;
}

bool ConditionEvaluator::Compare(const QueryCondition& condition, const ObjectRecord& object) {
    const ValueCondition& test = tests_.at(&condition);
    if (condition.term.kind == QueryTerm::Kind::Attribute) {
        std::optional<TestedValue> value = values_.Tested(condition.term, object);
        // A missing attribute value is passed as null, so the test itself decides how an unset
        // value compares.
        return test.Holds(value ? &*value : nullptr);
    }
    // field_ is overwritten on each call, so the text must be used before the next field test.
    ReadFixedField(condition.term.field, object, 0, store_.Classes(), field_);
    // An empty fixed field is tested as an unset value, the same as a missing attribute.
    if (field_.text.empty()) {
        return test.Holds(nullptr);
    }
    // Only Integer terms are compared as numbers. For example, the text "42" keeps its text and
    // also gets the number 42 parsed exactly.
    TestedValue value{field_.text, condition.term.type == DataType::Integer, std::nullopt};
    if (value.isNumeric) {
        value.number = platform::ParseDoubleExact(value.text);
    }
    return test.Holds(&value);
}

} // namespace workspace_server
