/*
 * Reads the arguments once, left to right: the first non-switch names the workspace, and the first
 * switch that names a registration sets it.
 */
#include "shell/command_line.h"

#include "platform/text.h"

namespace {

bool IsSwitch(const std::string& argument) {
    return !argument.empty() && (argument.front() == '-' || argument.front() == '/');
}

RegistrationSwitch RegistrationOf(std::string_view switchName) {
    if (platform::IEquals(switchName, "UnregServer")) {
        return RegistrationSwitch::UnregServer;
    }
    if (platform::IEquals(switchName, "RegServer")) {
        return RegistrationSwitch::RegServer;
    }
    return RegistrationSwitch::None;
}

} // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine result;
    for (const std::string& argument : arguments) {
        if (!IsSwitch(argument)) {
            // Later non-switch arguments are dropped.
            if (!result.workspaceName) {
                result.workspaceName = argument;
            }
        } else if (result.registration == RegistrationSwitch::None) {
            result.registration = RegistrationOf(std::string_view(argument).substr(1));
        }
    }
    return result;
}
