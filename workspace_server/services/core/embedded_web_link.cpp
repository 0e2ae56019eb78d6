/*
 * Opens the configured support and training pages with the desktop's default handler. Each address
 * comes from the settings store, is trimmed, and is accepted only when IsWebAddress passes. A
 * rejected address or a refusal by the desktop is reported as not available, while the call itself
 * still succeeds.
 */
#include "workspace_server/services/core/embedded_web_link.h"

#include "platform/text.h"
#include "platform/ui_host.h"
#include "workspace_server/services/core/embedded_product_locator.h"

#include <algorithm>

namespace workspace_server {

namespace {

std::string_view TrimSpaces(std::string_view text) {
    // Only space, tab, carriage return and newline are trimmed.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

bool EmbeddedWebLink::IsWebAddress(std::string_view address) {
    std::string_view rest;
    // The scheme is matched ignoring case; without a match, rest stays empty and the address is
    // rejected.
    for (std::string_view scheme : {"http://", "https://"}) {
        if (platform::IStartsWith(address, scheme)) {
            rest = address.substr(scheme.size());
            break;
        }
    }
    const bool hasHost = !rest.empty() && rest.front() != '/';
    // The whole text is checked, and any byte up to space or DEL rejects it.
    const bool plain = std::none_of(address.begin(), address.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7f;
    });
    return hasHost && plain;
}

std::optional<std::string> EmbeddedWebLink::ConfiguredAddress(std::string_view valueName) {
    std::string stored;
    if (Failed(EmbeddedProductSettings::ReadUserThenMachine(std::string(kSettingsKey), valueName,
                                                            stored))) {
        return std::nullopt;
    }
    // Trimming comes before the check, so surrounding white space is accepted while inner white
    // space is not.
    std::string_view address = TrimSpaces(stored);
    if (!IsWebAddress(address)) {
        return std::nullopt;
    }
    return std::string(address);
}

bool EmbeddedWebLink::OpenPage(std::string_view valueName) {
    std::optional<std::string> address = ConfiguredAddress(valueName);
    // An unconfigured page never reaches the desktop.
    return address && platform::CurrentUiHost().OpenWithDefaultHandler(*address);
}

HRESULT EmbeddedWebLink::OpenSupportPage(const std::string&, const std::string&, std::int32_t,
                                         bool& available) {
    available = OpenPage(kSupportValue);
    return S_OK;
}

HRESULT EmbeddedWebLink::OpenTrainingPage(const std::string&, const std::string&, std::int32_t,
                                          bool& available) {
    available = OpenPage(kTrainingValue);
    return S_OK;
}

} // namespace workspace_server
