/*
 * Reads and writes objects' attribute values, stored as rows of attribute_values keyed by object,
 * attribute, case and element index. Index -1 marks a single value and 0 upward the elements of a
 * vector. Mutating methods open a Transaction, resolve the attribute through Resolve, write,
 * record the change in the history store with text from Describe, touch the object and commit. The
 * display-name attribute is not stored here: it maps to the object's name in ObjectStore. Table
 * columns (vector attributes with a column position on classes derived from Table) keep one
 * element per table row, so clearing them empties cells instead of removing them.
 */
#include "workspace_server/model/attribute_store.h"

#include "platform/text.h"
#include "workspace_server/model/case_store.h"
#include "workspace_server/model/class_model.h"
#include "workspace_server/model/history_store.h"
#include "workspace_server/model/object_store.h"
#include "workspace_server/model/unit_catalog.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace workspace_server {

namespace {

// Resolve looks this class up: an attribute counts as a table column only on classes derived from
// it.
constexpr std::string_view kTableClass = "Table";

// The order must match ReadValue's offsets: data, unit, prefix, postfix, substitution, then
// ref_oid.
constexpr const char* kValueColumns = "data, unit, prefix, postfix, substitution, ref_oid";

// Joins the single value "v" in case ?2 of the attribute named ?3 to an object of a list.
// The "+" keeps SQLite off the index by case: seeking the primary key (object, attribute)
// reaches the value's row at once, where the index would need a second seek per object.
constexpr const char* kSingleValueOfAttribute =
    " AND +v.case_id = ?2 AND v.element_index = -1 AND v.attribute_id IN "
    "(SELECT id FROM attribute_definitions WHERE name = ?3)";

// Reads the six value columns starting at the given column.
AttributeValue ReadValue(const Query& query, int first) {
    AttributeValue value;
    value.data = query.Text(first);
    value.unit = query.Text(first + 1);
    value.prefix = query.Text(first + 2);
    value.postfix = query.Text(first + 3);
    value.substitution = query.Text(first + 4);
    // A NULL ref_oid means no reference and reads as 0.
    value.reference = query.IsNull(first + 5) ? 0 : query.Int(first + 5);
    return value;
}

// Rows of oid, attribute name, case, element index and the six value columns.
std::vector<ValueRecord> ReadRecords(Query& query) {
    std::vector<ValueRecord> records;
    while (query.Step()) {
        // Index -1 holds a single value and becomes an empty optional; any index of 0 or more is
        // an element.
        int index = query.Int(3);
        records.push_back(ValueRecord{query.Int(0), query.Text(1), query.Int(2),
                                      index < 0 ? std::nullopt : std::optional<int>(index),
                                      ReadValue(query, 4)});
    }
    return records;
}

bool IsDisplayName(std::string_view attribute) {
    return platform::IEquals(attribute, kDisplayNameAttribute);
}

// Every index or shape error uses DISP_E_BADINDEX. `why` completes the sentence, e.g. The
// attribute "X" holds a single value, not elements.
[[noreturn]] void ThrowBadIndex(const AttributeDefinition& definition, const std::string& why) {
    throw StorageError(DISP_E_BADINDEX, "The attribute \"" + definition.name + "\" " + why + ".");
}

} // namespace

// checker_, which Set and WriteVector use to validate values, is built on the same class model,
// units and object store.
AttributeStore::AttributeStore(Database& database, ClassModel& classes, ObjectStore& objects,
                               CaseStore& cases, HistoryStore& history, UnitCatalog& units,
                               EnumerationStore& enumerations)
    : database_(database), classes_(classes), objects_(objects), cases_(cases), history_(history),
      units_(units), checker_(classes, units, enumerations, objects) {}

// Throws DB_E_NOTFOUND for an unknown object and DISP_E_MEMBERNOTFOUND when its class lacks the
// attribute, so callers use definition without a null check. isTableColumn needs all four of
// these: a vector, a column position, a Table class in the model, and the object's class derived
// from it.
AttributeStore::Target AttributeStore::Resolve(Oid oid, std::string_view attribute) {
    auto classId = database_.QueryInt64("SELECT class_id FROM objects WHERE oid = ?", {oid});
    if (!classId) {
        throw StorageError(DB_E_NOTFOUND, "There is no object " + std::to_string(oid) + ".");
    }
    Target target;
    target.oid = oid;
    target.classId = *classId;
    target.definition = classes_.FindAttribute(target.classId, attribute);
    if (!target.definition) {
        throw StorageError(DISP_E_MEMBERNOTFOUND,
                           "The class \"" + classes_.Get(target.classId).name +
                               "\" has no attribute \"" + std::string(attribute) + "\".");
    }
    const ClassInfo* table = classes_.Find(kTableClass);
    target.isTableColumn = target.definition->isVector && target.definition->columnPosition &&
                           table && classes_.IsDerived(target.classId, table->id);
    return target;
}

