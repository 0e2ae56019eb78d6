/*
 * Shows the task list component for a workspace and reports the result. Any failure in creating
 * it, setting the workspace or showing it is collected in an error scope, displayed, and returned.
 */
#include "shell/task_list_command.h"

#include "foundation/com_exception.h"
#include "platform/component_registry.h"
#include "server/component_names.h"
#include "server/desktop_components.h"

#include <cstdint>

namespace {

// This value is passed to both Show and Display.
constexpr std::int32_t kMainWindow = 1;

} // namespace

HRESULT ShowTaskList(const WorkspacePtr& workspace) {
    VXComException scope("CMainFrame::OnTodoList");
    try {
        std::shared_ptr<IVXTaskList> taskList;
        platform::ThrowIfFailed(platform::ComponentRegistry::Instance().CreateInstance(
            component_names::kTaskList, taskList));
        platform::ThrowIfFailed(taskList->SetWorkspace(workspace));
        platform::ThrowIfFailed(taskList->Show(kMainWindow));
    }
    // Failures thrown in the try are turned into `scope.hr` here. Success leaves it as the scope
    // set it, and that value is returned.
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(kMainWindow);
    }
    return scope.hr;
}
