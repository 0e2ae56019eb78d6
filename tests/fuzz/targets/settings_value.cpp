// The settings values and the variant texts stored in settings and XML: a multi-text splits
// into its strings and joins back to the same bytes, a key path splits into names without
// separators, and a text converts to every XML kind or fails with a scope error.
#include "platform/settings_value.h"

#include "foundation/com_exception.h"
#include "foundation/variant_util.h"
#include "platform/settings_tree.h"
#include "tests/fuzz/fuzz_target.h"

#include <cmath>

namespace {

void MultiTextRoundTrip(std::string_view bytes) {
    const platform::SettingValue stored{platform::SettingType::MultiText, std::string(bytes), 0};
    std::vector<std::string> strings = stored.Strings();
    bool anyEmpty = false;
    for (const std::string& text : strings) {
        anyEmpty = anyEmpty || text.empty();
    }
    // A final terminator, as other writers of the tree leave one, adds no string.
    std::string_view unterminated = bytes;
    if (unterminated.ends_with('\0')) {
        unterminated.remove_suffix(1);
    }
    if (!anyEmpty) {
        fuzz::Check(platform::SettingValue::MultiText(strings).bytes == unterminated,
                    "a multi-text of non-empty strings joins back to its bytes");
    }
}

void KeyPath(std::string_view path) {
    for (std::string_view name : platform::SettingsTree::SplitPath(path)) {
        fuzz::Check(!name.empty() && name.find('\\') == std::string_view::npos,
                    "a key path splits into non-empty names without separators");
        fuzz::Check(platform::SettingsTree::FoldName(name).size() == name.size(),
                    "folding a name keeps its length");
    }
}

void VariantText(const std::string& text) {
    for (platform::VarType target :
         {platform::VarType::Int32, platform::VarType::Double, platform::VarType::Date,
          platform::VarType::Bool, platform::VarType::Text}) {
        platform::Variant value(text);
        try {
            VariantUtil::ChangeTypeForXML(value, target);
        } catch (const VXComException&) {
        }
    }
    const double number = VariantUtil::ParseDouble(text.c_str());
    if (std::isfinite(number)) {
        std::optional<std::string> written = VariantUtil::FormatForXML(platform::Variant(number));
        fuzz::Check(written && VariantUtil::ParseDouble(written->c_str()) == number,
                    "a number written for XML reads back the same");
    }
}

int FuzzSettingsValue(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Text(data, size);
    MultiTextRoundTrip(bytes);
    KeyPath(bytes);
    VariantText(std::string(bytes.substr(0, bytes.find('\0'))));
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(settings_value, FuzzSettingsValue);
