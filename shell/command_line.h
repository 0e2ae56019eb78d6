#pragma once

#include <optional>
#include <string>
#include <vector>

// The registration switches: the executable is a component module that publishes no
// classes, so either switch is registration work only and the program ends without a window.
enum class RegistrationSwitch { None, RegServer, UnregServer };

// What the Explorer's command line asks for.
struct CommandLine {
    RegistrationSwitch registration = RegistrationSwitch::None;
    // The first argument that is not a switch: the workspace to open at start-up.
    std::optional<std::string> workspaceName;

    bool EndsWithoutWindow() const { return registration != RegistrationSwitch::None; }

    // Reads the arguments after the program name. A switch is an argument starting with
    // "-" or "/"; "RegServer" and "UnregServer" compare without regard to case, the first
    // of them found counts, and any other switch is ignored.
    static CommandLine Parse(const std::vector<std::string>& arguments);
};
