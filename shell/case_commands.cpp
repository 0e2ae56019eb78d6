/*
 * Menu handlers for cases, each reaching the open workspace's object services through the session.
 * The frame supplies the session, the document's case picker, the owner window and the update of
 * all views. Every handler except the settings dialog runs in a RunCommandInScope scope: a failed
 * server call is thrown with ThrowIfFailed and ends the handler before CasesChanged tells the
 * views.
 */
#include "shell/case_commands.h"

#include "dialogs/cases/case_setting_dlg.h"
#include "dialogs/cases/create_case_dlg.h"
#include "document/case_order.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/component_registry.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "server/case_components.h"
#include "server/component_names.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "views/common/update_hint.h"

namespace ids = command_ids;

namespace {

// The object services of an open workspace; a closed session is E_POINTER.
IVXObjectServices& ObjectServices(CWorkspaceSession& session, VXComException& scope) {
    // The scope raises the error, so callers never dereference a missing services object.
    if (!session.objectServices) {
        scope.Raise(VX_HERE, E_POINTER);
    }
    return *session.objectServices;
}

} // namespace

void CCaseCommands::AddTo(CommandTable& table) {
    // One state function, shared by all five entries: enabled only while a workspace is open,
    // never checked.
    auto open = [this] { return CommandState{Session().HasOpenWorkspace(), false}; };
    table.Add(
        ids::kCaseGlobal, [this] { OnCaseGlobal(); }, open);
    table.Add(
        ids::kCaseDelete, [this] { OnCaseDelete(); }, open);
    table.Add(
        ids::kCaseRename, [this] { OnCaseRename(); }, open);
    table.Add(
        ids::kCaseSetGlobalDefault, [this] { OnCaseSetGlobalDefault(); }, open);
    table.Add(
        ids::kCaseSettings, [this] { OnCaseSettings(); }, open);
}

CWorkspaceSession& CCaseCommands::Session() {
    return frame_.Session();
}

void CCaseCommands::CasesChanged() {
    frame_.UpdateAllViews(update_kinds::kCasesChanged, "");
}

void CCaseCommands::OnCaseGlobal() {
    RunCommandInScope("CMainFrame::OnCaseGlobal", [&](VXComException& scope) {
        CreateCaseDlg dialog(&frame_);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        std::int32_t caseId = 0;
        platform::ThrowIfFailed(
            ObjectServices(Session(), scope)
                .CreateGlobalCase(Session().CurrentWorkspace(), dialog.CaseName(), caseId));
        // Uses the id the server returned through caseId, so this runs only after creation
        // succeeded.
        AddNewCase(Session().workspaceName, dialog.CaseName(), caseId);
        CasesChanged();
        frame_.SetStatusText(platform::Format("Case \"%s\" created.", dialog.CaseName().c_str()));
    });
}

std::optional<std::string> CCaseCommands::PickCase() {
    // The frame's document shows a failure of the picker itself.
    std::string name;
    if (!frame_.Document().PickCase(name)) {
        return std::nullopt;
    }
    return name;
}

void CCaseCommands::OnCaseDelete() {
    RunCommandInScope("CMainFrame::OnCaseDelete", [&](VXComException& scope) {
        std::optional<std::string> picked = PickCase();
        if (!picked) {
            return;
        }
        const std::string& name = *picked;
        // The default case is refused before the confirmation, so the user is never asked to
        // confirm a delete that cannot happen.
        if (name == "Default") {
            platform::CurrentUiHost().ShowMessage({"Unable to delete the default Case", "",
                                                   platform::MessageIcon::Warning,
                                                   platform::MessageButtons::Ok});
            return;
        }
        // The case goes with every value stored in it: nothing to undo it by.
        if (platform::CurrentUiHost().ShowMessage(
                {platform::Format("Delete case '%s' and all its values?", name.c_str()), "",
                 platform::MessageIcon::Question, platform::MessageButtons::YesNo}) !=
            platform::MessageResult::Yes) {
            return;
        }
        platform::ThrowIfFailed(
            ObjectServices(Session(), scope).DeleteCase(Session().CurrentWorkspace(), name));
        CasesChanged();
    });
}

void CCaseCommands::OnCaseRename() {
    // A name the server refuses (too long, taken) is shown, and the dialog comes back with
    // it as typed, to be put right or cancelled.
    std::shared_ptr<IVXCaseRename> rename;
    // Each pass runs the dialog once; only a failed RenameCase sets refused, so a cancel, a failed
    // Show or a failed name read ends the loop.
    for (bool refused = true; refused;) {
        refused = false;
        RunCommandInScope("CMainFrame::OnCaseRename", [&](VXComException& scope) {
            // The component is made on the first pass and kept, so later passes reopen the same
            // dialog holding the refused name.
            if (!rename) {
                rename = platform::CreateComponent<IVXCaseRename>(component_names::kCaseRename);
            }
            bool ok = false;
            platform::ThrowIfFailed(
                rename->Show(Session().CurrentWorkspace(), frame_.OwnerWindow(), ok));
            if (!ok) {
                return;
            }
            std::string oldName;
            std::string newName;
            platform::ThrowIfFailed(rename->GetOldName(oldName));
            platform::ThrowIfFailed(rename->GetNewName(newName));
            HRESULT renamed = ObjectServices(Session(), scope)
                                  .RenameCase(Session().CurrentWorkspace(), oldName, newName);
            // Recorded before the throw, since the throw leaves the lambda and this is the last
            // chance to set the loop flag.
            refused = Failed(renamed);
            platform::ThrowIfFailed(renamed);
            // Reached only when the rename succeeded.
            CasesChanged();
        });
    }
}

void CCaseCommands::OnCaseSettings() {
    // Not in a command scope: the dialog gets the session and does its own work, and the views
    // update only when it is accepted.
    CCaseSettingDlg dialog(Session(), &frame_);
    if (dialog.exec() == QDialog::Accepted) {
        CasesChanged();
    }
}

void CCaseCommands::OnCaseSetGlobalDefault() {
    RunCommandInScope("CMainFrame::OnCaseSetGlobalDefault", [&](VXComException& scope) {
        std::optional<std::string> picked = PickCase();
        if (!picked) {
            return;
        }
        platform::ThrowIfFailed(ObjectServices(Session(), scope)
                                    .SetGlobalDefaultCase(Session().CurrentWorkspace(), *picked));
        CasesChanged();
    });
}
