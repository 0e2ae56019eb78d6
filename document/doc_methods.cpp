// Methods, executables, pipes on diagrams, filters and plant model import.
#include "document/doc_support.h"
#include "document/vx_explorer_doc.h"
#include "platform/component_registry.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "platform/xml.h"
#include "server/client_tools.h"
#include "server/component_names.h"
#include "server/method_components.h"
#include "server/package_components.h"
#include "server/workspace_session.h"

#include <pugixml.hpp>

using document_support::Require;

namespace {

// Starts methods and executions, finds pipes and components on diagrams, lists filters and their
// contents, and imports plant model files. Work runs in lambdas under RunOperation or RunChange
// with a VXComException scope, using registry components or client tools. ReadDiagramsOfPipe
// fetches a pipe's diagrams as XML and tells the user when there are none. LocatePipe then lets
// the user pick a diagram, and LocatePipeFirstDiagram opens the first one. Both open a diagram
// through SpawnExecution with kind Diagram and the diagram's ServerReference attribute. Lookups
// that find nothing on any diagram show an information box instead of failing.
std::shared_ptr<IVXClientTools> CreateClientTools(VXComException& scope) {
    // Qualified with :: to reach the global factory, because the unqualified name inside this
    // function finds this one-argument helper.
    std::shared_ptr<IVXClientTools> tools = ::CreateClientTools();
    if (!tools) {
        // Callers such as HighlightPipe use the returned pointer directly and rely on this raise
        // for the null case.
        scope.Raise(VX_HERE, E_FAIL, "Can't create VXClientTools instance");
    }
    return tools;
}

void ShowInformation(const std::string& text) {
    platform::CurrentUiHost().ShowMessage(
        {text, "", platform::MessageIcon::Information, platform::MessageButtons::Ok});
}

} // namespace

HRESULT CZOVezazuzeDoc::RunLocalMethod(std::int32_t oid) {
    // A cancelled selection ends as a success, so the views are refreshed all the same.
    return RunChange("CZOVezazuzeDoc::RunLocalMethod", __LINE__,
                     FailurePolicy::ReportOnceThenRefresh, [&](VXComException& scope) {
                         std::shared_ptr<IVXMethodSelector> selector;
                         // A selector that cannot be created is reported as a session error
                         // message. The lambda then ends normally, so the run does not count as
                         // failed; the pending error info is fetched and dropped first.
                         if (Failed(platform::ComponentRegistry::Instance().CreateInstance(
                                 component_names::kMethodSelector, selector))) {
                             platform::GetErrorInfo();
                             Session().OnErrorMessage("Failed to generate the Select KB Dialog");
                             return;
                         }
                         WorkspacePtr workspace = Workspace(scope);
                         // The object is set before Show, and the method chosen afterwards is run
                         // on the same oid and workspace.
                         platform::ThrowIfFailed(selector->SetObject(oid));
                         bool ok = false;
                         platform::ThrowIfFailed(selector->Show(workspace, host_.MainWindow(), ok));
                         if (!ok) {
                             return;
                         }
                         std::string method;
                         platform::ThrowIfFailed(selector->GetSelectedMethod(method));
                         Session().OnStatusMessage("Running method: " + method);
                         platform::Variant result;
                         // The result variant is not read after the call.
                         platform::ThrowIfFailed(selector->RunMethod(
                             workspace, oid, method, host_.MainWindow(), -1, result));
                     });
}

bool CZOVezazuzeDoc::SpawnExecution(const std::string& kind, const std::string& serverReference) {
    // Stays false when client tools cannot be created or the spawn fails, because the RunOperation
    // result is dropped and started is the caller's only answer.
    bool started = false;
    RunOperation("CZOVezazuzeDoc::SpawnExecution", __LINE__, FailurePolicy::RefreshThenReportOnce,
                 [&](VXComException& scope) {
                     std::shared_ptr<IVXClientTools> tools = CreateClientTools(scope);
                     platform::ThrowIfFailed(tools->Spawn(
                         Workspace(scope), kind, platform::Variant(serverReference), started));
                 });
    return started;
}

HRESULT CZOVezazuzeDoc::LocatePipe(std::int32_t pipeOid) {
    pugi::xml_document diagrams;
    HRESULT hr = ReadDiagramsOfPipe(pipeOid, diagrams);
    // Returns hr both on failure and when there are no diagrams. In the second case hr is a
    // success and the user has already been told nothing was found.
    if (Failed(hr) || !diagrams.document_element().first_child()) {
        return hr;
    }
    // The whole list goes to the dialog as XML text, and each reference the user picks starts a
    // Diagram execution. The callback captures this, so the document must outlive the dialog's use
    // of it.
    host_.Dialogs().SelectDrawings(
        platform::XmlToString(diagrams),
        [this](const std::string& reference) { SpawnExecution("Diagram", reference); });
    return S_OK;
}

HRESULT CZOVezazuzeDoc::LocatePipeFirstDiagram(std::int32_t pipeOid) {
    pugi::xml_document diagrams;
    HRESULT hr = ReadDiagramsOfPipe(pipeOid, diagrams);
    if (Failed(hr) || !diagrams.document_element().first_child()) {
        return hr;
    }
    // At least one child is assured above. If the first child has no ServerReference attribute,
    // pugixml yields an empty string.
    SpawnExecution("Diagram",
                   diagrams.document_element().first_child().attribute("ServerReference").value());
    return S_OK;
}

