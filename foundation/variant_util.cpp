/*
 * Converts variants to and from locale-independent XML text. Output is formatted by snprintf in
 * the current C locale, and then that locale's punctuation is rewritten. Input is rewritten into
 * the locale's punctuation before sscanf reads it. FormatForXML, ParseBool and ChangeTypeForXML
 * each open a VXComException scope and raise through it. ChangeTypeForXML converts toward text
 * with FormatForXML, hands other non-text sources to the platform conversion, and parses text
 * sources itself with LeadingInt32, ParseDouble or ParseBool.
 */
#include "foundation/variant_util.h"

#include "foundation/com_exception.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string_view>

using platform::Variant;
using platform::VarType;

namespace {

// The current C locale's number punctuation, which printf and scanf follow.
struct NumberPunctuation {
    std::string decimalPoint;
    std::string thousandsSeparator;

    // The punctuation is read again on every call, so a setlocale made between calls is picked up.
    static NumberPunctuation Current() {
        const std::lconv* conventions = std::localeconv();
        return {conventions->decimal_point, conventions->thousands_sep};
    }
};

// Every `from` in the text replaced by `to`; an empty `from` matches nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return std::string(text);
    }
    std::string result;
    std::size_t start = 0;
    // Each match appends the text before it plus `to`, and the search resumes after the match, so
    // inserted text is never rescanned: "a..b" with "." replaced by ".." becomes "a....b".
    for (std::size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, start)) {
        result.append(text.substr(start, found - start)).append(to);
        start = found + from.size();
    }
    return result.append(text.substr(start));
}

// printf writes the locale's punctuation (possibly several bytes long); XML wants "."
// and "," whatever the locale.
std::string FormatDoubleForXML(double value) {
    char buffer[64];
    // %.16g gives up to 16 significant digits, and 64 bytes holds any such rendering, exponent
    // included.
    std::snprintf(buffer, sizeof buffer, "%.16g", value);
    const std::string_view text = buffer;
    const NumberPunctuation locale = NumberPunctuation::Current();
    // With C-locale punctuation, the snprintf text is already the XML text.
    if (locale.decimalPoint == "." && locale.thousandsSeparator == ",") {
        return std::string(text);
    }
    // The text is split at the locale's decimal point: separators before it are replaced and the
    // fraction after it is copied behind a ".". With a "," decimal point and a "." separator,
    // "1234,5" becomes "1234.5".
    const std::size_t point =
        locale.decimalPoint.empty() ? std::string_view::npos : text.find(locale.decimalPoint);
    std::string result = ReplaceAll(text.substr(0, point), locale.thousandsSeparator, ",");
    if (point != std::string_view::npos) {
        result.append(".").append(text.substr(point + locale.decimalPoint.size()));
    }
    return result;
}

// XML number text rewritten in the current locale's notation, so that scanf reads the
// number the C locale reads. The whole text is kept: cutting it short would change
// long numbers in some locales only.
std::string ToLocaleNotation(const char* text) {
    const NumberPunctuation locale = NumberPunctuation::Current();
    if (locale.decimalPoint == "." || locale.thousandsSeparator == ",") {
        return text;
    }
    std::string local;
    // Each "." becomes the locale's decimal point and each "," its separator; all other characters
    // are copied unchanged.
    for (const char* c = text; *c; ++c) {
        if (*c == '.') {
            local += locale.decimalPoint;
        } else if (*c == ',') {
            // A comma ends a number in XML notation. A locale without a separator to
            // stand for it (pt_PT) would otherwise run "1,5" together into 15.
            if (locale.thousandsSeparator.empty()) {
                break;
            }
            local += locale.thousandsSeparator;
        } else {
            local += *c;
        }
    }
    return local;
}

