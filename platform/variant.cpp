/*
 * Implements the variant's reference-following reads and equality, the platform's type conversion
 * and the date calendar. ChangeType settles the cheap cases (same type, Empty, Null, objects and
 * arrays) first, sends text targets through ToText and text-to-date or text-to-boolean through
 * their own readers, and routes the rest through AsNumber into a double that is narrowed to the
 * target. Dates are doubles counted from 1899-12-30; MakeDate, FormatDate and ParseDate convert
 * them through day counts from 1970-01-01 using kEpochOffset.
 */
#include "platform/variant.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/variant_array.h"

#include <climits>
#include <cmath>
#include <string_view>

namespace platform {

Variant Variant::Null() {
    Variant v;
    v.value_ = NullValue{};
    return v;
}

// Stores only the pointer: the target must outlive this variant and every copy of it, and each
// read follows it again.
Variant Variant::Ref(const Variant* target) {
    Variant v;
    v.value_ = target;
    return v;
}

const Variant& Variant::Deref() const {
    const Variant* v = this;
    // Follows a chain of references to the first variant that holds a value; Type, the accessors
    // and equality all read through here.
    while (v->IsRef()) {
        v = std::get<const Variant*>(v->value_);
    }
    return *v;
}

VarType Variant::Type() const {
    // Indexed by the alternative's position in value_, so this order must match the std::variant's
    // alternatives; the reference alternative needs no entry because Deref never stops on one.
    static constexpr VarType kTypes[] = {VarType::Empty,  VarType::Null,   VarType::Int32,
                                         VarType::Double, VarType::Date,   VarType::Text,
                                         VarType::Bool,   VarType::Object, VarType::Array};
    return kTypes[Deref().value_.index()];
}

bool operator==(const Variant& a, const Variant& b) {
    // Equal only when both hold the same alternative with equal values: Int32 3 and Double 3.0
    // differ, and a Double NaN never equals itself.
    return a.Deref().value_ == b.Deref().value_;
}

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian calendar).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts years from March so the leap day falls at the end of the year; a January or February
    // date belongs to the previous year here.
    y -= m <= 2;
    // An era is 400 years of 146097 days (400 × 365 + 97 leap days); subtracting 399 makes the
    // division floor for negative years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    // The inverse of DaysFromCivil with the same March-based years; the year moves back to
    // January-based at the end.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// The day count of the platform's epoch relative to 1970-01-01, subtracted when building a
// DateValue and added back before CivilFromDays.
const long long kEpochOffset = DaysFromCivil(1899, 12, 30);

// The platform's dates run from 0100-01-01 (day -657434) to 9999-12-31 (day 2958465); a
// negative day keeps its time of day as a fraction below it.
bool IsDateInRange(double days) {
    // Exclusive bounds one day past the first and last whole days, so any time of day on them
    // fits: -657434.5, noon on the first day, passes.
    return days > -657435.0 && days < 2958466.0;
}

HRESULT DoubleToInt32(double value, std::int32_t& out) {
    if (std::isnan(value)) {
        return DISP_E_TYPEMISMATCH;
    }
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4; 2147483647.5 rounds to
    // 2147483648 and so overflows below.
    double rounded = std::nearbyint(value); // half to even, as the platform rounds
    if (rounded < static_cast<double>(INT32_MIN) || rounded > static_cast<double>(INT32_MAX)) {
        return DISP_E_OVERFLOW;
    }
    out = static_cast<std::int32_t>(rounded);
    return S_OK;
}

