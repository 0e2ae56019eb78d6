/*
 * Registers the engineering framework's commands in the frame's command table and gives access to
 * the session's framework component. Every framework call goes through Framework(), which creates,
 * initialises and caches the component in the session on first use, so publish, the framework
 * windows and AsksRevise share one instance. The class is also the component's host: Initialize
 * receives this object, and the component's folder retrieves come back through RetrieveFolder to
 * the frame's document.
 */
#include "shell/framework_commands.h"

#include "dialogs/exchange/unreleased_summary_dlg.h"
#include "dialogs/exchange/unretrieved_summary_dlg.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/component_registry.h"
#include "server/component_names.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"

namespace ids = command_ids;

void CFrameworkCommands::AddTo(CommandTable& table) {
    CWorkspaceSession& session = frame_.Session();
    // Enablement follows the session's integration mode. Publish, find-to-publish and retrieve
    // need mode 2 or 4. Browse and both summaries accept any mode above 1, so mode 3 enables only
    // that second group.
    auto withFramework = [&session] {
        return CommandState{session.integrationMode == 2 || session.integrationMode == 4, false};
    };
    auto anyFramework = [&session] { return CommandState{session.integrationMode > 1, false}; };
    table.Add(
        ids::kPublish,
        [this] {
            RunCommandInScope("CMainFrame::OnPublish", [this](VXComException&) {
                // Called for its effect only: it creates and initialises the component if needed,
                // raising in its own scope before any document is published.
                Framework();
                frame_.Document().PublishDocuments({});
            });
        },
        withFramework);
    // The framework's own windows: each takes the main window as its owner.
    const struct {
        int id;
        const char* operation;
        HRESULT (IVXEngineeringFramework::*call)(std::int32_t);
        bool needsPublishMode;
    } windows[] = {
        {ids::kFindDocumentsToPublish, "CMainFrame::OnFindDocumentsToPublish",
         &IVXEngineeringFramework::FindDocumentsToPublish, true},
        {ids::kRetrieve, "CMainFrame::OnRetrieve", &IVXEngineeringFramework::Retrieve, true},
        {ids::kBrowser, "CMainFrame::OnBrowser", &IVXEngineeringFramework::Browse, false},
    };
    for (const auto& window : windows) {
        // The command lambda copies the row, because the array is local to AddTo and is gone when
        // the command runs. Both update lambdas are wrapped in UpdateHandler so the conditional
        // has one type.
        table.Add(
            window.id,
            [this, window] {
                RunFrameworkCommand(window.operation, [&](IVXEngineeringFramework& framework) {
                    return (framework.*window.call)(frame_.OwnerWindow());
                });
            },
            window.needsPublishMode ? CommandTable::UpdateHandler(withFramework)
                                    : CommandTable::UpdateHandler(anyFramework));
    }
    table.Add(
        ids::kViewUnreleasedData, [this] { ShowSummary<CMFCUnRelDialog>(); }, anyFramework);
    table.Add(
        ids::kViewUnretrievedData, [this] { ShowSummary<CMFCUnRetDialog>(); }, anyFramework);
}

template <class Dialog>
void CFrameworkCommands::ShowSummary() {
    CWorkspaceSession& session = frame_.Session();
    // The services start null; the callback lets the dialog ask the session about class
    // derivation.
    ExchangeContext context{
        session.CurrentWorkspace(), nullptr,
        [&session](const std::string& className, const std::string& baseClassName) {
            return session.IsDerived(className, baseClassName);
        }};
    RunCommandInScope("CMainFrame::OnViewExchangeData", [&](VXComException&) {
        context.services =
            platform::CreateComponent<IVXExchangeServices>(component_names::kExchangeServices);
    });
    // Without services, as when their creation failed inside the scope, no window opens.
    if (context.services) {
        Dialog dialog(std::move(context), &frame_);
        dialog.exec();
    }
}

std::shared_ptr<IVXEngineeringFramework> CFrameworkCommands::Framework() {
    CWorkspaceSession& session = frame_.Session();
    if (session.framework) {
        return session.framework;
    }
    VXComException scope("CMainFrame::InitFramework");
    std::shared_ptr<IVXEngineeringFramework> framework;
    HRESULT hr = platform::ComponentRegistry::Instance().CreateInstance(
        component_names::kEngineeringFramework, framework);
    // A call that succeeds but yields no object is reported as E_NOINTERFACE rather than with its
    // success code.
    if (Failed(hr) || !framework) {
        scope.Raise(VX_HERE, Failed(hr) ? hr : E_NOINTERFACE,
                    "Unable to instance Zezurizuro Engineering Framework component");
    }
    // The component gets this object as its IVXFrameworkHost, which is how its folder retrieves
    // reach RetrieveFolder.
    hr = framework->Initialize(session.GetWorkspace(), this);
    if (Failed(hr)) {
        scope.Raise(VX_HERE, hr,
                    "Unable to initialize the Zezurizuro Engineering Framework component");
    }
    // Stored only after Initialize succeeded, so a failed attempt is retried on the next call.
    session.framework = framework;
    return framework;
}

bool CFrameworkCommands::AsksRevise() {
    // Modes of 1 or less answer no without creating the component.
    if (frame_.Session().integrationMode <= 1) {
        return false;
    }
    bool revise = false;
    platform::ThrowIfFailed(Framework()->AsksRevise(revise));
    return revise;
}

void CFrameworkCommands::RunFrameworkCommand(
    const char* operation, const std::function<HRESULT(IVXEngineeringFramework&)>& call) {
    RunCommandInScope(operation, [&](VXComException&) {
        std::shared_ptr<IVXEngineeringFramework> framework = Framework();
        platform::ThrowIfFailed(call(*framework));
    });
}

// The workspace argument is ignored; the frame's document retrieves by folder id alone.
bool CFrameworkCommands::RetrieveFolder(const WorkspacePtr&, std::int32_t folderOid) {
    return frame_.Document().RetrieveFolder(folderOid, false);
}
