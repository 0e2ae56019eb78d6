/*
 * Turns the stored setting text into a limit, and falls back to the default whenever the setting
 * cannot be read or does not parse.
 */
#include "workspace_server/services/queries/query_time_limit.h"

#include "workspace_server/services/core/embedded_product_locator.h"

#include <charconv>
#include <string>

namespace workspace_server {

std::chrono::seconds QueryTimeLimit::Read() {
    std::string stored;
    if (Failed(EmbeddedProductSettings::ReadUserThenMachine(std::string(kSettingsKey), kValueName,
                                                            stored))) {
        return kDefault;
    }
    return FromText(stored);
}

std::chrono::seconds QueryTimeLimit::FromText(std::string_view text) {
    // Only spaces are trimmed. " 45 " gives 45 seconds, while a tab, a sign, "12s", "0" or a
    // number too large for int each give the default.
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    if (first == std::string_view::npos) {
        return kDefault;
    }
    text = text.substr(first, last - first + 1);
    int seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds <= 0) {
        return kDefault;
    }
    return std::chrono::seconds(seconds);
}

} // namespace workspace_server