void AttributeStore::CheckCase(Oid oid, CaseId caseId) {
    // The case's name is fetched before the check, for the error message.
    CaseInfo info = cases_.Get(caseId);
    if (!cases_.AppliesTo(caseId, oid)) {
        throw StorageError(E_INVALIDARG, "The case \"" + info.name +
                                             "\" does not apply to the object " +
                                             std::to_string(oid) + ".");
    }
}

// Counts only stored elements, not the single value. Elements are always written as 0..n-1, so the
// count is also the next free index.
int AttributeStore::ElementCount(Oid oid, AttributeId attribute, CaseId caseId) {
    return static_cast<int>(
        database_
            .QueryInt64("SELECT COUNT(*) FROM attribute_values WHERE oid = ? AND attribute_id = ? "
                        "AND case_id = ? AND element_index >= 0",
                        {oid, attribute, caseId})
            .value_or(0));
}

// A table's row count is one past the highest element index of any attribute of the object in that
// case, so the longest column decides. With no elements, MAX is NULL, COALESCE gives -1 and the
// result is 0; indexes 0..4 give 5.
int AttributeStore::TableRows(Oid oid, CaseId caseId) {
    return static_cast<int>(
        database_
            .QueryInt64("SELECT COALESCE(MAX(element_index), -1) + 1 FROM attribute_values "
                        "WHERE oid = ? AND case_id = ? AND element_index >= 0",
                        {oid, caseId})
            .value_or(0));
}

// The upsert on the full key replaces an existing element in place. An empty unit and a zero
// reference are stored as NULL, which ReadValue turns back into empty and 0.
// FindAttribute(attribute) is dereferenced unchecked, so the id must come from a resolved
// definition.
void AttributeStore::Write(Oid oid, AttributeId attribute, CaseId caseId, std::optional<int> index,
                           const AttributeValue& value) {
    database_.Execute(
        "INSERT INTO attribute_values (oid, attribute_id, case_id, element_index, data, unit, "
        "prefix, postfix, substitution, ref_oid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (oid, attribute_id, case_id, element_index) DO UPDATE SET "
        "data = excluded.data, unit = excluded.unit, prefix = excluded.prefix, "
        "postfix = excluded.postfix, substitution = excluded.substitution, "
        "ref_oid = excluded.ref_oid",
        {oid, attribute, caseId, index.value_or(-1),
         // Binary values are bytes; everything else is text.
         classes_.FindAttribute(attribute)->type == DataType::Binary ? DbValue::Blob(value.data)
                                                                     : DbValue(value.data),
         value.unit.empty() ? DbValue() : DbValue(value.unit), value.prefix, value.postfix,
         value.substitution, value.reference ? DbValue(value.reference) : DbValue()});
}

// Builds the text for history records. A reference shows the target's name, "#oid" when no object
// has that OID, or empty for 0. Binary data shows only its size, e.g. "<12 bytes>". A substitution
// stands in when data is empty. Otherwise prefix, data and postfix are joined by single spaces
// with empty parts skipped, and a unit follows only when there is data. For example, prefix "ca."
// with data "5" gives "ca. 5", then the unit's display name if the catalog knows the unit, else
// its stored code.
std::string AttributeStore::Describe(const AttributeDefinition& definition,
                                     const AttributeValue& value) {
    if (definition.type == DataType::Object) {
        std::optional<ObjectRecord> target =
            value.reference ? objects_.Find(value.reference) : std::nullopt;
        return target ? target->name
                      : (value.reference ? "#" + std::to_string(value.reference) : "");
    }
    if (definition.type == DataType::Binary) {
        return value.data.empty() ? "" : platform::Format("<%zu bytes>", value.data.size());
    }
    if (!value.substitution.empty() && value.data.empty()) {
        return value.substitution;
    }
    std::string text;
    for (const std::string* part : {&value.prefix, &value.data, &value.postfix}) {
        if (!part->empty()) {
            text += (text.empty() ? "" : " ") + *part;
        }
    }
    if (!value.unit.empty() && !value.data.empty()) {
        const Unit* unit = units_.FindUnit(value.unit);
        text += " " + (unit ? unit->displayName : value.unit);
    }
    return text;
}

