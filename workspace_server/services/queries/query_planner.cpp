/*
 * Builds a QueryPlan from a Query element in one recursive pass. Plan fixes the class and the
 * default case first, then reads each Select, Where and OrderBy child, and the condition readers
 * descend through And, Or and Not groups while counting depth. Every name is resolved against the
 * WorkspaceStore as it is read, so an attribute term takes its spelling, type and case from the
 * class family, and its unit is checked there. A bad request stops planning by throwing a service
 * error: E_INVALIDARG for shape, DISP_E_MEMBERNOTFOUND or DISP_E_TYPEMISMATCH for names and types.
 * The planner's class and case fields carry state between the readers, so Plan must set them
 * before any reader runs.
 */
#include "workspace_server/services/queries/query_planner.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/request_values.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/folders/fixed_fields.h"
#include "workspace_server/services/folders/folder_lookup.h"

namespace workspace_server {

namespace {

// Wraps the text in double quotes as it stands, with no escaping, to name elements and values in
// messages.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Marked noreturn, so a reader such as ReadNamedTerm or ReadCondition may end on a Refuse call
// with no return statement after it.
[[noreturn]] void Refuse(const std::string& message) {
    ThrowServiceError(E_INVALIDARG, message);
}

// The named attribute of the element, which must be there and not be blank.
std::string_view Required(const pugi::xml_node& element, const char* name) {
    // A missing attribute reads as an empty value, so the blank check below refuses an absent
    // attribute and a blank one alike.
    std::string_view value = element.attribute(name).value();
    if (IsBlankRequest(value)) {
        Refuse("The element " + Quoted(element.name()) + " needs the attribute " + Quoted(name) +
               ".");
    }
    return value;
}

// Only "True" in any letter case, or exactly "1", counts as true; any other text or a missing
// attribute is false, so an OrderBy term sorts ascending unless told otherwise.
bool IsTrue(const pugi::xml_attribute& attribute) {
    return platform::IEquals(attribute.value(), "True") ||
           std::string_view(attribute.value()) == "1";
}

// Child elements only: comments and white space between them do not count.
template <typename Visit>
void ForEachElement(const pugi::xml_node& parent, Visit visit) {
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element) {
            visit(child);
        }
    }
}

// Fixed fields that hold numbers or flags; every other fixed field, Name included, is typed as
// text.
DataType FieldType(FixedField field) {
    switch (field) {
    case FixedField::ObjectId:
    case FixedField::Order:
        return DataType::Integer;
    case FixedField::Locked:
    case FixedField::Clone:
    case FixedField::Shared:
    case FixedField::InScope:
        return DataType::Boolean;
    default:
        return DataType::String;
    }
}

} // namespace

QueryPlan QueryPlanner::Plan(const pugi::xml_node& query) {
    // The class and default case are stored on the planner as well as in the plan because
    // AttributeTerm and Definitions read them, so they must be set before any section is read.
    const ClassInfo& info = store_.Classes().Get(Required(query, "Class"));
    classId_ = info.id;
    className_ = info.name;
    std::string_view caseName = query.attribute("Case").value();
    // With no Case attribute the store's default case applies; a term's own Case attribute, read
    // in AttributeTerm, overrides it for that term.
    defaultCase_ = caseName.empty() ? store_.Cases().Default() : store_.Cases().Get(caseName);

    QueryPlan plan;
    plan.classId = classId_;
    plan.className = className_;
    // Zero is accepted and gives a reply with no rows; only a negative limit is refused.
    if (std::optional<std::int32_t> limit = OptionalIntegerAttribute(query, "Limit")) {
        if (*limit < 0) {
            Refuse("The limit of a query cannot be negative.");
        }
        plan.limit = *limit;
    }
    // Sections are read in document order, and ReadSection refuses a second one of a kind or any
    // other element.
    ForEachElement(query, [&](const pugi::xml_node& section) { ReadSection(section, plan); });
    // The default Name column is added only after every section is read; added earlier, it would
    // make a later Select look like a duplicate.
    if (plan.columns.empty()) {
        plan.columns.push_back({"Name", FieldTerm("Name")});
    }
    // ReadSection always wraps Where in an And group, so the loop below picks the first InFolder
    // that stands directly in Where. An InFolder under an Or or a Not is not used, because under
    // those a result need not be in the folder. Example: Where holding InFolder 7, a Condition and
    // InFolder 9 scopes the read to folder 7, and folder 9 stays a condition tested on each
    // object.
    if (plan.where) {
        const QueryCondition& top = *plan.where;
        if (top.kind == QueryCondition::Kind::InFolder) {
            plan.scopeFolder = top.folder;
        }
        for (const QueryCondition& child : top.children) {
            if (top.kind == QueryCondition::Kind::And &&
                child.kind == QueryCondition::Kind::InFolder && !plan.scopeFolder) {
                plan.scopeFolder = child.folder;
            }
        }
    }
    return plan;
}

