/*
 * Validates a value against its attribute definition and returns it in the form it is stored in.
 * At the first rule the value breaks, Mismatch throws StorageError with DISP_E_TYPEMISMATCH. Check
 * first rejects a unit on a non-Real value and an object reference on a non-Object value, then
 * switches on the data type. Real values also go through CheckUnit, which asks the UnitCatalog.
 * Enum values are tested against the EnumerationStore, and Object references against the
 * ObjectStore and ClassModel. The parsing helpers trim surrounding white space first and return
 * nothing when the text does not fit.
 */
#include "workspace_server/model/value_checker.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/variant.h"
#include "workspace_server/model/class_model.h"
#include "workspace_server/model/enumeration_store.h"
#include "workspace_server/model/object_store.h"
#include "workspace_server/model/unit_catalog.h"
#include "workspace_server/storage/storage_error.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace workspace_server {

namespace {

[[noreturn]] void Mismatch(const AttributeDefinition& definition, const std::string& why) {
    throw StorageError(DISP_E_TYPEMISMATCH,
                       "The value of the attribute \"" + definition.name + "\" " + why + ".");
}

std::string_view Trim(std::string_view text) {
    // The cast to unsigned char is needed because std::isspace is undefined for negative char
    // values other than EOF.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    text = Trim(text);
    // std::from_chars does not accept a leading '+', so one is dropped here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects empty text, values outside the 32-bit range (from_chars reports an error) and
    // trailing characters, so "12abc" fails.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> ParseBoolean(std::string_view text) {
    text = Trim(text);
    // "-1" also counts as true; letter case is ignored only for the words.
    if (platform::IEquals(text, "true") || text == "1" || text == "-1") {
        return true;
    }
    if (platform::IEquals(text, "false") || text == "0") {
        return false;
    }
    return std::nullopt;
}

} // namespace

ValueChecker::ValueChecker(ClassModel& classes, UnitCatalog& units, EnumerationStore& enumerations,
                           ObjectStore& objects)
    : classes_(classes), units_(units), enumerations_(enumerations), objects_(objects) {}

void ValueChecker::CheckUnit(const AttributeDefinition& definition, AttributeValue& value) {
    if (value.unit.empty()) {
        return;
    }
    // FindUnit also takes a display name; the value is rewritten to the unit's stable name at the
    // end.
    const Unit* unit = units_.FindUnit(value.unit);
    if (!unit) {
        Mismatch(definition, "names the unknown unit \"" + value.unit + "\"");
    }
    // An attribute with an empty dimension accepts only units whose dimension is empty.
    if (!platform::IEquals(unit->dimension, definition.dimension)) {
        Mismatch(definition,
                 "is in \"" + value.unit + "\", which does not measure " +
                     (definition.dimension.empty() ? std::string("a dimensionless value")
                                                   : definition.dimension));
    }
    value.unit = unit->name;
}

AttributeValue ValueChecker::Check(const AttributeDefinition& definition, AttributeValue value) {
    // A value counts as substituted when it has a substitution and its data is blank or only white
    // space; only Integer and Real use this to skip parsing.
    const bool substituted = !value.substitution.empty() && Trim(value.data).empty();
    if (definition.type != DataType::Real && !value.unit.empty()) {
        Mismatch(definition, "carries a unit, but only Real values have one");
    }
    if (definition.type != DataType::Object && value.reference != 0) {
        Mismatch(definition, "refers to an object, but the attribute is no object attribute");
    }
    switch (definition.type) {
    case DataType::String:
    case DataType::Binary:
        break;
    case DataType::Integer:
        if (substituted) {
            value.data.clear();
            break;
        }
        if (auto number = ParseInteger(value.data)) {
            // Canonical form: " +007 " becomes "7".
            value.data = std::to_string(*number);
        } else {
            Mismatch(definition, "\"" + value.data + "\" is not a 32-bit integer");
        }
        break;
    case DataType::Real:
        // Runs before the substitution check, so a substituted Real value still has its unit
        // validated and renamed.
        CheckUnit(definition, value);
        if (substituted) {
            value.data.clear();
            break;
        }
        // Infinity and NaN are refused even when the text parses.
        if (auto number = platform::ParseDoubleExact(value.data);
            number && std::isfinite(*number)) {
            value.data = platform::FormatDouble(*number);
        } else {
            Mismatch(definition, "\"" + value.data + "\" is not a real number");
        }
        break;
    case DataType::Boolean:
        if (auto flag = ParseBoolean(value.data)) {
            // Stored as exactly "True" or "False", whatever spelling came in.
            value.data = *flag ? "True" : "False";
        } else {
            Mismatch(definition, "\"" + value.data + "\" is neither True nor False");
        }
        break;
    case DataType::Date: {
        platform::DateValue date;
        std::string text(Trim(value.data));
        if (!platform::ParseDate(text, date)) {
            Mismatch(definition, "\"" + value.data + "\" is not a date (YYYY-MM-DD)");
        }
        // The trimmed text is what gets stored.
        value.data = text;
        break;
    }
    case DataType::Enum: {
        std::optional<Enumeration> enumeration = enumerations_.Find(definition.enumeration);
        if (value.data.empty()) {
            Mismatch(definition, "is empty");
        }
        // Only closed enumerations restrict values; an open one, or one that Find does not return,
        // accepts any non-empty text.
        if (enumeration && enumeration->isClosed &&
            !enumerations_.Allows(enumeration->name, value.data)) {
            Mismatch(definition,
                     "\"" + value.data + "\" is not one of the values of " + enumeration->name);
        }
        break;
    }
    case DataType::Object: {
        if (value.reference == 0) {
            Mismatch(definition, "refers to no object");
        }
        std::string className = objects_.ClassName(value.reference);
        // An empty class name is taken to mean that the reference names no object.
        if (className.empty()) {
            Mismatch(definition, "refers to the object " + std::to_string(value.reference) +
                                     ", which does not exist");
        }
        // An empty target class accepts an object of any class.
        if (!definition.targetClass.empty() &&
            !classes_.IsDerived(className, definition.targetClass)) {
            Mismatch(definition,
                     "refers to a " + className + ", but it holds a " + definition.targetClass);
        }
        // Only the reference is kept; any text sent with it is dropped.
        value.data.clear();
        break;
    }
    }
    return value;
}

} // namespace workspace_server