// Leading decimal digits saturated to 32 bits, as the platform's text-to-int does.
std::int32_t LeadingInt32(const std::string& text) {
    const long number = platform::ParseLeadingLong(text);
    // The parsed value is clamped into the int32 range, so "99999999999" becomes 2147483647 where
    // long can hold it.
    return static_cast<std::int32_t>(std::clamp<long>(number,
                                                      std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
}

} // namespace

namespace VariantUtil {

std::optional<std::string> FormatForXML(const Variant& value) {
    // The scope object supplies the function name for the errors raised below.
    VXComException scope("VariantUtil::FormatForXML", nullptr, 0);
    switch (value.Type()) {
    case VarType::Null:
        return std::nullopt;
    case VarType::Int32:
        return std::to_string(value.Int());
    case VarType::Double:
        return FormatDoubleForXML(value.Double());
    case VarType::Date:
        // A date is written as its day count, giving the same text as a double.
        return FormatDoubleForXML(value.Date().days);
    case VarType::Text:
        return value.Text();
    case VarType::Bool:
        // Booleans become "1" and "0", which ParseBool reads back.
        return value.Bool() ? "1" : "0";
    case VarType::Object:
        scope.RaiseWithLocation(VX_HERE, E_INVALIDARG,
                                "Cannot convert a object into an XML string");
    default:
        scope.RaiseWithLocation(VX_HERE, E_INVALIDARG, "No defined XML format for variant type");
    }
}

bool ParseBool(const char* text) {
    VXComException scope("VariantUtil::ParseBool", nullptr, 0);
    static constexpr struct {
        const char* word;
        bool value;
    } kWords[] = {{"0", false}, {"1", true},    {"false", false}, {"no", false},
                  {"on", true}, {"off", false}, {"true", true},   {"yes", true}};
    // The table is matched without regard to case, so "TRUE" and "Yes" are accepted; a null text
    // skips the table and raises E_FAIL.
    if (text) {
        for (const auto& word : kWords) {
            if (platform::IEquals(text, word.word)) {
                return word.value;
            }
        }
    }
    scope.RaiseWithLocation(VX_HERE, E_FAIL);
}

double ParseDouble(const char* text) {
    // NaN is the result for null, empty and unparsable text; an empty text never reaches sscanf.
    double value = std::numeric_limits<double>::quiet_NaN();
    if (!text || !*text) {
        return value;
    }
    // sscanf reads only the leading number, so "2.5abc" gives 2.5.
    if (std::sscanf(ToLocaleNotation(text).c_str(), "%lf", &value) != 1) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return value;
}

void ChangeTypeForXML(Variant& value, VarType target) {
    VXComException scope("VariantUtil::ChangeTypeForXML", nullptr, 0);
    const VarType source = value.Type();
    if (source == VarType::Empty || source == VarType::Null) {
        value = Variant::Null();
        return;
    }
    if (target == VarType::Text) {
        if (source != VarType::Text) {
            // Null sources have already returned above, so FormatForXML yields a text here; a text
            // source stays as it is.
            value = Variant(*FormatForXML(value));
        }
        return;
    }
    if (source != VarType::Text) {
        Variant converted;
        // A failing HRESULT from the platform conversion is raised unchanged.
        const HRESULT hr = platform::ChangeType(value, target, converted);
        if (Failed(hr)) {
            scope.RaiseWithLocation(VX_HERE, hr);
        }
        value = std::move(converted);
        return;
    }
    const std::string text = value.Text();
    // The value is cleared first, so an empty text, or a number text that does not parse, leaves
    // null.
    value = Variant::Null();
    if (text.empty()) {
        return;
    }
    switch (target) {
    case VarType::Int32:
        value = Variant(LeadingInt32(text));
        return;
    case VarType::Double:
    case VarType::Date: {
        const double number = ParseDouble(text.c_str());
        if (!std::isnan(number)) {
            value =
                target == VarType::Double ? Variant(number) : Variant(platform::DateValue{number});
        }
        return;
    }
    case VarType::Bool:
        // An unrecognized word raises E_FAIL from ParseBool instead of leaving null.
        value = Variant(ParseBool(text.c_str()));
        return;
    default:
        scope.RaiseWithLocation(VX_HERE, E_FAIL, "No defined XML format for given type");
    }
}

} // namespace VariantUtil
