/*
 * Applies a parsed attribute update message to one object. The constructor checks the caller's
 * right to change the object's values and resolves every update against the object's class and
 * cases. Only then does Run write anything, so a bad update anywhere in the message throws before
 * the first write. Run first writes the cases whose message carries every column of a table
 * through the table store. It then applies each remaining update through the attribute store. The
 * resolved updates keep pointers into the message, which is why the message must outlive the run.
 */
#include "workspace_server/services/attributes/attribute_update_writer.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/attributes/enumeration_values.h"
#include "workspace_server/services/attributes/message_value_parser.h"
#include "workspace_server/services/attributes/unit_conversion.h"
#include "workspace_server/services/cases/case_selection.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/objects/write_rights.h"

#include <map>
#include <set>

namespace workspace_server {

namespace {

// One update of the message with what it refers to.
struct ResolvedUpdate {
    // Points into the message's updates. This pointer is also the key that marks an update as
    // already written as part of a table.
    const AttributeUpdate* update = nullptr;
    const AttributeDefinition* definition = nullptr;
    CaseId caseId = 0; // 0 for the name, which belongs to no case
};

// A worker for one message: it is constructed and then has Run called on it once, so its cached
// object record and table flag describe that message's object only.
class UpdateRun {
public:
    UpdateRun(WorkspaceStore& store, const ChangeAuthor& author, const AttributeMessage& message)
        : store_(store), author_(author), oid_(message.oid), object_(store.Objects().Get(oid_)),
          units_(store.Units(), ""), parser_(units_), enumerations_(store.Enumerations()) {
        // Write rights are checked before any update is resolved, so a message for an object whose
        // values may not change fails on rights, not on an unknown attribute.
        WriteRights(store_, author_.user).RequireValuesChangeable(object_);
        // Deriving from "Table" decides two things: whether the whole-table path is tried, and
        // whether an unset element stays as an empty cell.
        isTable_ = store_.Classes().IsDerived(object_.className, "Table");
        // Every update is resolved before Run writes, so a lookup or shape error in the last
        // update stops the whole message before anything is written.
        for (const AttributeUpdate& update : message.updates) {
            updates_.push_back(Resolve(update));
        }
    }

    void Run() {
        // For example, on a table with columns A and B, a message with whole vectors for A and B
        // in one case plus a value of C writes A and B as one table. C is then applied alone, and
        // the set lets the loop skip A and B.
        std::set<const AttributeUpdate*> writtenAsTable = WriteWholeTables();
        for (const ResolvedUpdate& resolved : updates_) {
            if (!writtenAsTable.count(resolved.update)) {
                Apply(resolved);
            }
        }
    }

private:
    // The checks run in this order: the attribute must exist in the object's class, the sent type
    // must match, Binary is refused, the shape must match, and then the case is resolved.
    ResolvedUpdate Resolve(const AttributeUpdate& update) {
        const AttributeDefinition* definition =
            store_.Classes().FindAttribute(object_.classId, update.name);
        if (!definition) {
            ThrowServiceError(DISP_E_MEMBERNOTFOUND, "The class \"" + object_.className +
                                                         "\" has no attribute \"" + update.name +
                                                         "\"");
        }
        // The sent type is compared as exact text against DataTypeName of the definition. An empty
        // data type means none was sent, and the check is skipped.
        if (!update.dataType.empty() && update.dataType != DataTypeName(definition->type)) {
            ThrowServiceError(DISP_E_TYPEMISMATCH, "The attribute \"" + definition->name +
                                                       "\" is of the type " +
                                                       std::string(DataTypeName(definition->type)) +
                                                       ", not " + update.dataType);
        }
        if (definition->type == DataType::Binary) {
            ThrowServiceError(E_ACCESSDENIED, "The attribute \"" + definition->name +
                                                  "\" holds binary content, which is not "
                                                  "edited as text");
        }
        bool valueKind = update.kind == AttributeUpdate::Kind::Value;
        // A vector attribute must come as Element, Vector or ClearVector, and a single-valued one
        // only as Value. Either mismatch makes this comparison true.
        if (definition->isVector == valueKind) {
            ThrowServiceError(E_INVALIDARG,
                              definition->isVector
                                  ? "The attribute \"" + definition->name +
                                        "\" is a vector: its values go in a Vector element"
                                  : "The attribute \"" + definition->name +
                                        "\" holds a single value, not a vector");
        }
        ResolvedUpdate resolved{&update, definition, 0};
        // The name is compared without regard to letter case and keeps case 0 whatever case the
        // message names. Every other attribute resolves its case, and a missing case name is
        // passed to CaseSelection as empty text.
        if (!platform::IEquals(definition->name, kDisplayNameAttribute)) {
            resolved.caseId =
                CaseSelection::Resolve(store_.Cases(), oid_, update.caseName.value_or("")).id;
        }
        return resolved;
    }

