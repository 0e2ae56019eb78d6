#pragma once

#include <string>
#include <string_view>
#include <utility>

// What the help viewer is asked to show.
enum class HelpCommand {
    DisplayContents, // the file's table of contents
    DisplayContext,  // the topic mapped to a context number
};

// The Help menu's help commands. The viewer is Debian's xchm, started through the UI
// host on a compiled help file of the help folder beside the executable's "bin/".
class CHelpCommands {
public:
    static constexpr int kIdExplorerHelp = 57666;    // "Explorer &Help..."
    static constexpr int kIdHalvornHelp = 171;       // "Corvane &Halvorn Help"
    static constexpr int kIdContactingSupport = 166; // "&Contacting Support"
    static constexpr std::string_view kExplorerHelpFile = "PXWorkspExp.chm";
    static constexpr std::string_view kProductHelpFile = "Pellix.chm";
    static constexpr int kSupportContext = 2;
    static constexpr std::string_view kViewer = "xchm";

    explicit CHelpCommands(std::string executablePath)
        : executablePath_(std::move(executablePath)) {}

    // Starts the viewer on `file` of the help folder, in a window that suits the screen
    // the first time. False when the file is missing or the viewer cannot start; throws
    // std::length_error when the path is too long.
    bool OpenHelp(std::string_view file, HelpCommand command, int data) const;

    void OnHelpFinder() const;
    void OnHalvornHelp() const;
    void OnContactingSupport() const;

    // Runs the help command `commandId`; false when it is none of the three.
    bool OnCommand(int commandId) const;

private:
    std::string executablePath_;
};
