// Object operations of the document.
#include "document/case_order.h"
#include "document/doc_support.h"
#include "document/rename_request.h"
#include "document/vx_explorer_doc.h"
#include "platform/component_registry.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "platform/xml.h"
#include "server/claim_components.h"
#include "server/component_names.h"
#include "server/selector_components.h"
#include "server/workspace_session.h"

#include <pugixml.hpp>

using document_support::Require;

namespace {

// Object operations: creating, cloning, copying, claiming, unclaiming and deleting objects,
// reading and writing attributes, renaming, picking objects and showing properties. Each runs its
// work in a lambda under RunChange or RunOperation, using the session's object or folder services
// and components from the component registry. Creators return the new OID only on success and 0
// otherwise. Attribute reads send the user's case order from UserCaseOrder, and a successful
// attribute write notifies the host of the changed object. UpdateObject renames by building a
// request for SetObjectAttributes, so a rename passes through that method's own run and
// notification.
void ShowInformation(const std::string& text) {
    platform::CurrentUiHost().ShowMessage(
        {text, "", platform::MessageIcon::Information, platform::MessageButtons::Ok});
}

template <class Interface>
std::shared_ptr<Interface> CreateComponent(const char* name) {
    std::shared_ptr<Interface> component;
    if (Failed(platform::ComponentRegistry::Instance().CreateInstance(name, component))) {
        return nullptr;
    }
    return component;
}

} // namespace

std::int32_t CZOVezazuzeDoc::ObjectCreate() {
    std::int32_t newOid = 0;
    HRESULT hr = RunChange(
        "CZOVezazuzeDoc::ObjectCreate", __LINE__, FailurePolicy::ReportOnce,
        [&](VXComException& scope) {
            std::shared_ptr<IVXClassSelector> selector;
            platform::ThrowIfFailed(platform::ComponentRegistry::Instance().CreateInstance(
                component_names::kClassSelector, selector));
            WorkspacePtr workspace = Workspace(scope);
            // The root class and the flag are set before Show, so they apply to the dialog the
            // user sees.
            platform::ThrowIfFailed(selector->SetRootClass("FolderItem"));
            platform::ThrowIfFailed(selector->SetFlag(false));
            bool ok = false;
            platform::ThrowIfFailed(selector->Show(workspace, host_.MainWindow(), ok));
            // A cancelled dialog or an empty class name returns with newOid still 0 in a
            // successful run, so the caller gets 0 just as for a failure.
            if (!ok) {
                return;
            }
            std::string className;
            platform::ThrowIfFailed(selector->GetSelectedClassName(1, className));
            if (className.empty()) {
                return;
            }
            platform::ThrowIfFailed(Require(scope, Session().objectServices)
                                        .ObjectCreate(workspace, className, "", newOid));
        });
    return Succeeded(hr) ? newOid : 0;
}

std::int32_t CZOVezazuzeDoc::ObjectClone(std::int32_t oid) {
    std::int32_t newOid = 0;
    HRESULT hr =
        RunChange("CZOVezazuzeDoc::ObjectClone", __LINE__, FailurePolicy::ReportOnceAndRefresh,
                  [&](VXComException& scope) {
                      platform::ThrowIfFailed(Require(scope, Session().objectServices)
                                                  .ObjectClone(Workspace(scope), oid, newOid));
                  });
    return Succeeded(hr) ? newOid : 0;
}

std::int32_t CZOVezazuzeDoc::ObjectCopy(std::int32_t oid) {
    std::int32_t newOid = 0;
    HRESULT hr = RunChange(
        "CZOVezazuzeDoc::ObjectCopy", __LINE__, FailurePolicy::ReportOnceAndRefresh,
        [&](VXComException& scope) {
            platform::ThrowIfFailed(
                Require(scope, Session().objectServices).ObjectCopy(Workspace(scope), oid, newOid));
        });
    return Succeeded(hr) ? newOid : 0;
}

