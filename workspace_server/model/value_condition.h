#pragma once

#include "workspace_server/model/data_type.h"

#include <optional>
#include <string>
#include <string_view>

namespace workspace_server {

class UnitCatalog;

enum class SavedFilterOperator { Equals, NotEquals, Contains, Less, Greater, IsSet, IsNotSet };

// The stored name of an operator ("Equals", "NotEquals", ...), and back (any letter case).
std::string_view SavedFilterOperatorName(SavedFilterOperator op);
std::optional<SavedFilterOperator> ParseSavedFilterOperator(std::string_view name);

// IsSet and IsNotSet take no value; the others compare with one.
bool NeedsValue(SavedFilterOperator op);
// The operators that order a value against the condition's value (numbers as numbers).
bool ComparesOrder(SavedFilterOperator op);
bool IsNumeric(DataType type);

// A value as a condition sees it: its text, and for a numeric attribute its number
// (nothing when the text is no number or its unit does not convert).
struct TestedValue {
    std::string text;
    bool isNumeric = false;
    std::optional<double> number;
};

// A stored value as conditions test it, or nothing when it is not set (empty, or only a
// substitution). `text` is the stored data, or the referenced object's name for an Object
// value. A numeric value in `storedUnit` is converted to `wantedUnit` when both are given.
std::optional<TestedValue> MakeTestedValue(DataType type, std::string text,
                                           std::string_view storedUnit, std::string_view wantedUnit,
                                           UnitCatalog& units);

// Whether a value (nullptr: not set) meets a comparison. Numeric values compare as
// numbers, everything else as text without regard to letter case. A value that is not
// set meets only NotEquals and IsNotSet.
class ValueCondition {
public:
    ValueCondition(SavedFilterOperator op, std::string_view value);

    bool Holds(const TestedValue* value) const;

private:
    // Negative, zero or positive as the value orders before, with or after the
    // condition's value; nothing when there is no value or no numbers to compare.
    std::optional<int> Order(const TestedValue* value) const;

    SavedFilterOperator op_;
    std::string wanted_;
    std::optional<double> wantedNumber_;
};

} // namespace workspace_server