    // The unit the attribute's value (or element) is kept in now.
    std::string StoredUnit(const ResolvedUpdate& resolved, std::optional<int> index) {
        const AttributeDefinition& definition = *resolved.definition;
        // Only Real values carry a unit. Other types return an empty unit to the parser.
        if (definition.type != DataType::Real) {
            return {};
        }
        AttributeStore& values = store_.Attributes();
        if (!definition.isVector) {
            auto value = values.Get({oid_, definition.name, resolved.caseId});
            return value ? value->unit : std::string();
        }
        std::vector<AttributeValue> elements =
            values.GetVector(oid_, definition.name, resolved.caseId);
        // The indexed element's unit is used when that element exists and has one. Otherwise the
        // first non-empty unit of any element is used, else none. For example, with element units
        // "", "m" and "ft": index 2 gives "ft", index 0 gives "m", and index 5 gives "m".
        if (index && *index < static_cast<int>(elements.size()) &&
            !elements[static_cast<std::size_t>(*index)].unit.empty()) {
            return elements[static_cast<std::size_t>(*index)].unit;
        }
        for (const AttributeValue& element : elements) {
            if (!element.unit.empty()) {
                return element.unit;
            }
        }
        return {};
    }

    // The value to store for a value of the message.
    AttributeValue Parse(const AttributeDefinition& definition, const MessageValue& value,
                         std::string_view storedUnit) {
        // The message value is parsed and converted against the stored unit first. The enumeration
        // values then resolve the parsed result.
        return enumerations_.Resolve(definition, parser_.Parse(definition, value, storedUnit));
    }

    bool IsTableColumn(const AttributeDefinition& definition) const {
        // A table column must belong to a table object, be a vector and have a column position. A
        // vector without a position on a table is treated like any other vector.
        return isTable_ && definition.isVector && definition.columnPosition.has_value();
    }

    // The elements a whole vector is replaced with: an empty element stays an empty cell
    // in a table column and is dropped elsewhere.
    std::vector<AttributeValue> Elements(const ResolvedUpdate& resolved) {
        const AttributeDefinition& definition = *resolved.definition;
        // With no index, every element of the replacement is parsed against the first non-empty
        // stored unit of the vector.
        std::string unit = StoredUnit(resolved, std::nullopt);
        std::vector<AttributeValue> elements;
        for (const MessageValue& value : resolved.update->values) {
            // For example, the values set, unset and set give three elements in a table column,
            // the middle one empty. Elsewhere they give two elements, which shifts the third value
            // down to index 1.
            if (value.isSet) {
                elements.push_back(Parse(definition, value, unit));
            } else if (IsTableColumn(definition)) {
                elements.push_back(AttributeValue{});
            }
        }
        return elements;
    }

