#pragma once

#include "shell/command_ids.h"

#include <cstddef>
#include <optional>

// The Tools menu: the tool at index i is the command command_ids::kFirstTool + i.

// The update handler enables this fixed range only (51 commands), however many tools
// there are.
inline constexpr int kLastEnabledToolCommand = 35050;

// Whether the update handler enables the command.
bool IsToolCommandEnabled(int commandId);

// The index of the tool the command starts, when it names one of `toolCount` tools;
// any other command goes on to the framework.
std::optional<std::size_t> ToolIndexOfCommand(int commandId, std::size_t toolCount);

// The command of the tool at the index.
int ToolCommandOf(std::size_t index);
