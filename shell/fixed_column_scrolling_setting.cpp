/*
 * Reads and writes one user setting as the text "0" or "1", mapping anything else to 0 or 1 on
 * read.
 */
#include "shell/fixed_column_scrolling_setting.h"

#include "foundation/settings_store.h"
#include "platform/numbers.h"

#include <string>

namespace {

constexpr const char* kSettingsKey = "ZOVezazuze\\Settings\\";
constexpr const char* kValueName = "FixedColumnScrolling";

} // namespace

int FixedColumnScrollingSetting::Read() {
    std::string text;
    // A failed read, like an empty value, gives kDefault, which is 1.
    if (Failed(ReadSetting(kSettingsKey, kValueName, SettingsScope::User, text)) || text.empty()) {
        return kDefault;
    }
    // Only whether the parsed number is zero matters: "5" reads as 1, "0" as 0.
    return platform::ParseLeadingLong(text) != 0 ? 1 : 0;
}

HRESULT FixedColumnScrollingSetting::Save(int fixedColumnScrolling) {
    return WriteSetting(kSettingsKey, kValueName, fixedColumnScrolling != 0 ? "1" : "0");
}
