/*
 * Stores saved filters as one filters row plus ordered filter_conditions rows, checks them against
 * the class model when they are created, and evaluates them. Evaluate first loads every object of
 * the filter's class and its subclasses, ordered by name and then OID, with four object fields
 * already read. Each condition then narrows that list: a field condition is tested in memory, an
 * attribute condition against a map that ReadValues builds with one query. The comparison itself
 * is left to ValueCondition; a candidate without a value is tested with a null pointer. Class,
 * case and attribute names are kept as text and resolved again at every run.
 */
#include "workspace_server/model/saved_filter_store.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "workspace_server/model/case_store.h"
#include "workspace_server/model/class_model.h"
#include "workspace_server/model/unit_catalog.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <array>
#include <unordered_map>
#include <utility>

namespace workspace_server {

namespace {

// Compared with std::string::size, so the limit counts bytes.
constexpr std::size_t kMaxFilterNameLength = 255;

// The object fields a condition may test; they come with the class query.
enum ObjectField { kName, kOwner, kClaimedBy, kLockedBy, kFieldCount };
// FieldOf turns the index into an ObjectField, so this order must match the enum. It must also
// match the column order of the objects query in Evaluate.
constexpr std::array<std::string_view, kFieldCount> kFieldNames = {"DisplayName", "Owner",
                                                                   "ClaimedBy", "LockedBy"};

// Matching ignores letter case, so "owner" gives kOwner. A subject that names a field is never
// looked up as an attribute, even if some class has an attribute of that name.
std::optional<ObjectField> FieldOf(std::string_view subject) {
    for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
        if (platform::IEquals(subject, kFieldNames[i])) {
            return static_cast<ObjectField>(i);
        }
    }
    return std::nullopt;
}

// The single values of the condition's attribute in the case among the objects of the
// class and its subclasses, in one query; an Object value is tested by the referenced
// object's name.
std::unordered_map<Oid, TestedValue> ReadValues(Database& database, ClassModel& classes,
                                                UnitCatalog& units, ClassId classId, CaseId caseId,
                                                const SavedFilterCondition& condition) {
    std::unordered_map<Oid, TestedValue> values;
    // ?3 matches every attribute definition of that name, without regard to letter case (the
    // column is NOCASE); the join on class_ancestors limits the rows to objects of the family.
    // element_index -1 keeps single values only. The LEFT JOIN gives the referenced object's name,
    // or NULL when ref_oid is NULL.
    Query query =
        database.Prepare("SELECT v.oid, v.attribute_id, v.data, v.unit, r.name "
                         "FROM attribute_values v JOIN objects o ON o.oid = v.oid "
                         "JOIN class_ancestors a ON a.class_id = o.class_id AND a.ancestor_id = ?1 "
                         "LEFT JOIN objects r ON r.oid = v.ref_oid "
                         "WHERE v.case_id = ?2 AND v.element_index = -1 AND v.attribute_id IN "
                         "(SELECT id FROM attribute_definitions WHERE name = ?3)");
    query.BindAll({classId, caseId, condition.subject});
    while (query.Step()) {
        // The definition is looked up per row because classes in the family may each define an
        // attribute of that name; rows whose definition ClassModel does not know are skipped.
        const AttributeDefinition* definition = classes.FindAttribute(query.Int64(1));
        if (!definition) {
            continue;
        }
        std::string text = definition->type == DataType::Object
                               ? (query.IsNull(4) ? std::string() : query.Text(4))
                               : query.Text(2);
        // Gets both the stored unit and the condition's unit. A row that MakeTestedValue rejects
        // is left out, so its object is tested as having no value.
        std::optional<TestedValue> value = MakeTestedValue(definition->type, std::move(text),
                                                           query.Text(3), condition.unit, units);
        if (!value) {
            continue;
        }
        // emplace leaves an existing entry alone, so if two rows share an OID the first one read
        // is kept.
        values.emplace(query.Int(0), std::move(*value));
    }
    return values;
}

struct Candidate {
    Oid oid = 0;
    // Indexed by ObjectField, in the order the objects query reads the columns.
    std::array<std::string, kFieldCount> fields;
};

} // namespace

SavedFilterStore::SavedFilterStore(Database& database, ClassModel& classes, CaseStore& cases,
                                   UnitCatalog& units)
    : database_(database), classes_(classes), cases_(cases), units_(units) {}

