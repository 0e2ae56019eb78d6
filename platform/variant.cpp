#include "platform/variant.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/variant_array.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace platform {

Variant Variant::Null() {
    Variant v;
    v.value_ = NullValue{};
    return v;
}

Variant Variant::Ref(const Variant* target) {
    Variant v;
    v.value_ = target;
    return v;
}

const Variant& Variant::Deref() const {
    const Variant* v = this;
    while (v->IsRef()) {
        v = std::get<const Variant*>(v->value_);
    }
    return *v;
}

VarType Variant::Type() const {
    static constexpr VarType kTypes[] = {VarType::Empty,  VarType::Null,   VarType::Int32,
                                         VarType::Double, VarType::Date,   VarType::Text,
                                         VarType::Bool,   VarType::Object, VarType::Array};
    return kTypes[Deref().value_.index()];
}

bool operator==(const Variant& a, const Variant& b) {
    return a.Deref().value_ == b.Deref().value_;
}

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian calendar).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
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

const long long kEpochOffset = DaysFromCivil(1899, 12, 30);

HRESULT DoubleToInt32(double value, std::int32_t& out) {
    if (std::isnan(value)) {
        return DISP_E_TYPEMISMATCH;
    }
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
        out = in.Bool() ? -1 : 0;
        return S_OK;
    case VarType::Text: {
        auto parsed = ParseDoubleExact(in.Text());
        if (parsed) {
            out = *parsed;
            return S_OK;
        }
        if (IEquals(in.Text(), "true") || IEquals(in.Text(), "false")) {
            out = IEquals(in.Text(), "true") ? -1 : 0;
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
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

} // namespace

HRESULT ChangeType(const Variant& in, VarType target, Variant& out) {
    const VarType source = in.Type();
    if (target == source) {
        out = in.Deref();
        return S_OK;
    }
    if (target == VarType::Empty) {
        out = Variant();
        return S_OK;
    }
    if (target == VarType::Null) {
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
        if (ParseDate(in.Text(), date)) {
            out = Variant(date);
            return S_OK;
        }
    }
    double number = 0;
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
    return DateValue{static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0};
}

std::string FormatDate(DateValue date) {
    // The platform's dates keep the time of day as a positive fraction even before the epoch.
    double whole = std::trunc(date.days);
    long long seconds = std::llround(std::fabs(date.days - whole) * 86400.0);
    long long dayNumber = static_cast<long long>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        dayNumber += date.days < 0 ? -1 : 1;
    }
    long long y;
    unsigned m, d;
    CivilFromDays(dayNumber + kEpochOffset, y, m, d);
    if (seconds == 0) {
        return Format("%04lld-%02u-%02u", y, m, d);
    }
    return Format("%04lld-%02u-%02u %02lld:%02lld:%02lld", y, m, d, seconds / 3600,
                  (seconds / 60) % 60, seconds % 60);
}

bool ParseDate(const std::string& text, DateValue& out) {
    const char* s = text.c_str();
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0, used = 0;
    bool whole =
        (std::sscanf(s, "%d-%d-%d%n", &y, &m, &d, &used) == 3 && s[used] == 0) ||
        (std::sscanf(s, "%d-%d-%d%*1[ T]%d:%d%n", &y, &m, &d, &hh, &mm, &used) == 5 &&
         s[used] == 0) ||
        (std::sscanf(s, "%d-%d-%d%*1[ T]%d:%d:%d%n", &y, &m, &d, &hh, &mm, &ss, &used) == 6 &&
         s[used] == 0);
    if (!whole || m < 1 || m > 12 || d < 1 || d > 31 || hh < 0 || hh > 23 || mm < 0 || mm > 59 ||
        ss < 0 || ss > 59) {
        return false;
    }
    out = MakeDate(y, m, d, hh, mm, ss);
    return true;
}

} // namespace platform
