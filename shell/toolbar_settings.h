#pragma once

#include <vector>

// The commands on the standard toolbar, in order, as the user chose them in "Customize".
// Kept as one text of decimal command ids joined by "," under "ZOVezazuze\Settings\Toolbars",
// value "Standard"; nothing stored (or nothing readable) gives the defaults.
class ToolbarSettings {
public:
    static std::vector<int> DefaultCommands();
    static std::vector<int> Read();
    // False when the choice could not be stored (the error object tells why).
    static bool Save(const std::vector<int>& commands);
};
