/*
 * Reads an object's numeric attributes in the default case for a method and converts each to the
 * unit asked. Missing or non-positive values are rejected with one message format. Results are
 * written back to the same case.
 */
#include "workspace_server/services/methods/method_inputs.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"

namespace workspace_server {

namespace {

// A value stored without a unit is in its dimension's base unit.
std::string BaseUnitOf(UnitCatalog& units, const std::string& unit) {
    // An unknown unit, or a dimension with no unit of factor 1 and offset 0, gives an empty name,
    // leaving the outcome to the conversion.
    const Unit* asked = units.FindUnit(unit);
    if (!asked) {
        return {};
    }
    for (const Unit* candidate : units.UnitsOf(asked->dimension)) {
        if (candidate->factor == 1 && candidate->offset == 0) {
            return candidate->name;
        }
    }
    return {};
}

} // namespace

double RoundToSignificantDigits(double value) {
    // Formats with five digits and reads the text back, e.g. 2.446759175 becomes 2.4468. If the
    // text does not read back, the value is returned unrounded.
    return platform::ParseDoubleExact(platform::FormatDouble(value, 5)).value_or(value);
}

MethodInputs::MethodInputs(ServiceContext& context, const ObjectRecord& object,
                           std::string methodName)
    : context_(context), object_(object), methodName_(std::move(methodName)) {
    // The case is fixed at construction, so every read and write for this object uses the same
    // case.
    CaseInfo defaultCase = context.store.Cases().Default();
    caseId_ = defaultCase.id;
    caseName_ = defaultCase.name;
}

void MethodInputs::Missing(const std::string& attribute, const std::string& why) {
    const AttributeDefinition* definition =
        context_.store.Classes().FindAttribute(object_.classId, attribute);
    const std::string& shown =
        definition && !definition->displayName.empty() ? definition->displayName : attribute;
    ThrowServiceError(E_FAIL, platform::Format("\"%s\" cannot run on \"%s\": %s %s in the case "
                                               "\"%s\"",
                                               methodName_.c_str(), object_.name.c_str(),
                                               shown.c_str(), why.c_str(), caseName_.c_str()));
}

double MethodInputs::PositiveQuantity(const std::string& attribute, const std::string& unit) {
    std::optional<AttributeValue> value =
        context_.store.Attributes().Get(ValueKey{object_.oid, attribute, caseId_});
    if (!value || value->data.empty()) {
        // A substitution without data is named in the message (e.g. Flow Rate is "TBD") rather
        // than reported as absent.
        Missing(attribute, value && !value->substitution.empty()
                               ? "is \"" + value->substitution + "\""
                               : std::string("has no value"));
    }
    std::optional<double> number = platform::ParseDoubleExact(value->data);
    UnitCatalog& units = context_.store.Units();
    std::string from = value->unit.empty() ? BaseUnitOf(units, unit) : value->unit;
    // Data that does not parse as a number and a failed unit conversion both give the same "cannot
    // be read" message.
    std::optional<double> converted =
        number ? units.Convert(*number, from, unit) : std::optional<double>();
    if (!converted) {
        Missing(attribute, "cannot be read in " + unit);
    }
    // Written as a negation so that NaN is refused as well as zero and negative values.
    if (!(*converted > 0)) {
        Missing(attribute, "is not greater than zero");
    }
    return *converted;
}

void MethodInputs::WriteQuantity(const std::string& attribute, double value,
                                 const std::string& unit) {
    context_.store.Attributes().Set(ValueKey{object_.oid, attribute, caseId_},
                                    AttributeValue::Real(value, unit), context_.author);
}

} // namespace workspace_server
