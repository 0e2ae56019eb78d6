#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/model/class_definitions.h"

#include <string_view>

namespace workspace_server {

class EnumerationStore;

// Brings a value written to an Enum attribute to the option it stands for, in the
// transaction of the write:
// - an option equal to it without regard to letter case is taken as stored, so that
//   "running" and "Running" never become two options;
// - any other value of an open enumeration is added to it as an extension;
// - a closed enumeration takes nothing new: the value is left for the store's check,
//   which refuses it (DISP_E_TYPEMISMATCH).
// The entries the client's editors add to the options, "<Enter new value>" and
// "<Clear>", are never values (E_INVALIDARG).
class EnumerationValues {
public:
    static constexpr std::string_view kEnterNewValue = "<Enter new value>";
    static constexpr std::string_view kClear = "<Clear>";

    explicit EnumerationValues(EnumerationStore& enumerations) : enumerations_(enumerations) {}

    // Values of other types pass unchanged.
    AttributeValue Resolve(const AttributeDefinition& definition, AttributeValue value);

private:
    EnumerationStore& enumerations_;
};

} // namespace workspace_server
