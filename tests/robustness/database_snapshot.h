#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace robustness {

// What PRAGMA integrity_check says of the file, read through a connection of its own
// ("ok" for a sound file).
std::string IntegrityOf(const std::filesystem::path& file);

// Every row of every table of the file, one line per table ("name: rows, digest"), read
// through a connection of its own: equal digests mean equal committed content.
std::string ContentDigest(const std::filesystem::path& file);

// The file's bytes.
std::string FileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

// The names in the file's folder that start with the file's name (the file and the
// journals SQLite keeps beside it), sorted.
std::vector<std::string> FilesBeside(const std::filesystem::path& file);

} // namespace robustness
