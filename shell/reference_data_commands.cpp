/*
 * Registers the Enumeration Management and Component Management commands. Each opens a modal
 * dialog over server services that are created fresh for that opening. Component Management also
 * hands its dialog the current workspace, the restriction flag, and callbacks to run a workspace
 * method through CMethodCommands and to open help.
 */
#include "shell/reference_data_commands.h"

#include "dialogs/reference/component_mgmt_dlg.h"
#include "dialogs/reference/enumeration_mgmt_dlg.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/component_registry.h"
#include "server/component_names.h"
#include "shell/command_ids.h"
#include "shell/help_commands.h"
#include "shell/help_path.h"
#include "shell/main_frame.h"
#include "shell/method_commands.h"

namespace ids = command_ids;

void CReferenceDataCommands::AddTo(CommandTable& table) {
    CWorkspaceSession& session = frame_.Session();
    table.Add(
        ids::kEnumerationManagement, [this] { OnEnumerationManagement(); },
        [&session] {
            // Enumeration management also requires that the session is not restricted. Component
            // management needs only an open workspace and learns of the restriction through its
            // context.
            return CommandState{session.HasOpenWorkspace() && !session.managementRestricted, false};
        });
    table.Add(
        ids::kComponentManagement, [this] { OnComponentManagement(); },
        [&session] {
            return CommandState{session.HasOpenWorkspace(), false};
        });
}

void CReferenceDataCommands::OnEnumerationManagement() {
    std::shared_ptr<IVXEnumerationServices> services;
    RunCommandInScope("CMainFrame::OnEnumerationManagement", [&](VXComException&) {
        services = platform::CreateComponent<IVXEnumerationServices>(
            component_names::kEnumerationServices);
    });
    // A failed creation is handled inside the scope and leaves `services` empty, so no dialog
    // opens.
    if (services) {
        CEnumerationMgmtDlg dialog(frame_.Session().CurrentWorkspace(), services, &frame_);
        dialog.exec();
    }
}

void CReferenceDataCommands::OnComponentManagement() {
    CWorkspaceSession& session = frame_.Session();
    ComponentMgmtContext context;
    RunCommandInScope("CMainFrame::OnComponentManagement", [&](VXComException&) {
        context.components =
            platform::CreateComponent<IVXComponentServices>(component_names::kComponentServices);
        context.enumerations = platform::CreateComponent<IVXEnumerationServices>(
            component_names::kEnumerationServices);
    });
    // Both services are required; if either failed, the command ends without a dialog.
    if (!context.components || !context.enumerations) {
        return;
    }
    context.workspace = session.CurrentWorkspace();
    context.managementRestricted = session.managementRestricted;
    // A failure in the method run propagates out of this callback into whatever called it inside
    // the dialog.
    context.runMethod = [this](const std::string& method) { methods_.RunWorkspaceMethod(method); };
    context.openHelp = [] { CHelpCommands(ExecutablePath()).OnHelpFinder(); };
    CComponentMgmtDlg dialog(std::move(context), &frame_);
    dialog.exec();
}
