/*
 * Opens the help files in an external viewer for the three Help menu commands. Each command is a
 * fixed HelpRequest. Run passes it to OpenHelp and shows the request's message in a warning box
 * when OpenHelp returns false. When the help path is too long, it shows the length error's own
 * text instead.
 */
#include "shell/help_commands.h"

#include "platform/ui_host.h"
#include "shell/help_path.h"
#include "shell/help_viewer_window.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

struct HelpRequest {
    std::string_view file;
    HelpCommand command;
    int data;
    std::string_view failureMessage;
};

// The explorer's file is opened under its real name; the message keeps the name users
// have always seen in it.
const HelpRequest kExplorerHelp{CHelpCommands::kExplorerHelpFile, HelpCommand::DisplayContents, 0,
                                "Help system error -- PxWorkspExp.chm"};
const HelpRequest kHalvornHelp{CHelpCommands::kProductHelpFile, HelpCommand::DisplayContents, 0,
                               "Help system error -- Pellix.chm"};
const HelpRequest kContactingSupport{CHelpCommands::kProductHelpFile, HelpCommand::DisplayContext,
                                     CHelpCommands::kSupportContext,
                                     "Help system error -- Pellix.chm"};

void ShowExclamation(std::string_view text) {
    platform::CurrentUiHost().ShowMessage(
        {std::string(text), "", platform::MessageIcon::Warning, platform::MessageButtons::Ok});
}

void Run(const CHelpCommands& help, const HelpRequest& request) {
    try {
        if (!help.OpenHelp(request.file, request.command, request.data)) {
            ShowExclamation(request.failureMessage);
        }
    } catch (const std::length_error& error) {
        // HelpFilePath throws this when the executable path or the full help path reaches the
        // length limit.
        ShowExclamation(error.what());
    }
}

} // namespace

bool CHelpCommands::OpenHelp(std::string_view file, HelpCommand command, int data) const {
    const std::string path = HelpFilePath(executablePath_, file);
    std::error_code error;
    // The error_code overload does not throw; an unreadable or missing path simply counts as no
    // file.
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::vector<std::string> arguments;
    // Only a context request carries a number: the support entry puts "--contextid=2" in front of
    // the file path.
    if (command == HelpCommand::DisplayContext) {
        arguments.push_back("--contextid=" + std::to_string(data));
    }
    arguments.push_back(path);
    // A viewer in a small window still beats none: a settings file it cannot have stops
    // nothing.
    help_viewer_window::EnsureWindowForScreen();
    // The result is the UI host's report on starting the viewer.
    return platform::CurrentUiHost().StartProgram(std::string(kViewer), arguments, "");
}

void CHelpCommands::OnHelpFinder() const {
    Run(*this, kExplorerHelp);
}

void CHelpCommands::OnHalvornHelp() const {
    Run(*this, kHalvornHelp);
}

void CHelpCommands::OnContactingSupport() const {
    Run(*this, kContactingSupport);
}

// Ids other than the three return false so the caller can route them elsewhere.
bool CHelpCommands::OnCommand(int commandId) const {
    switch (commandId) {
    case kIdExplorerHelp:
        OnHelpFinder();
        return true;
    case kIdHalvornHelp:
        OnHalvornHelp();
        return true;
    case kIdContactingSupport:
        OnContactingSupport();
        return true;
    default:
        return false;
    }
}