// Returns the object's values in the given cases, sorted by the class's attribute order, then by
// position in `cases`, then by element index. Single values come first because nullopt sorts
// before any index. A case listed twice keeps its first position.
std::vector<ValueRecord> AttributeStore::Read(Oid oid, std::span<const CaseId> cases) {
    ObjectRecord object = objects_.Get(oid);
    std::unordered_map<AttributeId, std::size_t> attributeOrder;
    std::vector<const AttributeDefinition*> definitions = classes_.Attributes(object.classId);
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        attributeOrder[definitions[i]->id] = i;
    }
    std::unordered_map<CaseId, std::size_t> caseOrder;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        caseOrder.emplace(cases[i], i);
    }

    struct Sortable {
        std::size_t attribute;
        std::size_t caseIndex;
        ValueRecord record;
    };
    std::vector<Sortable> rows;
    // The display name is not in attribute_values, so one row per distinct requested case is made
    // from the object record.
    if (const AttributeDefinition* name =
            classes_.FindAttribute(object.classId, kDisplayNameAttribute)) {
        for (const auto& [caseId, position] : caseOrder) {
            rows.push_back({attributeOrder[name->id], position,
                            ValueRecord{oid, name->name, caseId, std::nullopt,
                                        AttributeValue::Text(object.name)}});
        }
    }
    Query query = database_.Prepare(std::string("SELECT attribute_id, case_id, element_index, ") +
                                    kValueColumns + " FROM attribute_values WHERE oid = ?");
    query.Bind(1, oid);
    while (query.Step()) {
        auto caseIndex = caseOrder.find(query.Int(1));
        auto attribute = attributeOrder.find(query.Int64(0));
        // Rows of cases not asked for, or of attributes the class does not list, are dropped.
        if (caseIndex == caseOrder.end() || attribute == attributeOrder.end()) {
            continue;
        }
        int index = query.Int(2);
        rows.push_back({attribute->second, caseIndex->second,
                        ValueRecord{oid, definitions[attribute->second]->name, caseIndex->first,
                                    index < 0 ? std::nullopt : std::optional<int>(index),
                                    ReadValue(query, 3)}});
    }
    std::sort(rows.begin(), rows.end(), [](const Sortable& a, const Sortable& b) {
        return std::tie(a.attribute, a.caseIndex, a.record.index) <
               std::tie(b.attribute, b.caseIndex, b.record.index);
    });
    std::vector<ValueRecord> records;
    records.reserve(rows.size());
    for (Sortable& row : rows) {
        records.push_back(std::move(row.record));
    }
    return records;
}

// The display name skips Resolve and the case, so every case returns the same name. An absent
// value or an index past the end gives nullopt, not an error.
std::optional<AttributeValue> AttributeStore::Get(const ValueKey& key) {
    if (IsDisplayName(key.attribute)) {
        return AttributeValue::Text(objects_.Get(key.oid).name);
    }
    Target target = Resolve(key.oid, key.attribute);
    Query query = database_.Prepare(std::string("SELECT ") + kValueColumns +
                                    " FROM attribute_values WHERE oid = ? AND attribute_id = ? "
                                    "AND case_id = ? AND element_index = ?");
    // With no index this reads the single value at -1. An index on a single-valued attribute
    // simply finds nothing.
    query.BindAll({key.oid, target.definition->id, key.caseId, key.index.value_or(-1)});
    if (!query.Step()) {
        return std::nullopt;
    }
    return ReadValue(query, 0);
}

