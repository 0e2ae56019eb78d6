#pragma once

#include <cstdint>
#include <string>

// The attribute update that renames an object: its DisplayName in the case "Design", with
// `IsSet` "0" for an empty name.
std::string BuildRenameRequest(std::int32_t oid, const std::string& newName);
