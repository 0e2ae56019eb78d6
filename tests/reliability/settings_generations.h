#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

// Writes of the user's settings that are easy to check whole: generation g replaces a
// numbered list of 2 + g % 5 entries that all name g (one transaction, as renumbering
// filters after a delete is) and then sets a pair of values to g in one transaction.
// Both go through the settings store the Explorer uses (EXPLORER_SETTINGS_FILE).
void WriteSettingsGeneration(std::uint32_t generation);

// The generation the list holds; nothing when there is no list yet.
std::optional<std::uint32_t> StoredSettingsGeneration();

// What is wrong with the settings file: SQLite's integrity check, a file moved aside as
// damaged, a list that is not whole (entries of several generations, or a count that is
// not its generation's), a pair whose two values differ. `lastStarted` is the last
// generation the writer began (0: none): the list must hold it or the one before.
std::vector<std::string> CheckSettingsFile(const std::filesystem::path& file,
                                           std::uint32_t lastStarted);

} // namespace reliability
