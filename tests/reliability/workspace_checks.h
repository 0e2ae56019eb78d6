#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

// What is wrong with a workspace file that a stopped writer left, read with plain SQL on
// a connection of its own: nothing when the file is sound. Looks at SQLite's integrity
// and foreign key checks; at folder membership (positions distinct and from 1, running
// 1..n in the folders the writer only appends to; every member an existing object); at
// the latest history of the single values the write stream set (it must read as the
// stored value); and at every stored file (chunks 0..n-1 of the chunk size, the last one
// shorter, adding up to the size, with the SHA-256).
std::vector<std::string> CheckWorkspaceFile(const std::filesystem::path& file);

// A digest per table of everything a replay of the same calls reproduces: every row of
// every table, without the columns that hold a time or a working copy's path. Two
// workspaces with equal fingerprints hold the same data.
std::string WorkspaceFingerprint(const std::filesystem::path& file);

// Opens and closes the file once, so that its write-ahead log is folded in and the file
// alone can be copied.
void Checkpoint(const std::filesystem::path& file);

} // namespace reliability
