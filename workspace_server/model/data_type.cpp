/*
 * Converts between DataType and its reply name through one array whose order matches the
 * enumerator order, so an enumerator's underlying value is its index.
 */
#include "workspace_server/model/data_type.h"

#include <array>

namespace workspace_server {

namespace {

constexpr std::array<std::string_view, 8> kNames = {"String", "Integer", "Real",   "Boolean",
                                                    "Date",   "Enum",    "Object", "Binary"};

} // namespace

std::string_view DataTypeName(DataType type) {
    return kNames[static_cast<std::size_t>(type)];
}

// A linear scan with exact comparison; an unknown name gives nothing.
std::optional<DataType> ParseDataType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<DataType>(i);
        }
    }
    return std::nullopt;
}

} // namespace workspace_server
