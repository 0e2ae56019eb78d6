/*
 * Checks a name a user typed against the rules in a fixed order and throws E_INVALIDARG through
 * ThrowServiceError at the first rule it breaks, so the message names only that one rule.
 */
#include "workspace_server/services/core/name_rules.h"

#include "platform/hresult.h"
#include "platform/text.h"
#include "workspace_server/services/core/service_operation.h"

#include <algorithm>
#include <string>

namespace workspace_server {

namespace {

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    });
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// The text counts as valid only when converting it to UTF-16 and back returns exactly the same
// bytes.
bool IsValidUtf8(std::string_view text) {
    return platform::ToUtf8(platform::ToUtf16(text)) == text;
}

} // namespace

void CheckTypedName(std::string_view name, std::string_view what, std::size_t maxLength) {
    std::string subject(what);
    // Blankness is tested first, so an empty name reports "is empty" and not another rule; an
    // empty view counts as blank because all_of holds when there is nothing to test.
    if (IsBlank(name)) {
        ThrowServiceError(E_INVALIDARG, "The " + subject + " is empty");
    }
    if (!IsValidUtf8(name)) {
        ThrowServiceError(E_INVALIDARG, "The " + subject + " is not valid text");
    }
    if (HasControlCharacter(name)) {
        ThrowServiceError(E_INVALIDARG, "The " + subject + " contains a control character");
    }
    // Length counts UTF-16 code units: with a limit of 64, a name of 40 characters outside the
    // Basic Multilingual Plane counts 80 and is rejected.
    if (platform::Utf16Length(name) > maxLength) {
        ThrowServiceError(E_INVALIDARG, "The " + subject + " is longer than " +
                                            std::to_string(maxLength) + " characters");
    }
}

} // namespace workspace_server
