#include "shell/tool_launcher.h"

#include "foundation/com_exception.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "shell/argument_splitter.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace {

// 0 for a file this process may execute, else the reason it may not.
int ExecutableProblem(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return ENOENT;
    }
    return std::filesystem::is_directory(file, error) || access(file.c_str(), X_OK) != 0 ? EACCES
                                                                                         : 0;
}

// The error number of a failed start. The host's detached start gives no reason of its
// own, so the usual ones (no such program, not executable) are found again here as the
// system would report them; otherwise whatever the host left in errno.
int StartFailureCode(const std::string& program, int hostError) {
    if (hostError != 0) {
        return hostError;
    }
    if (program.empty()) {
        return ENOENT;
    }
    if (program.find('/') != std::string::npos) {
        return ExecutableProblem(program);
    }
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    int problem = ENOENT;
    while (!folders.empty() && problem != 0) {
        std::size_t colon = folders.find(':');
        std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (!folder.empty()) {
            int here = ExecutableProblem(std::filesystem::path(folder) / program);
            problem = here == ENOENT ? problem : here;
        }
    }
    return problem;
}

// A program receives each argument as a NUL-terminated string of bytes in UTF-8: a NUL
// would cut the argument short and bytes that are not UTF-8 would arrive changed.
bool PassesUnchanged(const std::string& text) {
    return text.find('\0') == std::string::npos &&
           platform::ToUtf8(platform::ToUtf16(text)) == text;
}

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

ToolLauncher::ToolLauncher(std::vector<CTool> tools,
                           std::shared_ptr<IVXWorkspaceConnector> connector, WorkspacePtr workspace)
    : tools_(std::move(tools)), connector_(std::move(connector)), workspace_(std::move(workspace)) {
}

std::vector<std::string> ToolLauncher::ExpandArguments(const std::string& argumentText,
                                                       const std::string& moniker) {
    std::vector<std::string> arguments = SplitArguments(argumentText);
    for (std::string& argument : arguments) {
        ReplaceAll(argument, kMonikerMacro, moniker);
    }
    return arguments;
}

HRESULT ToolLauncher::LaunchTool(int index, std::int32_t ownerWindow) {
    VXComException scope("ToolLauncher::LaunchTool");
    try {
        if (index < 0 || static_cast<std::size_t>(index) >= tools_.size()) {
            scope.Raise(VX_HERE, E_INVALIDARG);
        }
        const CTool& tool = tools_[static_cast<std::size_t>(index)];
        // Only a tool that uses the moniker needs an open workspace.
        std::string moniker;
        if (tool.arguments.find(kMonikerMacro) != std::string::npos) {
            moniker = Moniker();
        }
        std::vector<std::string> arguments = ExpandArguments(tool.arguments, moniker);
        for (const std::string& argument : arguments) {
            if (!PassesUnchanged(argument)) {
                scope.Raise(VX_HERE, E_INVALIDARG,
                            "The arguments of the tool hold a NUL character or text that is "
                            "not UTF-8; the program \"%s\" cannot be given them as they are.",
                            tool.command.c_str());
            }
        }

        std::error_code error;
        if (!tool.initialDirectory.empty() &&
            !std::filesystem::is_directory(tool.initialDirectory, error)) {
            scope.Raise(VX_HERE, E_FAIL, "Failed to set initial directory for tool.");
        }

        platform::WaitCursor wait;
        errno = 0; // the host's start leaves the system's reason here when it has one
        if (!platform::CurrentUiHost().StartProgram(tool.command, arguments,
                                                    tool.initialDirectory)) {
            int code = StartFailureCode(tool.command, errno);
            scope.Raise(VX_HERE, E_FAIL, "Failed to execute \"%s\" Error code %d",
                        tool.command.c_str(), code);
        }
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(ownerWindow);
    }
    return scope.hr;
}

std::string ToolLauncher::Moniker() {
    VXComException scope("ToolLauncher::Moniker");
    std::string moniker;
    if (!connector_ || !workspace_) {
        scope.Raise(VX_HERE, E_FAIL, "No workspace is open");
    }
    HRESULT hr = connector_->GetWorkspaceMoniker(workspace_, moniker);
    if (Failed(hr)) {
        scope.Raise(VX_HERE, hr);
    }
    return moniker;
}
