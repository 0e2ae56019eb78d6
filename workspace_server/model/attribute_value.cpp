/*
 * Builds an AttributeValue for each kind of value. Most kinds go through Text, so numbers,
 * booleans, dates and bytes all end up as text in data. Only Reference fills reference, and only
 * Substituted fills substitution, with data left empty.
 */
#include "workspace_server/model/attribute_value.h"

#include "platform/numbers.h"
#include "platform/text.h"

namespace workspace_server {

AttributeValue AttributeValue::Text(std::string text) {
    AttributeValue value;
    value.data = std::move(text);
    return value;
}

AttributeValue AttributeValue::Integer(std::int64_t number) {
    // std::to_string gives plain decimal text, so -42 becomes "-42".
    return Text(std::to_string(number));
}

AttributeValue AttributeValue::Real(double number, std::string unit) {
    // The number's text comes from platform::FormatDouble, and the unit is then attached to that
    // value.
    AttributeValue value = Text(platform::FormatDouble(number));
    value.unit = std::move(unit);
    return value;
}

AttributeValue AttributeValue::Boolean(bool flag) {
    return Text(flag ? "True" : "False");
}

AttributeValue AttributeValue::Date(int year, int month, int day) {
    // Each part is zero-padded, so 2024, 3, 4 gives "2024-03-04".
    return Text(platform::Format("%04d-%02d-%02d", year, month, day));
}

AttributeValue AttributeValue::Reference(Oid oid) {
    AttributeValue value;
    value.reference = oid;
    return value;
}

AttributeValue AttributeValue::Bytes(std::string bytes) {
    return Text(std::move(bytes));
}

AttributeValue AttributeValue::Substituted(std::string substitution, std::string unit) {
    AttributeValue value;
    value.substitution = std::move(substitution);
    value.unit = std::move(unit);
    return value;
}

} // namespace workspace_server
