#pragma once

#include <optional>
#include <string>

// The "Select File" dialog of the add-file commands of the folder tree and the folder view:
// every file may be chosen. Its filter is "All Files (*)" with no default name, since the
// "*.*" pattern would hide files that have no extension.
std::optional<std::string> ChooseFileToAdd();