void SavedFilterStore::CheckCondition(const SavedFilter& filter,
                                      const SavedFilterCondition& condition) {
    // An operator that NeedsValue says takes no operand must come with an empty value.
    if (!NeedsValue(condition.op) && !condition.value.empty()) {
        throw StorageError(E_INVALIDARG, "The condition \"" + condition.subject + " " +
                                             std::string(SavedFilterOperatorName(condition.op)) +
                                             "\" takes no value.");
    }
    // A field condition may not carry a unit. It skips the case and attribute checks, and Evaluate
    // ignores its caseName.
    if (FieldOf(condition.subject)) {
        if (!condition.unit.empty()) {
            throw StorageError(E_INVALIDARG, "The field " + condition.subject + " has no units.");
        }
        return;
    }
    if (!condition.caseName.empty()) {
        // Called only for its check of the case; the result is not used.
        cases_.Get(condition.caseName);
    }
    // Every definition of that name in the class and its subclasses must pass. For example, one
    // vector attribute of that name in a single subclass rejects the whole condition.
    std::vector<const AttributeDefinition*> definitions =
        classes_.AttributeInFamily(filter.className, condition.subject);
    if (definitions.empty()) {
        throw StorageError(DISP_E_MEMBERNOTFOUND,
                           "The class " + filter.className +
                               " and the classes derived from it have no attribute " +
                               condition.subject + ".");
    }
    for (const AttributeDefinition* definition : definitions) {
        if (definition->isVector) {
            throw StorageError(E_INVALIDARG, "The attribute " + definition->name +
                                                 " holds several values; a filter tests single "
                                                 "values.");
        }
        bool numeric = IsNumeric(definition->type);
        // Only order comparisons need a numeric value; Equals and Contains are not checked here.
        if (numeric && ComparesOrder(condition.op) &&
            !platform::ParseDoubleExact(condition.value)) {
            throw StorageError(DISP_E_TYPEMISMATCH, "The attribute " + definition->name +
                                                        " holds numbers; \"" + condition.value +
                                                        "\" is not a number.");
        }
        // The unit must be known, the attribute must be Real, and the dimension names must match
        // without regard to letter case.
        if (!condition.unit.empty()) {
            const Unit* unit = units_.FindUnit(condition.unit);
            if (!unit || definition->type != DataType::Real ||
                !platform::IEquals(unit->dimension, definition->dimension)) {
                throw StorageError(DISP_E_TYPEMISMATCH, "The unit \"" + condition.unit +
                                                            "\" does not fit the attribute " +
                                                            definition->name + ".");
            }
        }
    }
}

void SavedFilterStore::Create(const SavedFilter& filter) {
    // npos here means the name is empty or consists only of spaces and tabs; for example, "  " is
    // refused.
    if (filter.name.find_first_not_of(" \t") == std::string::npos ||
        filter.name.size() > kMaxFilterNameLength) {
        throw StorageError(E_INVALIDARG, "A filter name must not be blank and must have at most " +
                                             std::to_string(kMaxFilterNameLength) + " characters.");
    }
    const ClassInfo& info = classes_.Get(filter.className);
    // The copy carries the class name as ClassModel spells it, which is both what the messages
    // show and what is stored.
    SavedFilter checked = filter;
    checked.className = info.name;
    for (const SavedFilterCondition& condition : checked.conditions) {
        CheckCondition(checked, condition);
    }
    Transaction transaction(database_);
    // filters.name is NOCASE, so this lookup also finds a filter whose name differs only in letter
    // case. Checking inside the transaction gives the clearer error before the UNIQUE constraint
    // would fire.
    if (Find(filter.name)) {
        throw StorageError(DB_E_INTEGRITYVIOLATION,
                           "A filter named \"" + filter.name + "\" exists already.");
    }
    database_.Execute("INSERT INTO filters (name, title, class_name) VALUES (?, ?, ?)",
                      {filter.name, filter.title.empty() ? filter.name : filter.title, info.name});
    std::int64_t id = database_.LastInsertId();
    // Conditions are stored at positions 0, 1, 2 and so on, in the given order; Find reads them
    // back by position.
    int position = 0;
    for (const SavedFilterCondition& condition : filter.conditions) {
        database_.Execute("INSERT INTO filter_conditions (filter_id, position, subject, "
                          "case_name, operator, value, unit) VALUES (?, ?, ?, ?, ?, ?, ?)",
                          {id, position++, condition.subject, condition.caseName,
                           SavedFilterOperatorName(condition.op), condition.value, condition.unit});
    }
    transaction.Commit();
}

bool SavedFilterStore::Delete(std::string_view name) {
    // The filter's conditions go with it by ON DELETE CASCADE; the name matches without regard to
    // letter case.
    database_.Execute("DELETE FROM filters WHERE name = ?", {name});
    return database_.Changes() > 0;
}