// Elements come in index order. The single value at -1 is excluded, and an empty result means no
// elements are stored.
std::vector<AttributeValue> AttributeStore::GetVector(Oid oid, std::string_view attribute,
                                                      CaseId caseId) {
    Target target = Resolve(oid, attribute);
    std::vector<AttributeValue> values;
    Query query =
        database_.Prepare(std::string("SELECT ") + kValueColumns +
                          " FROM attribute_values WHERE oid = ? AND attribute_id = ? "
                          "AND case_id = ? AND element_index >= 0 ORDER BY element_index");
    query.BindAll({oid, target.definition->id, caseId});
    while (query.Step()) {
        values.push_back(ReadValue(query, 0));
    }
    return values;
}

// Every value, in any object and case, whose reference is target, along with its attribute's name.
std::vector<ValueRecord> AttributeStore::ReferencesTo(Oid target) {
    Query query = database_.Prepare(std::string("SELECT v.oid, d.name, v.case_id, "
                                                "v.element_index, ") +
                                    "v.data, v.unit, v.prefix, v.postfix, v.substitution, "
                                    "v.ref_oid FROM attribute_values v JOIN "
                                    "attribute_definitions d ON d.id = v.attribute_id "
                                    "WHERE v.ref_oid = ? ORDER BY v.oid, d.id, v.case_id, "
                                    "v.element_index");
    query.Bind(1, target);
    return ReadRecords(query);
}

// Values whose attribute uses the named enumeration and whose data equals the option text exactly.
std::vector<ValueRecord> AttributeStore::HoldingOption(std::string_view enumeration,
                                                       std::string_view option) {
    Query query = database_.Prepare(
        std::string("SELECT v.oid, d.name, v.case_id, v.element_index, ") +
        "v.data, v.unit, v.prefix, v.postfix, v.substitution, v.ref_oid FROM attribute_values v "
        "JOIN attribute_definitions d ON d.id = v.attribute_id JOIN enumerations e ON "
        "e.id = d.enumeration_id WHERE e.name = ? AND v.data = ? ORDER BY v.oid, d.id, "
        "v.case_id, v.element_index");
    query.BindAll({enumeration, option});
    return ReadRecords(query);
}

void AttributeStore::Set(const ValueKey& key, const AttributeValue& value,
                         const ChangeAuthor& author) {
    Transaction transaction(database_);
    if (IsDisplayName(key.attribute)) {
        objects_.Rename(key.oid, value.data, author);
        transaction.Commit();
        return;
    }
    Target target = Resolve(key.oid, key.attribute);
    const AttributeDefinition& definition = *target.definition;
    // Resolution, the case check and index validation all come before the value check and the
    // write, so any failure throws before anything is written and the transaction is never
    // committed.
    CheckCase(key.oid, key.caseId);
    if (!definition.isVector && key.index) {
        ThrowBadIndex(definition, "holds a single value, not elements");
    }
    if (definition.isVector) {
        if (!key.index || *key.index < 0) {
            ThrowBadIndex(definition, "is a vector: name the element to set");
        }
        // A plain vector may be set at any existing index or at its count, which appends: with 3
        // elements, index 3 passes and 4 fails. A table column may set only cells of existing
        // rows: with 5 rows the limit is 4, so Set never adds rows.
        int limit = target.isTableColumn ? TableRows(key.oid, key.caseId) - 1
                                         : ElementCount(key.oid, definition.id, key.caseId);
        if (*key.index > limit) {
            ThrowBadIndex(definition,
                          target.isTableColumn
                              ? "is a table column with no row " + std::to_string(*key.index)
                              : "has no element before " + std::to_string(*key.index));
        }
    }
    // The value returned by the checker, not the input, is written and described.
    AttributeValue checked = checker_.Check(definition, value);
    Write(key.oid, definition.id, key.caseId, key.index, checked);
    history_.Record(key.oid, definition.id, key.caseId, key.index, author,
                    Describe(definition, checked));
    objects_.Touch(key.oid);
    transaction.Commit();
}

