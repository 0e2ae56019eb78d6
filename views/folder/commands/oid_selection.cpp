/*
 * Turns a list of OIDs into either an XML-like selection string or a variant array, keeping the
 * given order. For {5, 9} the text is "<Select><Option Value="5" /><Option Value="9" /></Select>";
 * an empty list gives "<Select></Select>" and an array with no elements.
 */
#include "views/folder/commands/oid_selection.h"

#include "platform/text.h"

namespace oid_selection {

std::string SelectionText(const std::vector<std::int32_t>& oids) {
    std::string text = "<Select>";
    for (std::int32_t oid : oids) {
        text += platform::Format("<Option Value=\"%d\" />", static_cast<int>(oid));
    }
    return text + "</Select>";
}

std::unique_ptr<platform::VariantArray> OidArray(const std::vector<std::int32_t>& oids) {
    auto array = std::make_unique<platform::VariantArray>(1);
    for (std::int32_t oid : oids) {
        array->Append(platform::Variant(oid));
    }
    return array;
}

} // namespace oid_selection
