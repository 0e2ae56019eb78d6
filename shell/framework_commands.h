#pragma once

#include "server/exchange_services.h"
#include "views/common/command_table.h"

#include <functional>
#include <memory>

class CMainFrame;

// The engineering framework's commands of the main window: publish, find documents to
// publish, retrieve and browse through the framework component, and the two summaries of
// the exchange. The framework hands folder retrieves back here, to the frame's document.
class CFrameworkCommands : private IVXFrameworkHost {
public:
    explicit CFrameworkCommands(CMainFrame& frame) : frame_(frame) {}

    void AddTo(CommandTable& table);

    // The session's framework component, created and initialised on first use; a failure
    // is raised in the scope "CMainFrame::InitFramework".
    std::shared_ptr<IVXEngineeringFramework> Framework();
    // The framework's "Revise" question; no without a framework.
    bool AsksRevise();

private:
    bool RetrieveFolder(const WorkspacePtr& workspace, std::int32_t folderOid) override;
    void RunFrameworkCommand(const char* operation,
                             const std::function<HRESULT(IVXEngineeringFramework&)>& call);
    // "View Unreleased Data", "View Unretrieved Data": the windows read their own summary.
    template <class Dialog>
    void ShowSummary();

    CMainFrame& frame_;
};
