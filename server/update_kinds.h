#pragma once

#include <cstdint>

// The update kinds the views and the trees receive, sent by the session, the documents and
// the main window.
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