// Replaces every element of the vector in one case: the old elements are deleted and the new list
// is written at 0..n-1, with one history record each. It runs in the caller's transaction and does
// not touch the object.
void AttributeStore::WriteVector(const Target& target, CaseId caseId,
                                 const std::vector<AttributeValue>& values,
                                 const ChangeAuthor& author) {
    const AttributeDefinition& definition = *target.definition;
    std::vector<AttributeValue> checked;
    checked.reserve(values.size());
    for (const AttributeValue& value : values) {
        // A table keeps its rows whole, so a cell may be empty, as Clear leaves it.
        bool emptyCell = target.isTableColumn && value == AttributeValue{};
        checked.push_back(emptyCell ? value : checker_.Check(definition, value));
    }
    // Every value is checked before the delete, so a rejected value leaves the old elements in
    // place.
    database_.Execute("DELETE FROM attribute_values WHERE oid = ? AND attribute_id = ? AND "
                      "case_id = ? AND element_index >= 0",
                      {target.oid, definition.id, caseId});
    for (std::size_t i = 0; i < checked.size(); ++i) {
        int index = static_cast<int>(i);
        Write(target.oid, definition.id, caseId, index, checked[i]);
        history_.Record(target.oid, definition.id, caseId, index, author,
                        Describe(definition, checked[i]));
    }
}

void AttributeStore::SetVector(Oid oid, std::string_view attribute, CaseId caseId,
                               const std::vector<AttributeValue>& values,
                               const ChangeAuthor& author) {
    Transaction transaction(database_);
    Target target = Resolve(oid, attribute);
    if (!target.definition->isVector) {
        ThrowBadIndex(*target.definition, "holds a single value, not a vector");
    }
    CheckCase(oid, caseId);
    // A table column must get exactly one value per table row, so 5 rows need 5 values. A plain
    // vector takes any count, and zero values removes all its elements.
    if (target.isTableColumn && static_cast<int>(values.size()) != TableRows(oid, caseId)) {
        ThrowBadIndex(*target.definition,
                      "is a table column: it keeps one element per row of its table");
    }
    WriteVector(target, caseId, values, author);
    objects_.Touch(oid);
    transaction.Commit();
}

// Returns whether anything was removed, and only then records history and touches the object.
// Clearing the display name renames the object to empty and reports whether it had a name.
bool AttributeStore::Clear(const ValueKey& key, const ChangeAuthor& author) {
    Transaction transaction(database_);
    if (IsDisplayName(key.attribute)) {
        bool hadName = !objects_.Get(key.oid).name.empty();
        objects_.Rename(key.oid, "", author);
        transaction.Commit();
        return hadName;
    }
    Target target = Resolve(key.oid, key.attribute);
    const AttributeDefinition& definition = *target.definition;
    bool removed = false;
    // One table cell is overwritten with an empty value so its row survives. Get makes it do
    // nothing when the cell is not stored.
    if (target.isTableColumn && key.index) {
        if (Get(key)) {
            Write(key.oid, definition.id, key.caseId, key.index, AttributeValue{});
            removed = true;
        }
    } else if (target.isTableColumn) {
        // Emptying a whole column keeps its rows, so the table stays rectangular.
        database_.Execute("UPDATE attribute_values SET data = '', unit = NULL, prefix = '', "
                          "postfix = '', substitution = '', ref_oid = NULL WHERE oid = ? AND "
                          "attribute_id = ? AND case_id = ? AND element_index >= 0",
                          {key.oid, definition.id, key.caseId});
        removed = database_.Changes() > 0;
    } else if (definition.isVector && key.index) {
        // One element of a plain vector: an index out of range removes nothing, and the method
        // returns false.
        std::vector<AttributeValue> elements = GetVector(key.oid, definition.name, key.caseId);
        if (*key.index >= 0 && *key.index < static_cast<int>(elements.size())) {
            // Closing the gap renumbers the elements after it; they are rewritten as a whole.
            elements.erase(elements.begin() + *key.index);
            database_.Execute("DELETE FROM attribute_values WHERE oid = ? AND attribute_id = ? "
                              "AND case_id = ? AND element_index >= 0",
                              {key.oid, definition.id, key.caseId});
            for (std::size_t i = 0; i < elements.size(); ++i) {
                // Rewritten elements get no history records of their own; the single record below
                // names the removed index.
                Write(key.oid, definition.id, key.caseId, static_cast<int>(i), elements[i]);
            }
            removed = true;
        }
    } else {
        // Either a single value or, when no index is given, a whole plain vector. The delete has
        // no element_index filter, so it removes every row of the attribute in this case, the -1
        // value and elements alike.
        database_.Execute(
            "DELETE FROM attribute_values WHERE oid = ? AND attribute_id = ? AND case_id = ?",
            {key.oid, definition.id, key.caseId});
        removed = database_.Changes() > 0;
    }
    if (removed) {
        history_.Record(key.oid, definition.id, key.caseId, key.index, author, "");
        objects_.Touch(key.oid);
    }
    transaction.Commit();
    return removed;
}