void QueryPlanner::ReadSection(const pugi::xml_node& section, QueryPlan& plan) {
    std::string_view name = platform::BaseName(section);
    // ReadColumns and ReadOrder refuse an empty list, so a non-empty columns or order vector
    // reliably means that section was already read.
    auto once = [&](bool seen) {
        if (seen) {
            Refuse("A query has at most one " + Quoted(name) + " element.");
        }
    };
    if (name == "Select") {
        once(!plan.columns.empty());
        plan.columns = ReadColumns(section);
    } else if (name == "Where") {
        once(plan.where.has_value());
        // Where is read as an implicit And of its children at depth 0, so its direct children sit
        // at depth 1.
        plan.where = ReadGroup(section, QueryCondition::Kind::And, 0);
    } else if (name == "OrderBy") {
        once(!plan.order.empty());
        plan.order = ReadOrder(section);
    } else {
        Refuse("A query holds \"Select\", \"Where\" and \"OrderBy\" elements, not " + Quoted(name) +
               ".");
    }
}

std::vector<QueryColumn> QueryPlanner::ReadColumns(const pugi::xml_node& select) {
    std::vector<QueryColumn> columns;
    ForEachElement(select, [&](const pugi::xml_node& element) {
        QueryTerm term = ReadNamedTerm(element, "Select");
        // An attribute column takes the definition's own spelling, whatever letter case the
        // request used. A field column keeps Name as the request wrote it, and this also covers
        // the display-name attribute that AttributeTerm turns into a field.
        std::string name = term.kind == QueryTerm::Kind::Attribute
                               ? term.attribute
                               : std::string(Required(element, "Name"));
        columns.push_back({std::move(name), std::move(term)});
    });
    if (columns.empty()) {
        Refuse("\"Select\" names no column.");
    }
    return columns;
}

std::vector<QueryOrder> QueryPlanner::ReadOrder(const pugi::xml_node& orderBy) {
    std::vector<QueryOrder> order;
    ForEachElement(orderBy, [&](const pugi::xml_node& element) {
        order.push_back(
            {ReadNamedTerm(element, "OrderBy"), IsTrue(element.attribute("Descending"))});
    });
    if (order.empty()) {
        Refuse("\"OrderBy\" names nothing to order by.");
    }
    return order;
}

QueryTerm QueryPlanner::ReadNamedTerm(const pugi::xml_node& element, const char* section) {
    std::string_view kind = platform::BaseName(element);
    if (kind == "Field") {
        return FieldTerm(Required(element, "Name"));
    }
    if (kind == "Attribute") {
        return AttributeTerm(Required(element, "Name"), element);
    }
    Refuse(Quoted(section) + " holds \"Field\" and \"Attribute\" elements, not " + Quoted(kind) +
           ".");
}

QueryCondition QueryPlanner::ReadCondition(const pugi::xml_node& element, int depth) {
    // Each nesting level adds one, so the deepest condition accepted is at depth 32; the check
    // comes before any recursion, which bounds the stack however deep the request nests.
    if (depth > kMaxDepth) {
        Refuse("The conditions of the query are nested more than " + std::to_string(kMaxDepth) +
               " deep.");
    }
    std::string_view kind = platform::BaseName(element);
    if (kind == "And") {
        return ReadGroup(element, QueryCondition::Kind::And, depth);
    }
    if (kind == "Or") {
        return ReadGroup(element, QueryCondition::Kind::Or, depth);
    }
    if (kind == "Not") {
        // ReadGroup has already refused an empty Not and has read every child before this count is
        // checked, so a Not with two children fails here only after both were checked.
        QueryCondition negation = ReadGroup(element, QueryCondition::Kind::Not, depth);
        if (negation.children.size() != 1) {
            Refuse("\"Not\" holds exactly one condition.");
        }
        return negation;
    }
    if (kind == "Condition") {
        return ReadCompare(element);
    }
    if (kind == "InFolder") {
        return ReadInFolder(element);
    }
    if (kind == "DerivedFrom") {
        return ReadDerivedFrom(element);
    }
    Refuse("Unknown condition " + Quoted(kind) +
           "; the conditions are And, Or, Not, Condition, InFolder and DerivedFrom.");
}

