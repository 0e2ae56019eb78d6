#pragma once

#include "workspace_server/model/case_store.h"
#include "workspace_server/services/queries/query_plan.h"

#include <pugixml.hpp>
#include <string_view>

namespace workspace_server {

class WorkspaceStore;

// Turns a "Query" element into a checked plan: the class, every attribute, case, unit,
// folder and operator it names must exist and fit, and every value compared with a
// number must be one. A request that is out of shape or names what does not exist fails
// with a message that says what and where; nothing is read from the objects yet.
class QueryPlanner {
public:
    // Conditions nest no deeper than this, so that no request can exhaust the stack.
    static constexpr int kMaxDepth = 32;

    explicit QueryPlanner(WorkspaceStore& store) : store_(store) {}

    QueryPlan Plan(const pugi::xml_node& query);

private:
    void ReadSection(const pugi::xml_node& section, QueryPlan& plan);
    std::vector<QueryColumn> ReadColumns(const pugi::xml_node& select);
    std::vector<QueryOrder> ReadOrder(const pugi::xml_node& orderBy);
    // A Field or Attribute element of Select or OrderBy.
    QueryTerm ReadNamedTerm(const pugi::xml_node& element, const char* section);
    QueryCondition ReadCondition(const pugi::xml_node& element, int depth);
    QueryCondition ReadGroup(const pugi::xml_node& element, QueryCondition::Kind kind, int depth);
    QueryCondition ReadCompare(const pugi::xml_node& element);
    QueryCondition ReadInFolder(const pugi::xml_node& element);
    QueryCondition ReadDerivedFrom(const pugi::xml_node& element);

    QueryTerm FieldTerm(std::string_view name);
    // `element` gives the term's Case and Unit.
    QueryTerm AttributeTerm(std::string_view name, const pugi::xml_node& element);
    std::vector<const AttributeDefinition*> Definitions(std::string_view attribute);
    void CheckUnit(const QueryTerm& term, const std::vector<const AttributeDefinition*>& defs);
    void CheckComparison(const QueryCondition& condition, const std::string& subject);

    WorkspaceStore& store_;
    ClassId classId_ = 0;
    std::string className_;
    CaseInfo defaultCase_;
};

} // namespace workspace_server
