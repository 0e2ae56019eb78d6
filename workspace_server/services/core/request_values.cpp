/*
 * Turns request attributes into integers and recognises blank requests. The text is trimmed first
 * and then parsed with std::from_chars, which is strict. The Required form adds a
 * missing-attribute error on top of the Optional one.
 */
#include "workspace_server/services/core/request_values.h"

#include "platform/hresult.h"
#include "platform/text.h"
#include "workspace_server/services/core/service_operation.h"

#include <charconv>
#include <string>
#include <string_view>

namespace workspace_server {

namespace {

std::string_view Trimmed(std::string_view text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // For " 12 \n", first is 1 and the last non-blank is at 2, so the result is "12".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

bool IsBlankRequest(std::string_view text) {
    return Trimmed(text).empty();
}

std::optional<std::int32_t> OptionalIntegerAttribute(const pugi::xml_node& element,
                                                     const char* name) {
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) {
        return std::nullopt;
    }
    std::string_view text = Trimmed(attribute.value());
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be consumed. "12abc" stops early, and an empty or all-blank
    // value fails. A value outside the int32 range makes from_chars report result_out_of_range.
    // from_chars also takes no leading '+', so "+5" fails.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        ThrowServiceError(E_INVALIDARG,
                          platform::Format("The attribute \"%s\" of the element \"%s\" is not a "
                                           "whole number",
                                           name, element.name()));
    }
    return value;
}

std::int32_t RequiredIntegerAttribute(const pugi::xml_node& element, const char* name) {
    std::optional<std::int32_t> value = OptionalIntegerAttribute(element, name);
    if (!value) {
        ThrowServiceError(
            E_INVALIDARG,
            platform::Format("The element \"%s\" has no attribute \"%s\"", element.name(), name));
    }
    return *value;
}

} // namespace workspace_server