std::vector<SavedFilterInfo> SavedFilterStore::List() {
    std::vector<SavedFilterInfo> filters;
    Query query =
        database_.Prepare("SELECT name, title FROM filters ORDER BY title COLLATE NOCASE, name");
    while (query.Step()) {
        filters.push_back({query.Text(0), query.Text(1)});
    }
    return filters;
}

std::optional<SavedFilter> SavedFilterStore::Find(std::string_view name) {
    Query query =
        database_.Prepare("SELECT id, name, title, class_name FROM filters WHERE name = ?");
    query.Bind(1, name);
    if (!query.Step()) {
        return std::nullopt;
    }
    std::int64_t id = query.Int64(0);
    SavedFilter filter{query.Text(1), query.Text(2), query.Text(3), {}};
    Query conditions =
        database_.Prepare("SELECT subject, case_name, operator, value, unit FROM filter_conditions "
                          "WHERE filter_id = ? ORDER BY position");
    conditions.Bind(1, id);
    while (conditions.Step()) {
        filter.conditions.push_back(
            {conditions.Text(0), conditions.Text(1),
             ParseSavedFilterOperator(conditions.Text(2)).value_or(SavedFilterOperator::Equals),
             conditions.Text(3), conditions.Text(4)});
    }
    return filter;
}

SavedFilter SavedFilterStore::Get(std::string_view name) {
    std::optional<SavedFilter> filter = Find(name);
    if (!filter) {
        throw StorageError(DB_E_NOTFOUND, "There is no filter \"" + std::string(name) + "\".");
    }
    return std::move(*filter);
}

// Conditions are checked only at Create, so a case deleted since then shows up here as
// DB_E_NOTFOUND naming the filter. An empty case name means the default case.
CaseId SavedFilterStore::CaseOf(const SavedFilter& filter, const SavedFilterCondition& condition) {
    if (condition.caseName.empty()) {
        return cases_.Default().id;
    }
    std::optional<CaseInfo> found = cases_.Find(condition.caseName);
    if (!found) {
        throw StorageError(DB_E_NOTFOUND, "The filter \"" + filter.name + "\" reads the case \"" +
                                              condition.caseName + "\", which does not exist.");
    }
    return found->id;
}

std::vector<Oid> SavedFilterStore::Evaluate(const SavedFilter& filter) {
    const ClassInfo* info = classes_.Find(filter.className);
    if (!info) {
        throw StorageError(DB_E_NOTFOUND, "The filter \"" + filter.name + "\" selects the class " +
                                              filter.className + ", which does not exist.");
    }
    std::vector<Candidate> candidates;
    // COALESCE turns unclaimed and unlocked objects into empty text, which the field test below
    // treats as not set.
    Query objects = database_.Prepare(
        "SELECT o.oid, o.name, o.owner, COALESCE(o.claimed_by, ''), COALESCE(o.locked_by, '') "
        "FROM objects o JOIN class_ancestors a ON a.class_id = o.class_id AND a.ancestor_id = ? "
        "ORDER BY o.name, o.oid");
    objects.Bind(1, info->id);
    while (objects.Step()) {
        candidates.push_back(
            {objects.Int(0), {objects.Text(1), objects.Text(2), objects.Text(3), objects.Text(4)}});
    }

    // Each condition narrows the survivors of the one before. An empty list still runs the later
    // conditions, so CaseOf can still throw.
    for (const SavedFilterCondition& condition : filter.conditions) {
        ValueCondition test(condition.op, condition.value);
        std::vector<Candidate> kept;
        if (std::optional<ObjectField> field = FieldOf(condition.subject)) {
            for (Candidate& candidate : candidates) {
                TestedValue value;
                value.text = candidate.fields[*field];
                // Empty text is passed as null; for example, an object never claimed meets
                // ClaimedBy IsNotSet but not Equals.
                if (test.Holds(value.text.empty() ? nullptr : &value)) {
                    kept.push_back(std::move(candidate));
                }
            }
        } else {
            // One query per attribute condition, whatever the number of candidates; values of
            // objects already dropped are read but never looked up.
            std::unordered_map<Oid, TestedValue> values = ReadValues(
                database_, classes_, units_, info->id, CaseOf(filter, condition), condition);
            for (Candidate& candidate : candidates) {
                auto found = values.find(candidate.oid);
                if (test.Holds(found == values.end() ? nullptr : &found->second)) {
                    kept.push_back(std::move(candidate));
                }
            }
        }
        // Survivors are pushed in order, so the name-then-OID order of the first query holds to
        // the end.
        candidates = std::move(kept);
    }

    std::vector<Oid> oids;
    oids.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        oids.push_back(candidate.oid);
    }
    return oids;
}

} // namespace workspace_server
