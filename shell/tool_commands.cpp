/*
 * Maps between Tools menu command ids and tool indices, and decides which commands the update
 * handler enables.
 */
#include "shell/tool_commands.h"

bool IsToolCommandEnabled(int commandId) {
    return commandId >= command_ids::kFirstTool && commandId <= kLastEnabledToolCommand;
}

std::optional<std::size_t> ToolIndexOfCommand(int commandId, std::size_t toolCount) {
    // This test comes before the subtraction, so a negative difference is never cast to size_t.
    // With two tools, kFirstTool + 2 gives index 2, which is past the end, so the result is
    // nullopt.
    if (commandId < command_ids::kFirstTool) {
        return std::nullopt;
    }
    auto index = static_cast<std::size_t>(commandId - command_ids::kFirstTool);
    return index < toolCount ? std::optional(index) : std::nullopt;
}

int ToolCommandOf(std::size_t index) {
    return command_ids::kFirstTool + static_cast<int>(index);
}
