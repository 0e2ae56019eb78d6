#pragma once

#include "views/common/command_catalog.h"

#include <span>

// The entries of the commands the views and panes handle.
std::span<const CommandInfo> ViewCommands();
