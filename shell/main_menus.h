#pragma once

#include "views/common/command_catalog.h"

#include <span>
#include <string>
#include <vector>

// The entries of the main window's own commands.
std::span<const CommandInfo> FrameCommandEntries();

// One entry of a menu as laid out: a command, a separator (id 0), or a submenu.
struct MenuEntry {
    int id = 0;
    const char* submenu = nullptr;
    std::vector<int> items = {};
};

// A top-level menu of the menu bar and its entries, in order.
struct MenuLayout {
    const char* text;
    std::vector<MenuEntry> entries;
};

inline constexpr const char* kFrameworkMenuText = "&VuzirAvavo";
inline constexpr const char* kToolsMenuText = "&Tools";
inline constexpr const char* kWindowMenuText = "&Window";

// The menu bar, left to right.
const std::vector<MenuLayout>& MainMenuLayout();
