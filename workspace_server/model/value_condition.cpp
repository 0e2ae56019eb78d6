/*
 * Turns stored values into TestedValue and tests them against a saved filter condition.
 * kOperatorNames serves both directions of the mapping between operators and their names.
 * MakeTestedValue decides whether a value is set and, for numeric types, parses and converts its
 * number. ValueCondition keeps the wanted text lower-cased and its number parsed once, and Holds
 * maps each operator onto the result of Order.
 */
#include "workspace_server/model/value_condition.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "workspace_server/model/unit_catalog.h"

#include <array>
#include <utility>

namespace workspace_server {

namespace {

constexpr std::array<std::pair<SavedFilterOperator, std::string_view>, 7> kOperatorNames = {{
    {SavedFilterOperator::Equals, "Equals"},
    {SavedFilterOperator::NotEquals, "NotEquals"},
    {SavedFilterOperator::Contains, "Contains"},
    {SavedFilterOperator::Less, "Less"},
    {SavedFilterOperator::Greater, "Greater"},
    {SavedFilterOperator::IsSet, "IsSet"},
    {SavedFilterOperator::IsNotSet, "IsNotSet"},
}};

} // namespace

std::string_view SavedFilterOperatorName(SavedFilterOperator op) {
    for (const auto& [known, name] : kOperatorNames) {
        if (known == op) {
            return name;
        }
    }
    // An operator missing from the table gives an empty name.
    return {};
}

std::optional<SavedFilterOperator> ParseSavedFilterOperator(std::string_view name) {
    for (const auto& [op, known] : kOperatorNames) {
        if (platform::IEquals(name, known)) {
            return op;
        }
    }
    return std::nullopt;
}

bool NeedsValue(SavedFilterOperator op) {
    return op != SavedFilterOperator::IsSet && op != SavedFilterOperator::IsNotSet;
}

bool ComparesOrder(SavedFilterOperator op) {
    return op == SavedFilterOperator::Less || op == SavedFilterOperator::Greater ||
           op == SavedFilterOperator::Equals || op == SavedFilterOperator::NotEquals;
}

bool IsNumeric(DataType type) {
    return type == DataType::Integer || type == DataType::Real;
}

std::optional<TestedValue> MakeTestedValue(DataType type, std::string text,
                                           std::string_view storedUnit, std::string_view wantedUnit,
                                           UnitCatalog& units) {
    if (text.empty()) {
        return std::nullopt; // empty, or a substitution only: not set
    }
    TestedValue value;
    value.text = std::move(text);
    value.isNumeric = IsNumeric(type);
    if (value.isNumeric) {
        value.number = platform::ParseDoubleExact(value.text);
        // Converts only when both units are given and differ. Convert gives nothing for an unknown
        // or mismatched unit, which leaves the value without a number. Example: "2" stored in a
        // unit of factor 1000 and wanted in one of factor 1 becomes 2000.
        if (value.number && !wantedUnit.empty() && !storedUnit.empty() &&
            storedUnit != wantedUnit) {
            value.number = units.Convert(*value.number, storedUnit, wantedUnit);
        }
    }
    return value;
}

ValueCondition::ValueCondition(SavedFilterOperator op, std::string_view value)
    : op_(op), wanted_(platform::ToLowerAscii(value)),
      wantedNumber_(platform::ParseDoubleExact(value)) {}

bool ValueCondition::Holds(const TestedValue* value) const {
    auto ordered = [&](auto wanted) {
        std::optional<int> order = Order(value);
        return order && wanted(*order);
    };
    switch (op_) {
    case SavedFilterOperator::IsSet:
        return value != nullptr;
    case SavedFilterOperator::IsNotSet:
        return value == nullptr;
    case SavedFilterOperator::Equals:
        return ordered([](int order) { return order == 0; });
    case SavedFilterOperator::NotEquals:
        // The negation of Equals, so a value with no order (not set, or with no numbers to
        // compare) meets NotEquals.
        return !ordered([](int order) { return order == 0; });
    case SavedFilterOperator::Contains:
        // Contains always searches the text, numeric values included, without regard to letter
        // case.
        return value && platform::ToLowerAscii(value->text).find(wanted_) != std::string::npos;
    case SavedFilterOperator::Less:
        return ordered([](int order) { return order < 0; });
    case SavedFilterOperator::Greater:
        return ordered([](int order) { return order > 0; });
    }
    return false;
}

std::optional<int> ValueCondition::Order(const TestedValue* value) const {
    if (!value) {
        return std::nullopt;
    }
    if (value->isNumeric) {
        if (!value->number || !wantedNumber_) {
            return std::nullopt;
        }
        // Reduces to -1, 0 or 1: 3 against 5 gives 0 - 1 = -1.
        return (*value->number > *wantedNumber_) - (*value->number < *wantedNumber_);
    }
    // Text compares byte by byte after ASCII letters are lower-cased, so "Apple" equals "apple"
    // and "b" orders after "A".
    int order = platform::ToLowerAscii(value->text).compare(wanted_);
    return (order > 0) - (order < 0);
}

} // namespace workspace_server
