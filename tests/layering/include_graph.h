#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// One `#include "folder/..."` of a source file, by the top folders on either side.
struct IncludeArrow {
    std::string file;      // relative to the source tree, e.g. "shell/main_frame.cpp"
    int line = 0;
    std::string from;      // the file's top folder, e.g. "shell"
    std::string to;        // the included file's top folder, e.g. "views"
    std::string included;  // the included path as written
};

// Every quoted include of the C++ sources and headers under the given top folders.
std::vector<IncludeArrow> ReadIncludes(const std::filesystem::path& sourceTree,
                                       const std::vector<std::string>& topFolders);

// The includes of one text, as `ReadIncludes` finds them in a file.
std::vector<IncludeArrow> IncludesOf(const std::string& file, const std::string& text);

} // namespace layering
