/*
 * Parse dispatches on the attribute's type to small converters. Each returns the text to store or
 * throws DISP_E_TYPEMISMATCH through Mismatch, whose message names the attribute. Real and Integer
 * share Numeric, which hands the number to FieldTextParser, and only Real then passes through
 * UnitConversion with the stored unit that the caller supplies.
 */
#include "workspace_server/services/attributes/message_value_parser.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/variant.h"
#include "workspace_server/services/attributes/field_text_parser.h"
#include "workspace_server/services/attributes/unit_conversion.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/storage/storage_error.h"

#include <cmath>

namespace workspace_server {

namespace {

// The platform's range of dates: the years 100 to 9999.
constexpr double kFirstDay = -657434;
// The last day is exclusive: Date accepts day numbers from kFirstDay up to, but not including,
// kLastDay.
constexpr double kLastDay = 2958466;

[[noreturn]] void Mismatch(const AttributeDefinition& definition, const std::string& why) {
    ThrowServiceError(DISP_E_TYPEMISMATCH,
                      "The value of the attribute \"" + definition.name + "\" " + why);
}

AttributeValue Numeric(const AttributeDefinition& definition, const MessageValue& message) {
    AttributeValue value;
    value.prefix = message.prefix;
    value.postfix = message.postfix;
    value.substitution = message.substitution;
    value.unit = message.units;
    // An empty Data is accepted only with a substitution; the value then keeps the message's
    // prefix, postfix and units and has no number.
    if (message.data.empty()) {
        if (message.substitution.empty()) {
            Mismatch(definition, "is empty");
        }
        return value;
    }
    ParsedFieldText parsed;
    try {
        parsed = definition.type == DataType::Integer ? FieldTextParser::ParseInteger(message.data)
                                                      : FieldTextParser::ParseReal(message.data);
    } catch (const StorageError& error) {
        Mismatch(definition, std::string("is not valid: ") + error.what());
    }
    // A Data such as "by vendor" parses as a substitution with empty data; here that is refused,
    // since Data must hold a number.
    if (parsed.data.empty()) {
        Mismatch(definition, "\"" + message.data + "\" holds no number");
    }
    value.data = parsed.data;
    // The message's own Prefix and Postfix win; the words found around the number in Data fill
    // them only when they are empty, and are dropped otherwise.
    if (value.prefix.empty()) {
        value.prefix = parsed.prefix;
    }
    if (value.postfix.empty()) {
        value.postfix = parsed.postfix;
    }
    return value;
}

std::string Date(const AttributeDefinition& definition, const std::string& data) {
    platform::DateValue date;
    // Text that the platform's date parser accepts is stored exactly as it was given, without
    // reformatting.
    if (platform::ParseDate(data, date)) {
        return data;
    }
    std::optional<double> days = platform::ParseDoubleExact(data);
    // Otherwise Data must be a finite day number within the range, and FormatDate writes the text
    // that is stored.
    if (!days || !std::isfinite(*days) || *days < kFirstDay || *days >= kLastDay) {
        Mismatch(definition, "\"" + data + "\" is not a date");
    }
    return platform::FormatDate(platform::DateValue{*days});
}

std::string Boolean(const AttributeDefinition& definition, const std::string& data) {
    // "-1" counts as true alongside "1". Matching ignores letter case, and only "True" or "False"
    // is ever stored.
    for (const char* yes : {"True", "Yes", "On", "1", "-1"}) {
        if (platform::IEquals(data, yes)) {
            return "True";
        }
    }
    for (const char* no : {"False", "No", "Off", "0"}) {
        if (platform::IEquals(data, no)) {
            return "False";
        }
    }
    Mismatch(definition, "\"" + data + "\" is neither True nor False");
}

} // namespace

MessageValueParser::MessageValueParser(const UnitConversion& units) : units_(units) {}

AttributeValue MessageValueParser::Parse(const AttributeDefinition& definition,
                                         const MessageValue& message,
                                         std::string_view storedUnit) const {
    switch (definition.type) {
    case DataType::Real:
        // Only Real values are brought to the stored unit; an Integer keeps the message's Units as
        // they came.
        return units_.ToStoredUnit(definition, Numeric(definition, message), storedUnit);
    case DataType::Integer:
        return Numeric(definition, message);
    case DataType::Date:
        return AttributeValue::Text(Date(definition, message.data));
    case DataType::Boolean:
        return AttributeValue::Text(Boolean(definition, message.data));
    case DataType::Object:
        // OID 0 is taken as naming no object.
        if (message.reference == 0) {
            Mismatch(definition, "names no object (OID)");
        }
        return AttributeValue::Reference(message.reference);
    case DataType::Binary:
        ThrowServiceError(E_ACCESSDENIED, "The attribute \"" + definition.name +
                                              "\" holds binary content, which is not edited "
                                              "as text");
    case DataType::String:
    case DataType::Enum:
        break;
    }
    // String and Enum leave the switch and reach this return, so their Data is stored verbatim.
    return AttributeValue::Text(message.data);
}

} // namespace workspace_server
