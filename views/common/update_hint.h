#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>

// What an update carries besides its kind: an OID (hint 3 shows that folder, hint 11 names
// the new folder), a text ("Refresh", a filter name) and, for some kinds, an XML node (the
// sub-folder reply of hint 1, the event document of hint 2, the "info" element of hint 11).
struct UpdateHint {
    std::int32_t oid = -1;
    std::string text;
    pugi::xml_node xml;
};

// The update kinds the views and the trees receive.
namespace update_kinds {
inline constexpr std::int32_t kWorkspaceChanged = 1;
inline constexpr std::int32_t kServerEvent = 2;
inline constexpr std::int32_t kShowFolder = 3;
inline constexpr std::int32_t kColumnsChanged = 4;
inline constexpr std::int32_t kFilterBarChanged = 5;
inline constexpr std::int32_t kObjectChanged = 7;
inline constexpr std::int32_t kCasesChanged = 8;
inline constexpr std::int32_t kRefresh = 9;
inline constexpr std::int32_t kShowFilter = 10;
inline constexpr std::int32_t kNewFolder = 11;
inline constexpr std::int32_t kWorkspaceClosed = 12;
} // namespace update_kinds