std::int32_t CZOVezazuzeDoc::ClaimObject(std::int32_t oid, const std::string* text) {
    std::int32_t resultOid = 0;
    HRESULT hr =
        RunChange("CZOVezazuzeDoc::ClaimObject", __LINE__, FailurePolicy::ReportOnceAndRefresh,
                  [&](VXComException& scope) {
                      // A dialog that cannot be created shows a message and returns normally, so
                      // the result is 0 without a failed run.
                      auto dialog = CreateComponent<IVXClaimDialog>(component_names::kClaimDialog);
                      if (!dialog) {
                          platform::GetErrorInfo();
                          ShowInformation("Unable to create the Claim dialog instance");
                          return;
                      }
                      WorkspacePtr workspace = Workspace(scope);
                      platform::ThrowIfFailed(dialog->Initialise(
                          workspace, oid, text ? platform::Variant(*text) : platform::Variant()));
                      bool ok = false;
                      platform::ThrowIfFailed(dialog->ShowModal(host_.MainWindow(), ok));
                      if (!ok) {
                          return;
                      }
                      // Apply runs only after the user confirmed, and the result OID is read only
                      // after Apply.
                      platform::ThrowIfFailed(
                          dialog->Apply(workspace, platform::Variant(), platform::Variant()));
                      platform::ThrowIfFailed(dialog->GetResultOid(resultOid));
                  });
    return Succeeded(hr) ? resultOid : 0;
}

HRESULT CZOVezazuzeDoc::UnClaimObject(std::int32_t oid) {
    return RunChange("CZOVezazuzeDoc::UnClaimObject", __LINE__, FailurePolicy::ReportOnceAndRefresh,
                     [&](VXComException& scope) {
                         auto dialog =
                             CreateComponent<IVXUnclaimDialog>(component_names::kUnclaimDialog);
                         if (!dialog) {
                             platform::GetErrorInfo();
                             ShowInformation("Unable to create the UnClaim dialog instance");
                             return;
                         }
                         WorkspacePtr workspace = Workspace(scope);
                         bool claimed = false;
                         // The claim state is checked before the dialog is shown. An already
                         // unclaimed object gets a message instead, and the run counts as a
                         // success.
                         platform::ThrowIfFailed(dialog->IsClaimed(workspace, oid, claimed));
                         if (!claimed) {
                             ShowInformation("This object is already unclaimed");
                             return;
                         }
                         bool ok = false;
                         platform::ThrowIfFailed(dialog->ShowModal(host_.MainWindow(), ok));
                         // Cancelling leaves the object as it was, and the run still succeeds.
                         if (ok) {
                             platform::ThrowIfFailed(dialog->Apply(workspace, platform::Variant()));
                         }
                     });
}

HRESULT CZOVezazuzeDoc::DeleteObjects(const platform::Variant& oids) {
    // The variant is dereferenced into a local before the run, and the lambda passes that local to
    // the services.
    platform::Variant copy = oids.Deref();
    return RunChange(
        "CZOVezazuzeDoc::DeleteObjects", __LINE__, FailurePolicy::RefreshThenReportOnce,
        [&](VXComException& scope) {
            platform::ThrowIfFailed(
                Require(scope, Session().objectServices).DeleteObjects(Workspace(scope), copy));
        });
}

HRESULT CZOVezazuzeDoc::GetObjectAttributes(std::int32_t oid, const std::string& text, bool showAll,
                                            bool showAssociations, bool showSystem,
                                            bool showDeprecated, bool useDefaultClassView,
                                            const std::string& unitSet,
                                            const std::string& classView, const std::string& text2,
                                            const std::string& text3, std::string& reply) {
    return RunOperation(
        "CZOVezazuzeDoc::GetObjectAttributes", __LINE__, FailurePolicy::ReportOnceAndRefresh,
        [&](VXComException& scope) {
            bool showAllCases = false;
            // Case ids and the show-all flag are read from the user's stored order for this
            // workspace on every call.
            std::shared_ptr<platform::VariantArray> caseIds = UserCaseOrder(showAllCases);
            std::string answer;
            platform::ThrowIfFailed(
                Require(scope, Session().folderServices)
                    .GetObjectAttributes(Workspace(scope), oid, text, showAll, showAssociations,
                                         showSystem, showDeprecated, useDefaultClassView, unitSet,
                                         classView, text2, text3, *caseIds, showAllCases, answer));
            reply = std::move(answer);
        });
}

