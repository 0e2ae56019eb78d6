#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/model/class_definitions.h"
#include "workspace_server/model/unit_catalog.h"

#include <string>
#include <string_view>

namespace workspace_server {

// Real values between the unit they are stored in and the unit a reply shows them in,
// the unit of the requested unit set for the attribute's dimension.
class UnitConversion {
public:
    // An empty unit set shows every value in its stored unit; an unknown one is
    // E_INVALIDARG.
    UnitConversion(UnitCatalog& units, std::string unitSet);

    const std::string& UnitSet() const { return unitSet_; }

    // The unit the value is shown in; nullptr when it has none (no dimension, or a stored
    // value without a unit).
    const Unit* ShownUnit(const AttributeDefinition& definition, const AttributeValue& value) const;
    // The value in its shown unit: the number converted and the unit renamed. A value the
    // catalog cannot convert keeps its stored unit. Numbers are shown with 15 significant
    // digits, so that binary fractions ("55.00000000000001") and conversions there and
    // back read as the number that was typed.
    AttributeValue Shown(const AttributeDefinition& definition, AttributeValue value) const;

    // A value given in its own unit (by name or display name) brought to the unit the
    // attribute's value is stored in. A value given without a unit is taken to be in the
    // stored unit; with nothing stored yet it keeps the unit it was given. A unit that
    // is unknown or measures something else is DISP_E_TYPEMISMATCH.
    AttributeValue ToStoredUnit(const AttributeDefinition& definition, AttributeValue value,
                                std::string_view storedUnit) const;

    // A number as a reply shows it: 15 significant digits.
    static std::string FormatShown(double value);
    // A converted number as it is stored: every digit a double has, so that nothing is
    // lost to the conversion.
    static std::string FormatStored(double value);

private:
    UnitCatalog& units_;
    std::string unitSet_;
};

} // namespace workspace_server
