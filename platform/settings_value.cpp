/*
 * Builds and reads multi-text values, whose strings share one buffer with '\0' between them, and
 * checks stored type numbers.
 */
#include "platform/settings_value.h"

namespace platform {

// An empty list gives an empty buffer, which Strings reads back as no strings.
SettingValue SettingValue::MultiText(const std::vector<std::string>& strings) {
    std::string joined;
    for (std::size_t i = 0; i < strings.size(); ++i) {
        if (i > 0) {
            joined.push_back('\0');
        }
        joined += strings[i];
    }
    return {SettingType::MultiText, std::move(joined), 0};
}

bool SettingValue::IsText() const {
    return type == SettingType::Text || type == SettingType::ExpandText ||
           type == SettingType::MultiText;
}

std::vector<std::string> SettingValue::Strings() const {
    std::vector<std::string> strings;
    // Any other type, Binary included, comes back as one string holding the whole buffer.
    if (type != SettingType::MultiText) {
        strings.push_back(bytes);
        return strings;
    }
    std::size_t start = 0;
    // A trailing '\0' yields no final empty string, so {"a", ""} joins to "a\0" and reads back as
    // {"a"}.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        strings.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return strings;
}

bool IsKnownSettingType(std::int64_t type) {
    switch (type) {
    case static_cast<std::int64_t>(SettingType::Text):
    case static_cast<std::int64_t>(SettingType::ExpandText):
    case static_cast<std::int64_t>(SettingType::Binary):
    case static_cast<std::int64_t>(SettingType::Number):
    case static_cast<std::int64_t>(SettingType::MultiText):
        return true;
    default:
        return false;
    }
}

} // namespace platform
