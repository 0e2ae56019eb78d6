// Case operations of the document.
#include "document/case_order.h"
#include "document/doc_support.h"
#include "document/vx_explorer_doc.h"
#include "platform/component_registry.h"
#include "platform/ui_host.h"
#include "server/case_components.h"
#include "server/component_names.h"
#include "server/workspace_session.h"

using document_support::Require;

namespace {

// Creation goes through the component registry; a failed CreateInstance is thrown by ThrowIfFailed
// rather than returned, so callers get a selector or leave their operation.
std::shared_ptr<IVXCaseSelector> CreateCaseSelector() {
    std::shared_ptr<IVXCaseSelector> selector;
    platform::ThrowIfFailed(platform::ComponentRegistry::Instance().CreateInstance(
        component_names::kCaseSelector, selector));
    return selector;
}

// Packs the oids into a variant array in the caller's order; an empty vector gives an empty array.
// Callers dereference the returned pointer inside the server call's expression, and that temporary
// lives until the full expression ends, so the array outlives the call.
std::unique_ptr<platform::VariantArray> OidArray(const std::vector<std::int32_t>& oids) {
    auto array = std::make_unique<platform::VariantArray>(0);
    for (std::int32_t oid : oids) {
        array->Append(platform::Variant(oid));
    }
    return array;
}

} // namespace

HRESULT CZOVezazuzeDoc::ObjectCaseCopy(const std::vector<std::int32_t>& oids) {
    return RunChange(
        "CZOVezazuzeDoc::ObjectCaseCopy", __LINE__, FailurePolicy::ReportOnceAndRefresh,
        [&](VXComException& scope) {
            WorkspacePtr workspace = Workspace(scope);
            std::shared_ptr<IVXCaseSelector> selector = CreateCaseSelector();
            // Clearing before adding makes the selector list exactly the given objects, whatever
            // it held before.
            platform::ThrowIfFailed(selector->Clear(0));
            for (std::int32_t oid : oids) {
                platform::ThrowIfFailed(selector->AddObject(oid));
            }
            // Single-object mode is on only when exactly one oid is given; an empty list and a
            // list of several both leave it off.
            platform::ThrowIfFailed(selector->SetSingleObject(oids.size() == 1));
            platform::ThrowIfFailed(selector->Load(workspace));
            std::int32_t count = 0;
            platform::ThrowIfFailed(selector->GetCaseCount(count));
            // With fewer than two cases there is no distinct source and target, so the user is
            // told and nothing is copied.
            if (count < 2) {
                platform::CurrentUiHost().ShowMessage({"Cannot copy case. Only one case defined.",
                                                       "", platform::MessageIcon::Information,
                                                       platform::MessageButtons::Ok});
                return;
            }
            // Both dialogs reuse the same loaded selector and only change its title; the selected
            // case name is read only when the user confirmed, so a cancelled dialog leaves
            // caseName empty.
            auto choose = [&](const char* title, std::string& caseName) {
                platform::ThrowIfFailed(selector->SetTitle(title));
                bool ok = false;
                platform::ThrowIfFailed(selector->Show(workspace, host_.MainWindow(), ok));
                if (ok) {
                    platform::ThrowIfFailed(selector->GetSelectedCase(1, caseName));
                }
                return ok;
            };
            std::string fromCase;
            std::string toCase;
            // The || short-circuits: the target dialog appears only after a source was chosen, and
            // cancelling either dialog returns with every object untouched.
            if (!choose("Copy From Case", fromCase) || !choose("Copy To Case", toCase)) {
                return;
            }
            IVXObjectServices& services = Require(scope, Session().objectServices);
            // The same source and target pair is applied to each oid in order; the first failed
            // copy throws, and the later oids are not attempted.
            for (std::int32_t oid : oids) {
                platform::ThrowIfFailed(
                    services.ObjectCaseCopy(workspace, oid, "", fromCase, toCase));
            }
        });
}

