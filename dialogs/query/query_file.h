#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The query editor's ".vxq" files: the query text as UTF-8, the 8-bit text of this platform.
struct QueryFile {
    // The file's lines, each followed by CR LF, as the query box shows them. A file that
    // is not valid UTF-8 was written elsewhere in Latin-1, and is read so. Nothing, with
    // `error` set, when the file cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string& error);
    // Writes the text exactly, without a terminator. The file is replaced whole or not at
    // all, never left half written; false, with `error` set, on failure.
    static bool Write(const std::filesystem::path& path, const std::string& text,
                      std::string& error);
    // The query box's text read from the file's bytes (what Read does after reading them).
    static std::string TextOf(const std::string& bytes);
};
