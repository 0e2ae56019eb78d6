#pragma once

#include "platform/hresult.h"
#include "server/workspace.h"

// "&Todo List..." (170): creates the task list component, hands it the workspace object
// and lets it show its dialog for the main window. A failure is shown with the error
// display owned by the main window; the code is returned.
HRESULT ShowTaskList(const WorkspacePtr& workspace);
