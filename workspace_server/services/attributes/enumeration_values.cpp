/*
 * Resolve works through its checks in a fixed order: type and emptiness first, then the two
 * reserved editor entries, then the enumeration lookup, and last the option match or extension.
 */
#include "workspace_server/services/attributes/enumeration_values.h"

#include "platform/text.h"
#include "workspace_server/model/enumeration_store.h"
#include "workspace_server/services/core/service_operation.h"

#include <optional>

namespace workspace_server {

AttributeValue EnumerationValues::Resolve(const AttributeDefinition& definition,
                                          AttributeValue value) {
    // An empty value returns here, before the reserved-entry check, so clearing an Enum attribute
    // is never refused by this code.
    if (definition.type != DataType::Enum || value.data.empty()) {
        return value;
    }
    // The match ignores letter case, so "<clear>" is refused as well.
    for (std::string_view entry : {kEnterNewValue, kClear}) {
        if (platform::IEquals(value.data, entry)) {
            ThrowServiceError(E_INVALIDARG, "\"" + value.data +
                                                "\" is no value of the attribute \"" +
                                                definition.name + "\"");
        }
    }
    std::optional<Enumeration> enumeration = enumerations_.Find(definition.enumeration);
    if (!enumeration) {
        return value; // every Enum attribute names one; nothing to bring it to
    }
    if (std::optional<std::string> option =
            enumerations_.FindOption(enumeration->name, value.data)) {
        value.data = *option;
    } else if (!enumeration->isClosed) {
        // The text AddExtension returns is stored, not the typed text.
        value.data = enumerations_.AddExtension(enumeration->name, value.data);
    }
    return value;
}

} // namespace workspace_server