QueryCondition QueryPlanner::ReadGroup(const pugi::xml_node& element, QueryCondition::Kind kind,
                                       int depth) {
    QueryCondition group;
    group.kind = kind;
    ForEachElement(element, [&](const pugi::xml_node& child) {
        group.children.push_back(ReadCondition(child, depth + 1));
    });
    if (group.children.empty()) {
        Refuse(Quoted(element.name()) + " holds no condition.");
    }
    return group;
}

QueryCondition QueryPlanner::ReadCompare(const pugi::xml_node& element) {
    pugi::xml_attribute field = element.attribute("Field");
    pugi::xml_attribute attribute = element.attribute("Attribute");
    // Presence is tested, not the value: a condition with both attributes or with neither is
    // refused, even when one of them is blank.
    if (static_cast<bool>(field) == static_cast<bool>(attribute)) {
        Refuse("A condition names either a \"Field\" or an \"Attribute\".");
    }
    // A field may not carry a unit at all, while an attribute's unit is checked against its
    // definitions in AttributeTerm.
    if (field && element.attribute("Unit")) {
        Refuse("The field " + std::string(field.value()) + " has no units.");
    }
    QueryCondition condition;
    condition.kind = QueryCondition::Kind::Compare;
    condition.term = field ? FieldTerm(Required(element, "Field"))
                           : AttributeTerm(Required(element, "Attribute"), element);
    std::string_view op = Required(element, "Operator");
    std::optional<SavedFilterOperator> parsed = ParseSavedFilterOperator(op);
    if (!parsed) {
        Refuse("Unknown operator " + Quoted(op) +
               "; the operators are Equals, NotEquals, Contains, Less, Greater, IsSet and "
               "IsNotSet.");
    }
    condition.op = *parsed;
    // A missing Value attribute reads as empty text, which is what an operator that takes no value
    // requires.
    condition.value = element.attribute("Value").value();
    // The subject is the field or attribute as the request spelled it; it is used only in error
    // messages.
    CheckComparison(condition, field ? field.value() : attribute.value());
    return condition;
}

QueryCondition QueryPlanner::ReadInFolder(const pugi::xml_node& element) {
    QueryCondition condition;
    condition.kind = QueryCondition::Kind::InFolder;
    // The requested OID is resolved through FolderLookup, and the condition keeps the oid of the
    // folder the lookup returns.
    condition.folder = FolderLookup(store_).Folder(RequiredIntegerAttribute(element, "OID")).oid;
    return condition;
}

QueryCondition QueryPlanner::ReadDerivedFrom(const pugi::xml_node& element) {
    QueryCondition condition;
    condition.kind = QueryCondition::Kind::DerivedFrom;
    condition.classId = store_.Classes().Get(Required(element, "Class")).id;
    return condition;
}

QueryTerm QueryPlanner::FieldTerm(std::string_view name) {
    std::optional<FixedField> field = FixedFieldNamed(name);
    // The display-name attribute is accepted as another spelling of the Name field.
    if (platform::IEquals(name, kDisplayNameAttribute)) {
        field = FixedField::Name;
    }
    // A place in a folder belongs to folder lists; a query has no folder order.
    if (!field || *field == FixedField::Order) {
        // Order gets the same not-found error as an unknown name, and the list of fields in the
        // message leaves it out.
        ThrowServiceError(DISP_E_MEMBERNOTFOUND,
                          "There is no field " + Quoted(name) +
                              "; the fields are Name, Class, Type, OID, Locked, Locked By, "
                              "Clone, Shared, In Scope, Claim Status and Claimed By.");
    }
    QueryTerm term;
    term.field = *field;
    term.type = FieldType(*field);
    return term;
}

