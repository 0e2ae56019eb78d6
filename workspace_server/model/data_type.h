#pragma once

#include <optional>
#include <string_view>

namespace workspace_server {

// The data types of attributes, named as the attribute replies name them.
enum class DataType { String, Integer, Real, Boolean, Date, Enum, Object, Binary };

std::string_view DataTypeName(DataType type);
// Exact names only ("Real", not "real"): these are the reply's own texts.
std::optional<DataType> ParseDataType(std::string_view name);

} // namespace workspace_server
