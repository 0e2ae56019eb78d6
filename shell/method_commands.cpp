/*
 * Runs a global method or rule on a user-chosen object through server components, and runs
 * workspace methods for other commands. Object choice goes through the selection services and
 * method choice through the method selector, which also runs the method. Text results are shown as
 * a report. Every view gets a refresh hint afterwards, whether the run finished or was cancelled.
 */
#include "shell/method_commands.h"

#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/component_registry.h"
#include "platform/numbers.h"
#include "platform/ui_host.h"
#include "server/component_names.h"
#include "server/method_components.h"
#include "server/selector_components.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "views/common/update_hint.h"

namespace ids = command_ids;

void CMethodCommands::AddTo(CommandTable& table) {
    // Both commands are enabled only while a workspace is open.
    auto open = [this] { return CommandState{frame_.Session().HasOpenWorkspace(), false}; };
    table.Add(
        ids::kGlobalMethod, [this] { RunMethodOrRule(false); }, open);
    table.Add(
        ids::kRule, [this] { RunMethodOrRule(true); }, open);
}

void CMethodCommands::RefreshViews() {
    frame_.UpdateAllViews(update_kinds::kRefresh, "Refresh");
}

void CMethodCommands::ShowReport(const platform::Variant& result) {
    if (result.Type() == platform::VarType::Text && !result.Text().empty()) {
        platform::CurrentUiHost().ShowMessage(
            {result.Text(), "", platform::MessageIcon::Information, platform::MessageButtons::Ok});
    }
}

// Results are appended to `oids` and `names` without clearing them first, one pair per selected
// index, so the two vectors stay the same length. Failures inside the scope are handled by
// RunCommandInScope and leave `selected` false.
bool CMethodCommands::GenSvcsSelectObjects(bool multiple, std::vector<std::string>& oids,
                                           std::vector<std::string>& names) {
    bool selected = false;
    RunCommandInScope("CMainFrame::GenSvcsSelectObjects", [&](VXComException&) {
        auto selection =
            platform::CreateComponent<IVXSelectionServices>(component_names::kSelectionServices);
        platform::ThrowIfFailed(selection->SetMultipleSelection(multiple));
        platform::ThrowIfFailed(selection->SetWorkspace(frame_.Session().CurrentWorkspace()));
        bool ok = false;
        platform::ThrowIfFailed(selection->Show(frame_.OwnerWindow(), ok));
        // A cancelled dialog appends nothing and returns false.
        if (!ok) {
            return;
        }
        std::int32_t count = 0;
        platform::ThrowIfFailed(selection->GetSelectedCount(count));
        for (std::int32_t index = 0; index < count; ++index) {
            std::string oid;
            std::string name;
            platform::ThrowIfFailed(selection->GetSelectedOid(index, oid));
            platform::ThrowIfFailed(selection->GetSelectedName(index, name));
            oids.push_back(oid);
            names.push_back(name);
        }
        // An accepted dialog with zero objects also counts as no choice.
        selected = count > 0;
    });
    return selected;
}

// A rule skips the object choice, so `oid` stays 0. A method needs exactly one object: a
// single-choice selection whose first OID text is parsed to a number.
void CMethodCommands::RunMethodOrRule(bool rule) {
    std::int32_t oid = 0;
    if (!rule) {
        std::vector<std::string> oids;
        std::vector<std::string> names;
        if (!GenSvcsSelectObjects(false, oids, names)) {
            // Cancelling the choice still refreshes the views before returning.
            RefreshViews();
            return;
        }
        oid = static_cast<std::int32_t>(platform::ParseLeadingLong(oids.front()));
    }
    std::shared_ptr<IVXMethodSelector> runner;
    if (Failed(platform::ComponentRegistry::Instance().CreateInstance(
            component_names::kMethodSelector, runner))) {
        platform::GetErrorInfo();
        platform::CurrentUiHost().ShowMessage({"Failed to generate the Select KB Dialog", "",
                                               platform::MessageIcon::Error,
                                               platform::MessageButtons::Ok});
        // A runner that cannot be created ends the command after the message, with no refresh.
        return;
    }
    const WorkspacePtr& workspace = frame_.Session().CurrentWorkspace();
    RunCommandInScope(
        rule ? "CMainFrame::OnRunRule" : "CMainFrame::OnRunMethod", [&](VXComException&) {
            platform::ThrowIfFailed(runner->SetObject(oid));
            bool ok = false;
            platform::ThrowIfFailed(runner->Show(workspace, frame_.OwnerWindow(), ok));
            if (!ok) {
                return;
            }
            std::string method;
            platform::ThrowIfFailed(runner->GetSelectedMethod(method));
            frame_.SetStatusText((rule ? "Running rule: " : "Running method: ") + method);
            // The wait cursor lasts until the lambda ends, so it is still up while ShowReport
            // runs. ShowMessage switches to an arrow for the box.
            platform::WaitCursor wait;
            platform::Variant result;
            platform::ThrowIfFailed(
                runner->RunMethod(workspace, oid, method, frame_.OwnerWindow(), -1, result));
            ShowReport(result);
        });
    RefreshViews();
}

// Unlike RunMethodOrRule, this method has no handling scope of its own. A failed creation or run
// propagates to the caller, and the views are refreshed only on success.
void CMethodCommands::RunWorkspaceMethod(const std::string& method) {
    VXComException scope("CMainFrame::RunWorkspaceMethod");
    std::shared_ptr<IVXMethodSelector> runner;
    if (Failed(platform::ComponentRegistry::Instance().CreateInstance(
            component_names::kMethodSelector, runner))) {
        platform::GetErrorInfo();
        scope.Raise(VX_HERE, E_FAIL, "Failed to generate the Select KB Dialog");
    }
    frame_.SetStatusText("Running method: " + method);
    platform::Variant result;
    {
        platform::WaitCursor wait;
        platform::ThrowIfFailed(runner->RunMethod(frame_.Session().CurrentWorkspace(), 0, method,
                                                  frame_.OwnerWindow(), -1, result));
    }
    ShowReport(result);
    RefreshViews();
}
