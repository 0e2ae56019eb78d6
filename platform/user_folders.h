#pragma once

#include <filesystem>

namespace platform {

// The folders of the user's files by the desktop's base directory rules. A relative
// value of a variable is invalid there and ignored.

// $HOME, else the password database's home folder, else the temporary folder.
std::filesystem::path HomeFolder();
// $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path UserConfigFolder();
// $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path UserDataFolder();
// The variable's value when it is set and not empty, else an empty path.
std::filesystem::path PathFromVariable(const char* name);

} // namespace platform