HRESULT CZOVezazuzeDoc::ObjectCaseRemove(std::int32_t oid) {
    return RunChange("CZOVezazuzeDoc::ObjectCaseRemove", __LINE__,
                     FailurePolicy::ReportOnceAndRefresh, [&](VXComException& scope) {
                         WorkspacePtr workspace = Workspace(scope);
                         std::shared_ptr<IVXCaseSelector> selector = CreateCaseSelector();
                         // Unlike copying, there is no case count check: the selector opens at
                         // once for this single object, and cancelling returns without removing
                         // anything.
                         platform::ThrowIfFailed(selector->Clear(0));
                         platform::ThrowIfFailed(selector->AddObject(oid));
                         bool ok = false;
                         platform::ThrowIfFailed(selector->Show(workspace, host_.MainWindow(), ok));
                         if (!ok) {
                             return;
                         }
                         std::string caseName;
                         platform::ThrowIfFailed(selector->GetSelectedCase(1, caseName));
                         platform::ThrowIfFailed(Require(scope, Session().objectServices)
                                                     .ObjectCaseRemove(workspace, oid, caseName));
                     });
}

// Returns true only when the user confirmed and the name was read; a cancel and a failure both
// give false, so callers cannot tell them apart from the result.
bool CZOVezazuzeDoc::PickCase(std::string& caseName) {
    bool picked = false;
    HRESULT hr = RunOperation(
        "CZOVezazuzeDoc::PickCase", __LINE__, FailurePolicy::ReportOnce,
        [&](VXComException& scope) {
            WorkspacePtr workspace = Workspace(scope);
            std::shared_ptr<IVXCasePicker> picker;
            platform::ThrowIfFailed(platform::ComponentRegistry::Instance().CreateInstance(
                component_names::kCasePicker, picker));
            // The picker is initialised before it is shown; the name is written into caseName only
            // on OK, so on false the caller's string is left as it was.
            platform::ThrowIfFailed(picker->Initialise(0));
            bool ok = false;
            platform::ThrowIfFailed(picker->ShowSelection(workspace, host_.MainWindow(), ok));
            if (ok) {
                platform::ThrowIfFailed(picker->GetSelectedName(0, caseName));
                picked = true;
            }
        });
    // A failed operation leaves error info behind; it is fetched here so it does not linger for a
    // later call.
    if (Failed(hr)) {
        platform::GetErrorInfo(); // shown
    }
    return picked;
}

HRESULT CZOVezazuzeDoc::SetGoverningCase(const std::string& caseName,
                                         const std::vector<std::int32_t>& oids) {
    return RunChange("CZOVezazuzeDoc::SetGoverningCase", __LINE__,
                     FailurePolicy::ReportOnceAndRefresh, [&](VXComException& scope) {
                         // One server call sets the named case as governing for all the oids at
                         // once, rather than one call per object.
                         platform::ThrowIfFailed(
                             Require(scope, Session().objectServices)
                                 .SetGoverningCase(Workspace(scope), caseName, *OidArray(oids)));
                     });
}

HRESULT CZOVezazuzeDoc::ResetGoverningCase(const std::vector<std::int32_t>& oids) {
    return RunChange("CZOVezazuzeDoc::ResetGoverningCase", __LINE__,
                     FailurePolicy::ReportOnceAndRefresh, [&](VXComException& scope) {
                         platform::ThrowIfFailed(
                             Require(scope, Session().objectServices)
                                 .ResetGoverningCase(Workspace(scope), *OidArray(oids)));
                     });
}

HRESULT CZOVezazuzeDoc::CreateLocalCase(const std::string& caseName,
                                        const std::vector<std::int32_t>& oids) {
    return RunChange("CZOVezazuzeDoc::CreateLocalCase", __LINE__,
                     FailurePolicy::ReportOnceAndRefresh, [&](VXComException& scope) {
                         std::int32_t caseId = 0;
                         // The server fills caseId; on failure ThrowIfFailed leaves the lambda
                         // before AddNewCase, so no case is recorded locally unless the server
                         // created it.
                         platform::ThrowIfFailed(Require(scope, Session().objectServices)
                                                     .CreateLocalCase(Workspace(scope), caseName,
                                                                      *OidArray(oids), caseId));
                         // The new case is recorded under the session's workspace name, with the
                         // id the server returned.
                         AddNewCase(Session().workspaceName, caseName, caseId);
                     });
}