HRESULT CZOVezazuzeDoc::ReadDiagramsOfPipe(std::int32_t pipeOid, pugi::xml_document& diagrams) {
    std::string reply;
    // Runs under the name LocatePipe for both callers, and it has no failure report of its own.
    HRESULT hr = RunOperation(
        "CZOVezazuzeDoc::LocatePipe", __LINE__, FailurePolicy::None, [&](VXComException& scope) {
            platform::ThrowIfFailed(Require(scope, Session().folderServices)
                                        .LocatePipe(Workspace(scope), pipeOid, reply));
        });
    // Checked only on success. A reply that does not parse, or whose root element has no child,
    // resets diagrams and shows one message, so callers get an empty document with a success hr.
    if (Succeeded(hr) &&
        (!platform::LoadXml(reply, diagrams) || !diagrams.document_element().first_child())) {
        diagrams.reset();
        ShowInformation("Not found on any diagrams");
    }
    return hr;
}

HRESULT CZOVezazuzeDoc::HighlightPipe(std::int32_t pipeOid) {
    return RunOperation(
        "CZOVezazuzeDoc::HighlightPipe", __LINE__, FailurePolicy::None, [&](VXComException& scope) {
            bool shown = false;
            platform::ThrowIfFailed(
                CreateClientTools(scope)->HighlightPipe(Workspace(scope), pipeOid, shown));
            // Nothing found is a success with a message, not an error.
            if (!shown) {
                ShowInformation("Not found on any diagrams");
            }
        });
}

HRESULT CZOVezazuzeDoc::HighlightComponent(std::int32_t pipeOid, std::int32_t componentOid) {
    return RunOperation("CZOVezazuzeDoc::HighlightComponent", __LINE__, FailurePolicy::None,
                        [&](VXComException& scope) {
                            bool shown = false;
                            platform::ThrowIfFailed(CreateClientTools(scope)->HighlightComponent(
                                Workspace(scope), pipeOid, componentOid, shown));
                            if (!shown) {
                                ShowInformation("Not found on any diagrams");
                            }
                        });
}

HRESULT CZOVezazuzeDoc::GetFilterList(std::string& reply, bool flag) {
    return RunOperation("CZOVezazuzeDoc::GetFilterList", __LINE__, FailurePolicy::ReportOnce,
                        [&](VXComException& scope) {
                            std::string answer;
                            platform::ThrowIfFailed(
                                Require(scope, Session().folderServices)
                                    .GetFilterList(Workspace(scope), flag ? 1 : 0, answer));
                            reply = std::move(answer);
                        });
}

HRESULT CZOVezazuzeDoc::GetFilterFolderContents(const std::string& filterName,
                                                const std::string& request,
                                                std::optional<std::string>& reply) {
    return RunOperation("CZOVezazuzeDoc::GetFilterFolderContents", __LINE__, FailurePolicy::None,
                        [&](VXComException& scope) {
                            // With no open workspace the lambda returns with reply unset and the
                            // run succeeds.
                            if (!Session().IsWorkspaceOpen()) {
                                return;
                            }
                            std::string answer;
                            // Filter contents are asked as folder 0, with the filter name in the
                            // second text slot of GetFolderContents.
                            platform::ThrowIfFailed(
                                Require(scope, Session().folderServices)
                                    .GetFolderContents(Session().CurrentWorkspace(), 0, request,
                                                       filterName, answer));
                            reply = std::move(answer);
                        });
}

HRESULT CZOVezazuzeDoc::GetPipeFolderContents(std::int32_t pipeOid, const std::string& request,
                                              std::optional<std::string>& reply) {
    return RunOperation("CZOVezazuzeDoc::GetPipeFolderContents", __LINE__,
                        FailurePolicy::ReportOnce, [&](VXComException& scope) {
                            if (!Session().IsWorkspaceOpen()) {
                                return;
                            }
                            std::string answer;
                            // Also uses folder 0, with the pipe's OID passed last.
                            platform::ThrowIfFailed(
                                Require(scope, Session().folderServices)
                                    .GetPipeFolderContents(Session().CurrentWorkspace(), 0, request,
                                                           pipeOid, answer));
                            reply = std::move(answer);
                        });
}

HRESULT CZOVezazuzeDoc::ImportXMpLantFile(std::int32_t targetFolderOid) {
    return RunChange(
        "CZOVezazuzeDoc::ImportXMpLantFile", __LINE__, FailurePolicy::ReportOnceAndRefresh,
        [&](VXComException& scope) {
            // The workspace is fetched before the file dialog, so a missing workspace fails before
            // the user is asked for a file.
            WorkspacePtr workspace = Workspace(scope);
            std::optional<std::string> file = platform::CurrentUiHost().ChooseOpenFile(
                {"Import XMpLant File", "", "", "XMpLant files (*.xml *.xmpl);;All files (*)"});
            // A cancelled file choice ends the lambda before the importer is created, and the run
            // succeeds.
            if (!file) {
                return;
            }
            std::shared_ptr<IVXXMpLantImport> importer;
            platform::ThrowIfFailed(platform::ComponentRegistry::Instance().CreateInstance(
                component_names::kXMpLantImport, importer));
            std::string message;
            platform::ThrowIfFailed(
                importer->ImportXMpLant(workspace, *file, targetFolderOid, message));
            // An empty import message shows nothing.
            if (!message.empty()) {
                ShowInformation(message);
            }
        });
}
