/*
 * Implements the task list component: once SetWorkspace has handed it a workspace, Show reads that
 * workspace's task list and then shows it in a modal dialog.
 */
#include "workspace_server/ui/embedded_task_list.h"

#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/objects/task_list.h"
#include "workspace_server/ui/dialog_owner.h"
#include "workspace_server/ui/task_list_dialog.h"

namespace workspace_server {

HRESULT EmbeddedTaskList::SetWorkspace(const WorkspacePtr& workspace) {
    workspace_ = workspace;
    return S_OK;
}

HRESULT EmbeddedTaskList::Show(std::int32_t ownerWindow) {
    // Without a workspace Show fails with E_UNEXPECTED rather than opening an empty dialog.
    if (!workspace_) {
        return RunServiceOperation("TaskList::Show", [] {
            ThrowServiceError(E_UNEXPECTED, "The task list was not handed a workspace");
        });
    }
    TaskList list;
    // The list is read completely before the dialog opens; a read failure returns its HRESULT and
    // no window appears.
    HRESULT hr = ReadTaskList(workspace_, list);
    if (Failed(hr)) {
        return hr;
    }
    return RunServiceOperation("TaskList::Show", [&] {
        RequireWidgetApplication();
        TaskListDialog dialog(list, OwnerWidget(ownerWindow));
        // The dialog's outcome is not reported; Show only displays the list.
        RunModal(dialog);
    });
}

} // namespace workspace_server