// Like Clear, but one element of a plain vector is blanked instead of removed, so later indexes
// keep their positions. Every other kind of key goes to Clear.
bool AttributeStore::ClearInPlace(const ValueKey& key, const ChangeAuthor& author) {
    Transaction transaction(database_);
    Target target = Resolve(key.oid, key.attribute);
    if (!target.definition->isVector || !key.index || target.isTableColumn) {
        bool removed = Clear(key, author);
        transaction.Commit();
        return removed;
    }
    // A missing element returns false with nothing written, so this never creates an element.
    if (!Get(key)) {
        transaction.Commit();
        return false;
    }
    Write(key.oid, target.definition->id, key.caseId, key.index, AttributeValue{});
    history_.Record(key.oid, target.definition->id, key.caseId, key.index, author, "");
    objects_.Touch(key.oid);
    transaction.Commit();
    return true;
}

// Replaces every value of the object in case `to` with a copy of those in `from`, then records
// each copied value in the history of `to`. Both cases must apply to the object, and copying a
// case onto itself changes nothing. Values of `to` that `from` lacks are deleted without history
// records.
void AttributeStore::CopyCase(Oid oid, CaseId from, CaseId to, const ChangeAuthor& author) {
    Transaction transaction(database_);
    ObjectRecord object = objects_.Get(oid);
    CheckCase(oid, from);
    CheckCase(oid, to);
    if (from == to) {
        transaction.Commit();
        return;
    }
    database_.Execute("DELETE FROM attribute_values WHERE oid = ? AND case_id = ?", {oid, to});
    database_.Execute(
        "INSERT INTO attribute_values (oid, attribute_id, case_id, element_index, data, unit, "
        "prefix, postfix, substitution, ref_oid) SELECT oid, attribute_id, ?, element_index, "
        "data, unit, prefix, postfix, substitution, ref_oid FROM attribute_values "
        "WHERE oid = ? AND case_id = ?",
        {to, oid, from});
    CaseId target = to;
    // Reading back through Read keeps only attributes the class lists. The display-name row that
    // Read adds is skipped below, because it is not a stored value.
    for (const ValueRecord& record : Read(oid, std::span<const CaseId>(&target, 1))) {
        const AttributeDefinition* definition =
            classes_.FindAttribute(object.classId, record.attribute);
        if (definition && !IsDisplayName(record.attribute)) {
            history_.Record(oid, definition->id, to, record.index, author,
                            Describe(*definition, record.value));
        }
    }
    objects_.Touch(oid);
    transaction.Commit();
}

void AttributeStore::RemoveCase(Oid oid, CaseId caseId, const ChangeAuthor& author) {
    Transaction transaction(database_);
    ObjectRecord object = objects_.Get(oid);
    // The attribute list is gathered before the delete, since nothing is left to read afterwards.
    // Each attribute that had values gets one history record with no index.
    Query removed = database_.Prepare(
        "SELECT DISTINCT attribute_id FROM attribute_values WHERE oid = ? AND case_id = ?");
    removed.BindAll({oid, caseId});
    std::vector<AttributeId> attributes;
    while (removed.Step()) {
        attributes.push_back(removed.Int64(0));
    }
    database_.Execute("DELETE FROM attribute_values WHERE oid = ? AND case_id = ?", {oid, caseId});
    for (AttributeId attribute : attributes) {
        history_.Record(oid, attribute, caseId, std::nullopt, author, "");
    }
    if (!attributes.empty()) {
        objects_.Touch(oid);
    }
    transaction.Commit();
}

