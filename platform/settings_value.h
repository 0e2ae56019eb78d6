#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The value types a settings key holds, numbered as the registry numbers them.
enum class SettingType : std::uint32_t {
    Text = 1,
    ExpandText = 2, // text with %VARIABLE% references, kept unexpanded
    Binary = 3,
    Number = 4, // 32-bit unsigned (the double-word type)
    MultiText = 7,
};

// One typed value. Text kinds and binary data live in `bytes`; a multi-text holds its
// strings joined with '\0' separators (no terminators), which is also the single buffer
// a text read of it returns. The strings of a multi-text cannot themselves be empty.
struct SettingValue {
    SettingType type = SettingType::Text;
    std::string bytes;
    std::uint32_t number = 0;

    static SettingValue Text(std::string text) { return {SettingType::Text, std::move(text), 0}; }
    static SettingValue ExpandText(std::string text) {
        return {SettingType::ExpandText, std::move(text), 0};
    }
    static SettingValue Binary(std::string bytes) {
        return {SettingType::Binary, std::move(bytes), 0};
    }
    static SettingValue Number(std::uint32_t number) { return {SettingType::Number, {}, number}; }
    static SettingValue MultiText(const std::vector<std::string>& strings);

    // One of the three string types.
    bool IsText() const;
    // The strings of a multi-text (the whole text, for the other text types).
    std::vector<std::string> Strings() const;

    bool operator==(const SettingValue&) const = default;
};

// Whether a stored type number is one of ours.
bool IsKnownSettingType(std::int64_t type);

} // namespace platform
