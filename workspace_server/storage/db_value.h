/*
 * Holds one parameter value in a variant whose alternatives follow the order of Kind, so GetKind
 * is the variant's index cast to Kind; reordering either breaks that mapping.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace workspace_server {

// One value bound to a statement parameter: null, integer, real, text or blob.
class DbValue {
public:
    enum class Kind { Null, Integer, Real, Text, Blob };

    DbValue() = default;
    DbValue(std::nullptr_t) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) DbValue(T value) : value_(static_cast<std::int64_t>(value)) {}
    DbValue(bool value) : value_(std::int64_t{value ? 1 : 0}) {}
    DbValue(double value) : value_(value) {}
    DbValue(std::string text) : value_(std::move(text)) {}
    DbValue(std::string_view text) : value_(std::string(text)) {}
    DbValue(const char* text) : value_(std::string(text)) {}
    template <class T>
    DbValue(const std::optional<T>& value) {
        if (value) {
            *this = DbValue(*value);
        }
    }

    static DbValue Blob(std::string bytes) {
        DbValue value;
        value.value_ = BlobBytes{std::move(bytes)};
        return value;
    }

    Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    // Each accessor throws std::bad_variant_access when the value holds another kind.
    std::int64_t Integer() const { return std::get<std::int64_t>(value_); }
    double Real() const { return std::get<double>(value_); }
    const std::string& Text() const { return std::get<std::string>(value_); }
    const std::string& Bytes() const { return std::get<BlobBytes>(value_).bytes; }

private:
    struct BlobBytes {
        std::string bytes;
    };
    std::variant<std::monostate, std::int64_t, double, std::string, BlobBytes> value_;
};

} // namespace workspace_server