// Replaces all values of `to` with those of `from`, across every case in which `from` has values.
// The objects must share a class, and each of those cases must apply to `to`. These checks run
// before the self-copy shortcut, so copying an object onto itself is still validated.
void AttributeStore::CopyValues(Oid from, Oid to, const ChangeAuthor& author) {
    Transaction transaction(database_);
    ObjectRecord source = objects_.Get(from);
    ObjectRecord target = objects_.Get(to);
    if (source.classId != target.classId) {
        throw StorageError(E_INVALIDARG, "The values of a " + source.className +
                                             " cannot be copied to a " + target.className + ".");
    }
    std::vector<CaseId> cases = cases_.CasesWithValues(from);
    for (CaseId caseId : cases) {
        CheckCase(to, caseId);
    }
    if (from == to) {
        transaction.Commit();
        return;
    }
    // This clears every case of `to`, including cases in which `from` has no values.
    database_.Execute("DELETE FROM attribute_values WHERE oid = ?", {to});
    database_.Execute(
        "INSERT INTO attribute_values (oid, attribute_id, case_id, element_index, data, unit, "
        "prefix, postfix, substitution, ref_oid) SELECT ?, attribute_id, case_id, element_index, "
        "data, unit, prefix, postfix, substitution, ref_oid FROM attribute_values WHERE oid = ?",
        {to, from});
    // History covers only the cases in which `from` has values, which after the delete are the
    // only cases `to` holds.
    for (const ValueRecord& record : Read(to, cases)) {
        const AttributeDefinition* definition =
            classes_.FindAttribute(target.classId, record.attribute);
        if (definition && !IsDisplayName(record.attribute)) {
            history_.Record(to, definition->id, record.caseId, record.index, author,
                            Describe(*definition, record.value));
        }
    }
    objects_.Touch(to);
    transaction.Commit();
}

// Gives the single value (index -1) of the named attribute in caseId for each folder member, in
// member order. Members without that value are left out.
std::vector<std::pair<Oid, AttributeValue>>
AttributeStore::ValuesOfMembers(Oid folder, std::string_view attribute, CaseId caseId) {
    std::vector<std::pair<Oid, AttributeValue>> values;
    Query query = database_.Prepare(
        std::string("SELECT m.member_oid, v.data, v.unit, v.prefix, v.postfix, v.substitution, "
                    "v.ref_oid FROM folder_members m JOIN attribute_values v ON v.oid = "
                    "m.member_oid") +
        kSingleValueOfAttribute + " WHERE m.folder_oid = ?1 ORDER BY m.position");
    query.BindAll({folder, caseId, attribute});
    while (query.Step()) {
        values.emplace_back(query.Int(0), ReadValue(query, 1));
    }
    return values;
}

std::vector<std::pair<Oid, AttributeValue>>
AttributeStore::ValuesOfObjects(std::span<const Oid> objects, std::string_view attribute,
                                CaseId caseId) {
    // The OIDs travel as one JSON array parameter, so a list of any length is one query.
    std::string list = "[";
    // For OIDs 12, 7 and 40 this builds "[12,7,40]". An empty span gives "[]", which yields no
    // rows.
    for (Oid oid : objects) {
        list += (list.size() > 1 ? "," : "") + std::to_string(oid);
    }
    list += "]";
    std::vector<std::pair<Oid, AttributeValue>> values;
    Query query = database_.Prepare(
        std::string("SELECT v.oid, v.data, v.unit, v.prefix, v.postfix, v.substitution, v.ref_oid "
                    "FROM json_each(?1) j JOIN attribute_values v ON v.oid = j.value") +
        kSingleValueOfAttribute + " ORDER BY j.key");
    query.BindAll({list, caseId, attribute});
    while (query.Step()) {
        values.emplace_back(query.Int(0), ReadValue(query, 1));
    }
    return values;
}

// Objects of every class that class_ancestors lists under ancestor, ordered by OID. The filters
// are those of kSingleValueOfAttribute without the "+", so SQLite may use the index by case here.
std::vector<std::pair<Oid, AttributeValue>>
AttributeStore::ValuesOfClass(ClassId ancestor, std::string_view attribute, CaseId caseId) {
    std::vector<std::pair<Oid, AttributeValue>> values;
    Query query = database_.Prepare(
        "SELECT v.oid, v.data, v.unit, v.prefix, v.postfix, v.substitution, v.ref_oid "
        "FROM class_ancestors a JOIN objects o ON o.class_id = a.class_id "
        "JOIN attribute_values v ON v.oid = o.oid AND v.case_id = ?2 AND v.element_index = -1 "
        "AND v.attribute_id IN (SELECT id FROM attribute_definitions WHERE name = ?3) "
        "WHERE a.ancestor_id = ?1 ORDER BY v.oid");
    query.BindAll({ancestor, caseId, attribute});
    while (query.Step()) {
        values.emplace_back(query.Int(0), ReadValue(query, 1));
    }
    return values;
}

} // namespace workspace_server
