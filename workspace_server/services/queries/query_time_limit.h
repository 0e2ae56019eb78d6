#pragma once

#include <chrono>
#include <string_view>

namespace workspace_server {

// How long a data service query may run before it is stopped: the product setting
// "QueryTimeLimit" under "ZOVezazuze\Settings\DataService" (the user's value, else the
// machine-wide one), a text of whole seconds. Missing, or anything but a whole number
// above 0, gives the default of 60 seconds. Read on the user-interface thread, as the
// settings store is.
class QueryTimeLimit {
public:
    static constexpr std::string_view kSettingsKey = "ZOVezazuze\\Settings\\DataService";
    static constexpr std::string_view kValueName = "QueryTimeLimit";
    static constexpr std::chrono::seconds kDefault{60};

    static std::chrono::seconds Read();
    // The limit a stored text gives.
    static std::chrono::seconds FromText(std::string_view text);
};

} // namespace workspace_server
