#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/model/class_definitions.h"
#include "workspace_server/services/attributes/attribute_update_reader.h"

#include <string_view>

namespace workspace_server {

class UnitConversion;

// Turns a value of an update message into the value to store, by the attribute's type:
// - Real and Integer: `Data` is a number, optionally with descriptive words around it
//   ("approx 12.5", read as FieldTextParser reads typed text; the element's own Prefix
//   and Postfix win over words found in Data), or empty with a `Substitution`. A Data
//   with no number in it is no value of the type. Real values given with `Units` are
//   converted to the unit the value is stored in (UnitConversion::ToStoredUnit).
// - Date: the day number of the attribute reply ("45159.000000"), or "YYYY-MM-DD".
// - Boolean: True/False, 1/0/-1, Yes/No, On/Off (any letter case).
// - Object: the `OID` of the object referred to.
// - String and Enum: Data as it stands.
// A value that does not fit throws DISP_E_TYPEMISMATCH; the store's checker then checks
// what this lets through (enumeration options, object classes, units).
class MessageValueParser {
public:
    explicit MessageValueParser(const UnitConversion& units);

    AttributeValue Parse(const AttributeDefinition& definition, const MessageValue& value,
                         std::string_view storedUnit) const;

private:
    const UnitConversion& units_;
};

} // namespace workspace_server
