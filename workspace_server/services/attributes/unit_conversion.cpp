/*
 * Real values are moved between units in two directions. Shown turns a stored value into the unit
 * that the chosen unit set gives for the attribute's dimension, and ToStoredUnit turns a value
 * given in any known unit into the unit it is stored in. The unit set is fixed at construction: an
 * empty set turns off conversion for display, and ToStoredUnit never reads it.
 */
#include "workspace_server/services/attributes/unit_conversion.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "workspace_server/services/core/service_operation.h"

#include <algorithm>
#include <optional>

namespace workspace_server {

UnitConversion::UnitConversion(UnitCatalog& units, std::string unitSet)
    : units_(units), unitSet_(std::move(unitSet)) {
    // An empty unit set is kept as it is and needs no lookup.
    if (unitSet_.empty()) {
        return;
    }
    std::vector<std::string> names = units_.UnitSetNames();
    // The name is matched without regard to letter case and then replaced by the catalog's own
    // spelling, which is what UnitFor later receives.
    auto found = std::find_if(names.begin(), names.end(), [this](const std::string& name) {
        return platform::IEquals(name, unitSet_);
    });
    if (found == names.end()) {
        ThrowServiceError(E_INVALIDARG, "There is no unit set \"" + unitSet_ + "\"");
    }
    unitSet_ = *found;
}

std::string UnitConversion::FormatShown(double value) {
    // Shown numbers are formatted with 15 and stored ones with 17, so the stored text keeps more
    // digits than the displayed one.
    return platform::FormatDouble(value, 15);
}

std::string UnitConversion::FormatStored(double value) {
    return platform::FormatDouble(value, 17);
}

const Unit* UnitConversion::ShownUnit(const AttributeDefinition& definition,
                                      const AttributeValue& value) const {
    if (definition.type != DataType::Real) {
        return nullptr;
    }
    const Unit* stored = value.unit.empty() ? nullptr : units_.FindUnit(value.unit);
    // Without a unit set or a dimension, nothing is converted: the stored unit is shown, or none.
    if (unitSet_.empty() || definition.dimension.empty()) {
        return stored;
    }
    // A number with no unit, or in a unit the catalog does not know, gets no shown unit; an empty
    // data with only a substitution still gets the set's unit.
    if (!value.data.empty() && !stored) {
        return nullptr; // a number in no known unit cannot be shown in another one
    }
    const Unit* shown = units_.UnitFor(unitSet_, definition.dimension);
    // When the set has no unit for the dimension, the stored unit is shown instead.
    return shown ? shown : stored;
}

AttributeValue UnitConversion::Shown(const AttributeDefinition& definition,
                                     AttributeValue value) const {
    // The number is reformatted even when no unit applies, so every shown Real number uses the
    // 15-digit format.
    std::optional<double> number =
        value.data.empty() ? std::nullopt : platform::ParseDoubleExact(value.data);
    if (number) {
        value.data = FormatShown(*number);
    }
    const Unit* shown = ShownUnit(definition, value);
    if (!shown) {
        return value;
    }
    // Only a number in a different unit is converted; with matching units or empty data, only the
    // unit name is set.
    if (number && value.unit != shown->name) {
        std::optional<double> converted = units_.Convert(*number, value.unit, shown->name);
        // A failed conversion returns the number in its stored unit, with that unit, and does not
        // throw.
        if (!converted) {
            return value;
        }
        value.data = FormatShown(*converted);
    }
    value.unit = shown->name;
    return value;
}

AttributeValue UnitConversion::ToStoredUnit(const AttributeDefinition& definition,
                                            AttributeValue value,
                                            std::string_view storedUnit) const {
    // A value given without Units is taken to be in the stored unit already, and it is not
    // converted.
    if (value.unit.empty()) {
        value.unit = std::string(storedUnit);
        return value;
    }
    const Unit* given = units_.FindUnit(value.unit);
    if (!given) {
        ThrowServiceError(DISP_E_TYPEMISMATCH, "The value of the attribute \"" + definition.name +
                                                   "\" names the unknown unit \"" + value.unit +
                                                   "\"");
    }
    const Unit* stored = storedUnit.empty() ? nullptr : units_.FindUnit(storedUnit);
    // With no stored unit, or the same unit, the number is kept and the value takes the catalog's
    // spelling of the given unit.
    if (!stored || stored->name == given->name) {
        value.unit = given->name;
        return value;
    }
    // Dimensions are compared without regard to letter case, and a unit of another dimension is
    // refused before any number is read.
    if (!platform::IEquals(given->dimension, stored->dimension)) {
        ThrowServiceError(DISP_E_TYPEMISMATCH, "The value of the attribute \"" + definition.name +
                                                   "\" is in \"" + given->displayName +
                                                   "\", which does not measure " +
                                                   stored->dimension);
    }
    // A value with empty data, such as a substitution, only has its unit changed.
    if (!value.data.empty()) {
        std::optional<double> number = platform::ParseDoubleExact(value.data);
        std::optional<double> converted =
            number ? units_.Convert(*number, given->name, stored->name) : std::nullopt;
        if (!converted) {
            ThrowServiceError(DISP_E_TYPEMISMATCH,
                              "The value of the attribute \"" + definition.name + "\" in \"" +
                                  given->displayName + "\" cannot be converted to \"" +
                                  stored->displayName + "\"");
        }
        value.data = FormatStored(*converted);
    }
    value.unit = stored->name;
    return value;
}

} // namespace workspace_server
