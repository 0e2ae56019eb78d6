#pragma once

#include "platform/hresult.h"
#include "server/workspace_connector.h"
#include "shell/tool.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Starts the tools of the Tools menu. The argument text is split into arguments here
// and the program is started directly, never through a shell, in its initial directory
// as its own working directory: the Explorer's current directory never changes.
class ToolLauncher {
public:
    // The connector and the workspace give the moniker; both may be empty when no
    // workspace is open, and then only tools without the macro can start.
    ToolLauncher(std::vector<CTool> tools, std::shared_ptr<IVXWorkspaceConnector> connector,
                 WorkspacePtr workspace);

    // Starts the tool at the index and does not wait for it. A failure is shown with
    // the error display owned by `ownerWindow` and returned.
    HRESULT LaunchTool(int index, std::int32_t ownerWindow);

    // The tool's arguments, split, with every "$(Moniker)" in each replaced by the moniker.
    static std::vector<std::string> ExpandArguments(const std::string& argumentText,
                                                    const std::string& moniker);

private:
    std::string Moniker();

    std::vector<CTool> tools_;
    std::shared_ptr<IVXWorkspaceConnector> connector_;
    WorkspacePtr workspace_;
};
