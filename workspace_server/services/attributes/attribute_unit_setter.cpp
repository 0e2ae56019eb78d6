/*
 * Rewrites the stored value of a Real attribute into another unit of its dimension. Set checks
 * write rights, the attribute, its type and the target unit before resolving the case. It then
 * converts either every element of a vector or the single value through Converted, and writes the
 * result back under the change author.
 */
#include "workspace_server/services/attributes/attribute_unit_setter.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/attributes/unit_conversion.h"
#include "workspace_server/services/cases/case_selection.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/objects/write_rights.h"

namespace workspace_server {

namespace {

// Parses the stored text exactly, converts it through the unit catalog and stores it reformatted;
// for instance "1.5" in a unit worth 1000 target units becomes FormatStored(1500).
AttributeValue Converted(UnitCatalog& units, const AttributeDefinition& definition,
                         AttributeValue value, const Unit& target) {
    if (value == AttributeValue{}) {
        return value; // an empty table cell stays empty
    }
    // A value missing its number or its unit is not converted and only takes the target unit's
    // name.
    if (!value.data.empty() && !value.unit.empty()) {
        std::optional<double> number = platform::ParseDoubleExact(value.data);
        std::optional<double> converted =
            number ? units.Convert(*number, value.unit, target.name) : std::nullopt;
        // Both an unparsable number and a conversion the catalog refuses end here.
        if (!converted) {
            ThrowServiceError(DISP_E_TYPEMISMATCH,
                              "The value of the attribute \"" + definition.name +
                                  "\" cannot be converted to \"" + target.displayName + "\"");
        }
        value.data = UnitConversion::FormatStored(*converted);
    }
    value.unit = target.name;
    return value;
}

} // namespace

AttributeUnitSetter::AttributeUnitSetter(WorkspaceStore& store, const ChangeAuthor& author)
    : store_(store), author_(author) {}

void AttributeUnitSetter::Set(Oid oid, const std::string& attribute, const std::string& caseName,
                              const std::string& units) {
    // Write rights are checked first, so a user without them gets that error even for an unknown
    // attribute.
    ObjectRecord object = WriteRights(store_, author_.user).RequireValuesChangeable(oid);
    const AttributeDefinition* definition =
        store_.Classes().FindAttribute(object.classId, attribute);
    if (!definition) {
        ThrowServiceError(DISP_E_MEMBERNOTFOUND, "The class \"" + object.className +
                                                     "\" has no attribute \"" + attribute + "\"");
    }
    // Only Real attributes with a dimension have units that can be changed.
    if (definition->type != DataType::Real || definition->dimension.empty()) {
        ThrowServiceError(E_INVALIDARG, "The attribute \"" + definition->name + "\" has no units");
    }
    const Unit* target = store_.Units().FindUnit(units);
    if (!target) {
        ThrowServiceError(DISP_E_TYPEMISMATCH, "There is no unit \"" + units + "\"");
    }
    // Dimensions are compared case-insensitively.
    if (!platform::IEquals(target->dimension, definition->dimension)) {
        ThrowServiceError(DISP_E_TYPEMISMATCH, "\"" + target->displayName + "\" does not measure " +
                                                   definition->dimension);
    }
    CaseId caseId = CaseSelection::Resolve(store_.Cases(), oid, caseName).id;
    AttributeStore& values = store_.Attributes();
    if (definition->isVector) {
        std::vector<AttributeValue> elements = values.GetVector(oid, definition->name, caseId);
        // A vector without elements has nothing to convert and is not rewritten.
        if (elements.empty()) {
            return;
        }
        // All elements are converted before SetVector, so one failing element throws before
        // anything is written.
        for (AttributeValue& element : elements) {
            element = Converted(store_.Units(), *definition, std::move(element), *target);
        }
        values.SetVector(oid, definition->name, caseId, elements, author_);
        return;
    }
    ValueKey key(oid, definition->name, caseId);
    // A scalar without a value in the case is left unset.
    if (std::optional<AttributeValue> value = values.Get(key)) {
        values.Set(key, Converted(store_.Units(), *definition, std::move(*value), *target),
                   author_);
    }
}

} // namespace workspace_server
