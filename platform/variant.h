#pragma once

#include "platform/component.h"
#include "platform/hresult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace platform {

class VariantArray;

// The kinds of value a variant holds, by the platform's type numbers.
enum class VarType : std::uint16_t {
    Empty = 0,
    Null = 1,
    Int32 = 3,
    Double = 5,
    Date = 7,
    Text = 8,
    Bool = 11,
    Object = 13,
    Array = 0x200C, // one-dimensional array of variants
};

// A date as the platform counts it: days since 1899-12-30, the fraction the time of day.
struct DateValue {
    double days = 0;
    friend bool operator==(const DateValue&, const DateValue&) = default;
};

// The tagged value type of the component boundary. A variant may also refer to
// another one (a by-reference variant); it then reads as the value it refers to.
class Variant {
public:
    Variant() = default;
    Variant(std::int32_t value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(DateValue value) : value_(value) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}
    Variant(bool value) : value_(value) {}
    Variant(ComponentPtr value) : value_(std::move(value)) {}
    Variant(std::shared_ptr<VariantArray> value) : value_(std::move(value)) {}

    static Variant Null();
    static Variant Ref(const Variant* target);

    // The type of the value, looking through a reference.
    VarType Type() const;
    bool IsRef() const { return std::holds_alternative<const Variant*>(value_); }
    const Variant& Deref() const;

    bool IsEmpty() const { return Type() == VarType::Empty; }
    bool IsNull() const { return Type() == VarType::Null; }

    // Accessors of the held value; the caller checks Type() first.
    std::int32_t Int() const { return std::get<std::int32_t>(Deref().value_); }
    double Double() const { return std::get<double>(Deref().value_); }
    DateValue Date() const { return std::get<DateValue>(Deref().value_); }
    const std::string& Text() const { return std::get<std::string>(Deref().value_); }
    bool Bool() const { return std::get<bool>(Deref().value_); }
    const ComponentPtr& Object() const { return std::get<ComponentPtr>(Deref().value_); }
    const std::shared_ptr<VariantArray>& Array() const {
        return std::get<std::shared_ptr<VariantArray>>(Deref().value_);
    }

    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct NullValue {
        friend bool operator==(NullValue, NullValue) = default;
    };
    std::variant<std::monostate, NullValue, std::int32_t, double, DateValue, std::string, bool,
                 ComponentPtr, std::shared_ptr<VariantArray>, const Variant*>
        value_;
};

// The platform's standard type conversion, locale-free: numbers convert to and from
// text with "." as decimal point, booleans are -1 and 0 as numbers, dates read and write
// as "YYYY-MM-DD HH:MM:SS". DISP_E_TYPEMISMATCH when the value cannot be read as the
// target, DISP_E_OVERFLOW when it does not fit.
HRESULT ChangeType(const Variant& in, VarType target, Variant& out);

// Calendar helpers for DateValue.
DateValue MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
std::string FormatDate(DateValue date);
bool ParseDate(const std::string& text, DateValue& out);

} // namespace platform