// The value of a scalar variant as a number, for the numeric targets.
HRESULT AsNumber(const Variant& in, double& out) {
    switch (in.Type()) {
    case VarType::Empty:
        out = 0;
        return S_OK;
    case VarType::Int32:
        out = in.Int();
        return S_OK;
    case VarType::Double:
        out = in.Double();
        return S_OK;
    case VarType::Date:
        out = in.Date().days;
        return S_OK;
    case VarType::Bool:
        // True is -1, so a true boolean converted to Int32 yields -1 and to Double -1.0.
        out = in.Bool() ? -1 : 0;
        return S_OK;
    case VarType::Text: {
        auto parsed = ParseDoubleExact(in.Text());
        if (!parsed) {
            return DISP_E_TYPEMISMATCH;
        }
        out = *parsed;
        return S_OK;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT ToText(const Variant& in, std::string& out) {
    switch (in.Type()) {
    case VarType::Empty:
        out.clear();
        return S_OK;
    case VarType::Int32:
        out = std::to_string(in.Int());
        return S_OK;
    case VarType::Double:
        out = FormatDouble(in.Double(), 15);
        return S_OK;
    case VarType::Date:
        // An out-of-range date has no text form here, so it reports an overflow.
        if (!IsDateInRange(in.Date().days)) {
            return DISP_E_OVERFLOW;
        }
        out = FormatDate(in.Date());
        return S_OK;
    case VarType::Bool:
        out = in.Bool() ? "-1" : "0";
        return S_OK;
    case VarType::Text:
        out = in.Text();
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month must be 1 to 12; ParseDate checks that before it calls this.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads the fixed-width fields of "YYYY-MM-DD HH:MM:SS" one at a time.
struct DateScanner {
    std::string_view text;
    std::size_t at = 0;

    bool AtEnd() const { return at == text.size(); }
    bool Char(char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool Digits(std::size_t width, int& value) {
        // at never passes the end, so the subtraction cannot wrap; on failure at may already have
        // moved, and callers then reject the whole text.
        if (text.size() - at < width) {
            return false;
        }
        value = 0;
        for (std::size_t end = at + width; at < end; ++at) {
            if (text[at] < '0' || text[at] > '9') {
                return false;
            }
            value = value * 10 + (text[at] - '0');
        }
        return true;
    }
};

} // namespace

HRESULT ChangeType(const Variant& in, VarType target, Variant& out) {
    const VarType source = in.Type();
    // A reference converted to its own type comes out as a copy of the value it refers to, not as
    // another reference.
    if (target == source) {
        out = in.Deref();
        return S_OK;
    }
    if (target == VarType::Empty) {
        out = Variant();
        return S_OK;
    }
    if (target == VarType::Null) {
        // Only Empty becomes Null; every other source is a mismatch.
        if (source != VarType::Empty) {
            return DISP_E_TYPEMISMATCH;
        }
        out = Variant::Null();
        return S_OK;
    }
    if (source == VarType::Null || source == VarType::Object || source == VarType::Array ||
        target == VarType::Object || target == VarType::Array) {
        return DISP_E_TYPEMISMATCH;
    }
    // out is left untouched when ToText fails.
    if (target == VarType::Text) {
        std::string text;
        HRESULT hr = ToText(in, text);
        if (Succeeded(hr)) {
            out = Variant(std::move(text));
        }
        return hr;
    }
    if (target == VarType::Date && source == VarType::Text) {
        DateValue date;
        // A text that is not a date falls through to the numeric path, so the text "2.5" still
        // becomes day 2.5.
        if (ParseDate(in.Text(), date)) {
            out = Variant(date);
            return S_OK;
        }
    }
    // Only "true" and "false", in any letter case; other text is read as a number, so "0" gives
    // false and "2" gives true.
    if (target == VarType::Bool && source == VarType::Text &&
        (IEquals(in.Text(), "true") || IEquals(in.Text(), "false"))) {
        out = Variant(IEquals(in.Text(), "true"));
        return S_OK;
    }
    double number = 0;
    // Empty reads as 0 here, so it converts to Int32 0, Double 0, the epoch date or false.
    HRESULT hr = AsNumber(in, number);
    if (Failed(hr)) {
        return hr;
    }
    switch (target) {
    case VarType::Int32: {
        std::int32_t value = 0;
        hr = DoubleToInt32(number, value);
        if (Succeeded(hr)) {
            out = Variant(value);
        }
        return hr;
    }
    case VarType::Double:
        out = Variant(number);
        return S_OK;
    case VarType::Date:
        if (!IsDateInRange(number)) {
            return DISP_E_OVERFLOW;
        }
        out = Variant(DateValue{number});
        return S_OK;
    case VarType::Bool:
        out = Variant(number != 0);
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

DateValue MakeDate(int year, int month, int day, int hour, int minute, int second) {
    long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                     kEpochOffset;
    // Whole seconds of the day as a fraction: 06:00 is 21600 / 86400 = 0.25.
    double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    // Before the epoch the time of day still counts forwards: 1899-12-29 06:00 is -1.25.
    return DateValue{static_cast<double>(days) + (days < 0 ? -time : time)};
}

std::string FormatDate(DateValue date) {
    // The platform's dates keep the time of day as a positive fraction even before the epoch.
    double whole = std::trunc(date.days);
    // The time of day comes from the fraction's magnitude, rounded to whole seconds.
    long long seconds = std::llround(std::fabs(date.days - whole) * 86400.0);
    long long dayNumber = static_cast<long long>(whole);
    // Rounding can reach a full day: 0.9999999 gives 86400 seconds, which becomes 00:00 of day 1;
    // a negative value moves one day further below zero instead.
    if (seconds >= 86400) {
        seconds -= 86400;
        dayNumber += date.days < 0 ? -1 : 1;
    }
    long long y;
    unsigned m, d;
    CivilFromDays(dayNumber + kEpochOffset, y, m, d);
    // Midnight prints the date alone, a form ParseDate also reads back.
    if (seconds == 0) {
        return Format("%04lld-%02u-%02u", y, m, d);
    }
    return Format("%04lld-%02u-%02u %02lld:%02lld:%02lld", y, m, d, seconds / 3600,
                  (seconds / 60) % 60, seconds % 60);
}

bool ParseDate(const std::string& text, DateValue& out) {
    DateScanner scan{text};
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    bool read = scan.Digits(4, y) && scan.Char('-') && scan.Digits(2, m) && scan.Char('-') &&
                scan.Digits(2, d);
    if (read && !scan.AtEnd()) {
        // After the date only a space or T and HH:MM may follow, with :SS optional.
        read = (scan.Char(' ') || scan.Char('T')) && scan.Digits(2, hh) && scan.Char(':') &&
               scan.Digits(2, mm) && (scan.AtEnd() || (scan.Char(':') && scan.Digits(2, ss)));
    }
    // The short-circuit order keeps DaysInMonth from seeing a month outside 1 to 12, and February
    // 29 passes only in a leap year.
    if (!read || !scan.AtEnd() || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m) || hh > 23 ||
        mm > 59 || ss > 59) {
        return false;
    }
    DateValue date = MakeDate(y, m, d, hh, mm, ss);
    // A year below 0100, such as 0000, passes the field checks but lies outside the platform's
    // range and is refused.
    if (!IsDateInRange(date.days)) {
        return false;
    }
    out = date;
    return true;
}

} // namespace platform