    // Writes, through the table store, each case in which the message replaces every
    // column of the table; answers the updates so written.
    std::set<const AttributeUpdate*> WriteWholeTables() {
        std::set<const AttributeUpdate*> written;
        if (!isTable_) {
            return written;
        }
        // The table's columns as the table store lists them. A case is written as a table only
        // when its given columns number as many as these.
        std::vector<const AttributeDefinition*> columns = store_.Tables().Columns(oid_);
        std::map<CaseId, std::map<const AttributeDefinition*, const ResolvedUpdate*>> byCase;
        for (const ResolvedUpdate& resolved : updates_) {
            // The table editor sends a table of one row as vectors of one element, which
            // read like the edit of an element; with every column there they are the rows.
            const AttributeUpdate& update = *resolved.update;
            // For example, on a two-column table, each column sent as an Element at index 0 counts
            // as a whole column of one row. On a one-column table the same Element stays an
            // element edit.
            bool wholeColumn = update.kind == AttributeUpdate::Kind::Vector ||
                               (update.kind == AttributeUpdate::Kind::Element &&
                                update.values.front().index == 0 && columns.size() > 1);
            if (wholeColumn && IsTableColumn(*resolved.definition)) {
                // When a case carries the same column twice, the later update replaces the earlier
                // one here. Only the later one is then marked as written.
                byCase[resolved.caseId][resolved.definition] = &resolved;
            }
        }
        for (const auto& [caseId, given] : byCase) {
            // A case missing any column is skipped. Its updates stay unmarked and Run applies them
            // one by one.
            if (columns.empty() || given.size() != columns.size()) {
                continue;
            }
            std::vector<std::vector<AttributeValue>> rows;
            // The first column fixes the row count, and every later column must match it. For
            // example, column A with three cells and column B with two throws E_INVALIDARG. Unset
            // cells are counted, because Elements keeps them in table columns.
            for (std::size_t column = 0; column < columns.size(); ++column) {
                std::vector<AttributeValue> cells = Elements(*given.at(columns[column]));
                if (column == 0) {
                    // Each row starts with one default value per column, so every cell is filled
                    // by the loop below.
                    rows.resize(cells.size(), std::vector<AttributeValue>(columns.size()));
                } else if (cells.size() != rows.size()) {
                    ThrowServiceError(E_INVALIDARG,
                                      "Every column of the table needs one element per row");
                }
                for (std::size_t row = 0; row < cells.size(); ++row) {
                    rows[row][column] = std::move(cells[row]);
                }
            }
            // The whole case is written at once, so the table may gain or lose rows.
            store_.Tables().Write(oid_, caseId, rows, author_);
            // These updates are marked so that Run does not write them a second time through
            // Apply.
            for (const auto& entry : given) {
                written.insert(entry.second->update);
            }
        }
        return written;
    }

    void Apply(const ResolvedUpdate& resolved) {
        const AttributeUpdate& update = *resolved.update;
        const AttributeDefinition& definition = *resolved.definition;
        AttributeStore& values = store_.Attributes();
        switch (update.kind) {
        case AttributeUpdate::Kind::Value: {
            const MessageValue& value = update.values.front();
            ValueKey key(oid_, definition.name, resolved.caseId);
            // A Value update that is not set clears the single value of that case instead of
            // storing an empty one.
            if (!value.isSet) {
                values.Clear(key, author_);
            } else {
                values.Set(key, Parse(definition, value, StoredUnit(resolved, {})), author_);
            }
            break;
        }
        case AttributeUpdate::Kind::Element: {
            const MessageValue& value = update.values.front();
            // The key carries the element's index, so clearing or setting touches that element
            // only. The unit is looked up at the same index.
            ValueKey key(oid_, definition.name, resolved.caseId, value.index);
            if (!value.isSet) {
                values.Clear(key, author_);
            } else {
                values.Set(key, Parse(definition, value, StoredUnit(resolved, value.index)),
                           author_);
            }
            break;
        }
        case AttributeUpdate::Kind::Vector:
            // This branch handles a whole vector that was not written as a table: the attribute is
            // not a table column, or its case lacks a column. The vector is replaced, and empty
            // elements are dropped unless it is a table column.
            values.SetVector(oid_, definition.name, resolved.caseId, Elements(resolved), author_);
            break;
        case AttributeUpdate::Kind::ClearVector:
            // The key has no index, so the vector of that case is cleared as a whole.
            values.Clear(ValueKey(oid_, definition.name, resolved.caseId), author_);
            break;
        }
    }

    WorkspaceStore& store_;
    const ChangeAuthor& author_;
    Oid oid_;
    // A copy of the object's record taken once at construction. Its class decides attribute lookup
    // and the table check.
    ObjectRecord object_;
    // Declared before parser_, so it is constructed first and is ready when parser_ receives it.
    UnitConversion units_;
    MessageValueParser parser_;
    EnumerationValues enumerations_;
    bool isTable_ = false;
    std::vector<ResolvedUpdate> updates_;
};

} // namespace

// Only references are kept, so the store and the author must outlive the writer.
AttributeUpdateWriter::AttributeUpdateWriter(WorkspaceStore& store, const ChangeAuthor& author)
    : store_(store), author_(author) {}

// Each message gets a fresh run, so nothing resolved for one message carries over to the next.
void AttributeUpdateWriter::Apply(const AttributeMessage& message) {
    UpdateRun(store_, author_, message).Run();
}

} // namespace workspace_server
