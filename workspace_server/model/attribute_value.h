#pragma once

#include "workspace_server/model/model_types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace workspace_server {

// One stored value of an attribute. Numbers and dates are locale-free text ("12.5",
// "2024-03-04"); booleans are "True" or "False"; a Binary value holds raw bytes. A Real
// or Integer value may carry descriptive text around it (prefix "approx", postfix "max")
// or a substitution ("TBD") standing instead of the number, in which case data may be
// empty.
struct AttributeValue {
    std::string data;
    std::string unit; // Real: the unit's name; empty for none
    std::string prefix;
    std::string postfix;
    std::string substitution;
    Oid reference = 0; // Object: the object referred to

    static AttributeValue Text(std::string text);
    static AttributeValue Integer(std::int64_t value);
    static AttributeValue Real(double value, std::string unit = {});
    static AttributeValue Boolean(bool value);
    static AttributeValue Date(int year, int month, int day);
    static AttributeValue Reference(Oid oid);
    static AttributeValue Bytes(std::string bytes);
    static AttributeValue Substituted(std::string substitution, std::string unit = {});

    friend bool operator==(const AttributeValue&, const AttributeValue&) = default;
};

// Where a value lives: object, attribute (by name, any letter case), case and, for an
// element of a vector, its index from 0.
struct ValueKey {
    ValueKey() = default;
    ValueKey(Oid object, std::string attributeName, CaseId inCase, std::optional<int> element = {})
        : oid(object), attribute(std::move(attributeName)), caseId(inCase), index(element) {}

    Oid oid = 0;
    std::string attribute;
    CaseId caseId = 0;
    std::optional<int> index;
};

struct ValueRecord {
    Oid oid = 0;
    std::string attribute; // the definition's own spelling
    CaseId caseId = 0;
    std::optional<int> index;
    AttributeValue value;
};

} // namespace workspace_server
