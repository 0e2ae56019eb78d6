/*
 * Turns a program path into a tool named after the path's stem, for example "/usr/bin/gedit" gives
 * "gedit".
 */
#include "shell/tool.h"

#include <filesystem>

CTool CTool::FromCommand(const std::string& command) {
    CTool tool;
    tool.menuText = std::filesystem::path(command).stem().string();
    tool.command = command;
    return tool;
}