std::shared_ptr<platform::VariantArray> CZOVezazuzeDoc::UserCaseOrder(bool& showAllCases) {
    std::vector<std::int32_t> ids;
    // showAllCases is true only when GetCaseOrder answers exactly "1"; any other answer, including
    // an empty one, gives false.
    showAllCases = GetCaseOrder(Session().workspaceName, ids) == "1";
    // The array starts empty and gains one Int32 variant per id, in order. With no ids, the server
    // receives an empty array.
    auto array = std::make_shared<platform::VariantArray>(0);
    for (std::int32_t id : ids) {
        array->Append(platform::Variant(id));
    }
    return array;
}

HRESULT CZOVezazuzeDoc::SetObjectAttributes(std::int32_t oid, const std::string& update) {
    HRESULT hr = RunChange(
        "CZOVezazuzeDoc::SetObjectAttributes", __LINE__, FailurePolicy::AlwaysAndRefresh,
        [&](VXComException& scope) {
            // The result is kept rather than thrown at once, so a type mismatch can carry a
            // readable message.
            HRESULT result = Require(scope, Session().folderServices)
                                 .SetObjectAttributes(update, Workspace(scope));
            if (result == DISP_E_TYPEMISMATCH) {
                // The server's error is the thread's current one: ours goes in front of it.
                scope.Raise(VX_HERE, result,
                            "There was a type mismatch between the attribute and the data value "
                            "entered");
            }
            platform::ThrowIfFailed(result);
        });
    // The host hears of oid only after a successful write.
    if (Succeeded(hr)) {
        host_.NotifyObjectChanged(oid);
    }
    return hr;
}

HRESULT CZOVezazuzeDoc::UpdateObject(std::int32_t oid, const std::string& newName) {
    // A failed write passes through two runs. SetObjectAttributes handles it under its own policy,
    // then the raise below hands the same HRESULT to this run's policy.
    HRESULT setResult = S_OK;
    return RunOperation("CZOVezazuzeDoc::UpdateObject", __LINE__,
                        FailurePolicy::RefreshThenReportOnce, [&](VXComException& scope) {
                            // BuildRenameRequest turns the new name into the update text that
                            // SetObjectAttributes sends.
                            setResult = SetObjectAttributes(oid, BuildRenameRequest(oid, newName));
                            if (Failed(setResult)) {
                                scope.Raise(VX_HERE, setResult);
                            }
                        });
}

HRESULT CZOVezazuzeDoc::SelectFilteredObject(const std::string& className,
                                             const std::string& secondText, std::string& selection,
                                             std::int32_t value, std::int32_t secondValue) {
    return RunOperation(
        "CZOVezazuzeDoc::SelectFilteredObject", __LINE__, FailurePolicy::None,
        [&](VXComException& scope) {
            // A closed workspace is raised with its own message before the selector is created.
            WorkspacePtr workspace = OpenWorkspace(scope, "Workspace is not currently open");
            std::shared_ptr<IVXObjectSelector> selector;
            platform::ThrowIfFailed(platform::ComponentRegistry::Instance().CreateInstance(
                component_names::kObjectSelector, selector));
            platform::ThrowIfFailed(selector->SetClass(className));
            platform::ThrowIfFailed(selector->SetSecondText(secondText));
            platform::ThrowIfFailed(selector->SetInteger(value));
            platform::ThrowIfFailed(selector->SetSecondInteger(secondValue));
            platform::ThrowIfFailed(selector->SetThirdText("None"));
            bool ok = false;
            platform::ThrowIfFailed(selector->Show(workspace, host_.MainWindow(), ok));
            // selection is written only when the user confirms; on cancel it keeps what the caller
            // passed in.
            if (ok) {
                platform::ThrowIfFailed(selector->GetSelection(selection));
            }
        });
}

HRESULT CZOVezazuzeDoc::ShowObjectProperties(std::int32_t oid) {
    return RunOperation("CZOVezazuzeDoc::ShowObjectProperties", __LINE__,
                        FailurePolicy::ReportOnceAndRefresh, [&](VXComException& scope) {
                            WorkspacePtr workspace = Workspace(scope);
                            std::string reply;
                            platform::ThrowIfFailed(
                                Require(scope, Session().folderServices)
                                    .ShowObjectProperties(workspace, oid, reply));
                            // The server's properties text is passed to the host dialog with the
                            // workspace and oid. The dialog is reached only when the server call
                            // succeeded.
                            host_.Dialogs().ShowObjectProperties(workspace, oid, reply);
                        });
}
