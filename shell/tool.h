#pragma once

#include <string>

// One entry of the Tools menu: a program the user starts from the Explorer.
struct CTool {
    std::string menuText;
    std::string command;          // the program
    std::string arguments;        // split like a shell's words; may hold "$(Moniker)"
    std::string initialDirectory; // empty: the Explorer's own current directory

    // A tool for the program, named after its file name without folder and extension.
    static CTool FromCommand(const std::string& command);

    bool operator==(const CTool&) const = default;
};

// The macro in a tool's arguments that stands for the open workspace's moniker.
inline constexpr const char* kMonikerMacro = "$(Moniker)";
