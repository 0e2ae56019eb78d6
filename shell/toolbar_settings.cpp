/*
 * Stores the standard toolbar's command ids for the user as one comma-joined text setting, and
 * parses that text back.
 */
#include "shell/toolbar_settings.h"

#include "foundation/settings_store.h"
#include "platform/error_info.h"
#include "platform/numbers.h"
#include "shell/command_ids.h"

#include <string>

namespace {

constexpr const char* kKey = "ZOVezazuze\\Settings\\Toolbars";
constexpr const char* kValue = "Standard";

} // namespace

std::vector<int> ToolbarSettings::DefaultCommands() {
    namespace ids = command_ids;
    return {ids::kOpenWorkspace,  ids::kRefreshWorkspace, ids::kCloseWorkspace,
            ids::kOpenFolderView, ids::kOpenFilterView,   ids::kQueryEditor,
            ids::kExplorerHelp};
}

std::vector<int> ToolbarSettings::Read() {
    std::string text;
    // Only a failed read gives the defaults. A stored empty text yields an empty toolbar.
    if (Failed(ReadSetting(kKey, kValue, SettingsScope::User, text))) {
        platform::GetErrorInfo();
        return DefaultCommands();
    }
    std::vector<int> commands;
    std::size_t start = 0;
    // For "12,34" the pieces are "12" and "34". A trailing comma adds no piece, because start then
    // equals the size.
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        long id = platform::ParseLeadingLong(std::string_view(text).substr(start, end - start));
        // Pieces that parse to zero or less are skipped.
        if (id > 0) {
            commands.push_back(static_cast<int>(id));
        }
        start = end + 1;
    }
    return commands;
}

bool ToolbarSettings::Save(const std::vector<int>& commands) {
    std::string text;
    // The ids are joined in order, so {3, 7} gives "3,7".
    for (int id : commands) {
        if (!text.empty()) {
            text += ",";
        }
        text += std::to_string(id);
    }
    return Succeeded(WriteSetting(kKey, kValue, text));
}