QueryTerm QueryPlanner::AttributeTerm(std::string_view name, const pugi::xml_node& element) {
    // Returns before the Case and Unit attributes are read, so they have no effect on a
    // display-name term.
    if (platform::IEquals(name, kDisplayNameAttribute)) {
        return FieldTerm(name); // the name is kept with the object, in no case
    }
    std::vector<const AttributeDefinition*> definitions = Definitions(name);
    QueryTerm term;
    term.kind = QueryTerm::Kind::Attribute;
    // The first definition gives the spelling and the type. Definitions has already refused any
    // vector or binary definition, and CheckUnit then requires every definition to fit the unit.
    term.attribute = definitions.front()->name;
    term.type = definitions.front()->type;
    std::string_view caseName = element.attribute("Case").value();
    // An element without a Case attribute falls back to the query's default case, set in Plan.
    CaseInfo inCase = caseName.empty() ? defaultCase_ : store_.Cases().Get(caseName);
    term.caseId = inCase.id;
    term.caseName = inCase.name;
    term.unit = element.attribute("Unit").value();
    CheckUnit(term, definitions);
    return term;
}

std::vector<const AttributeDefinition*> QueryPlanner::Definitions(std::string_view attribute) {
    // The attribute is looked up across the class and the classes derived from it, so a query on a
    // base class may name an attribute that only some of its subclasses define.
    std::vector<const AttributeDefinition*> definitions =
        store_.Classes().AttributeInFamily(className_, attribute);
    if (definitions.empty()) {
        ThrowServiceError(DISP_E_MEMBERNOTFOUND, "The class " + className_ +
                                                     " and the classes derived from it have no "
                                                     "attribute " +
                                                     std::string(attribute) + ".");
    }
    // Every definition is checked, not only the first: a single vector or binary definition
    // anywhere in the family refuses the term.
    for (const AttributeDefinition* definition : definitions) {
        if (definition->isVector) {
            Refuse("The attribute " + definition->name +
                   " holds several values; a query reads single values.");
        }
        if (definition->type == DataType::Binary) {
            Refuse("The attribute " + definition->name +
                   " holds binary data, which a query does not read.");
        }
    }
    return definitions;
}

void QueryPlanner::CheckUnit(const QueryTerm& term,
                             const std::vector<const AttributeDefinition*>& definitions) {
    // No unit means values are read as stored, so there is nothing to check.
    if (term.unit.empty()) {
        return;
    }
    const Unit* unit = store_.Units().FindUnit(term.unit);
    // An unknown unit fails on the first definition. Otherwise every definition must be Real and
    // share the unit's dimension, compared ignoring letter case. Example: a pressure unit is
    // refused when one subclass defines the attribute as Integer.
    for (const AttributeDefinition* definition : definitions) {
        if (!unit || definition->type != DataType::Real ||
            !platform::IEquals(unit->dimension, definition->dimension)) {
            ThrowServiceError(DISP_E_TYPEMISMATCH, "The unit " + Quoted(term.unit) +
                                                       " does not fit the attribute " +
                                                       definition->name + ".");
        }
    }
}

void QueryPlanner::CheckComparison(const QueryCondition& condition, const std::string& subject) {
    // An operator that takes no value must come with an empty Value attribute.
    if (!NeedsValue(condition.op) && !condition.value.empty()) {
        Refuse("The condition " +
               Quoted(subject + " " + std::string(SavedFilterOperatorName(condition.op))) +
               " takes no value.");
    }
    // Only numeric terms under an operator for which ComparesOrder is true need a value that
    // ParseDoubleExact accepts; other operators on numeric terms are not checked here.
    if (IsNumeric(condition.term.type) && ComparesOrder(condition.op) &&
        !platform::ParseDoubleExact(condition.value)) {
        ThrowServiceError(
            DISP_E_TYPEMISMATCH,
            "The " +
                std::string(condition.term.kind == QueryTerm::Kind::Field ? "field "
                                                                          : "attribute ") +
                subject + " holds numbers; " + Quoted(condition.value) + " is not a number.");
    }
}

} // namespace workspace_server
