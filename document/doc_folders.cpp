// Folder operations of the document.
#include "document/doc_support.h"
#include "document/vx_explorer_doc.h"
#include "platform/text.h"
#include "server/workspace_session.h"

using document_support::Require;

// Folder operations of the document, each a call into the session's folder or object services.
// Reads run under RunOperation and edits under RunChange, with a VXComException scope that gathers
// failures. Readers move the server's text into an out parameter only after the call returns;
// creators return the new OID, or 0 on failure. Folder OID -2 is special: its contents are
// requested as folder 0, and adding objects to it does nothing. Class and object name lookups
// absorb failures into an empty string, and class names are cached per session.
HRESULT CZOVezazuzeDoc::GetSubFolders(std::int32_t parentOid, std::int32_t levels,
                                      std::string& reply) {
    return RunOperation(
        "CZOVezazuzeDoc::GetSubFolders", __LINE__, FailurePolicy::None, [&](VXComException& scope) {
            WorkspacePtr workspace =
                OpenWorkspace(scope, "Workspace connection is not currently open");
            // The answer is filled into a local and moved into reply only after the call, so a
            // failing server call leaves reply as the caller passed it.
            std::string answer;
            platform::ThrowIfFailed(Require(scope, Session().folderServices)
                                        .GetSubFolders(workspace, parentOid, levels, answer));
            reply = std::move(answer);
        });
}

HRESULT CZOVezazuzeDoc::GetFolderContents(std::int32_t folderOid, const std::string* request,
                                          const std::string* secondRequest,
                                          std::optional<std::string>& reply) {
    return RunOperation(
        "CZOVezazuzeDoc::GetFolderContents", __LINE__, FailurePolicy::ReportOnceAndRefresh,
        [&](VXComException& scope) {
            // With no open workspace the lambda returns before any call. The run ends as a success
            // with reply left unset, whereas GetSubFolders asks OpenWorkspace with an error text.
            if (!Session().IsWorkspaceOpen()) {
                return;
            }
            std::string answer;
            // Folder -2 is sent as 0, and absent request texts go as empty strings. For example,
            // (-2, nullptr, nullptr) asks the server for folder 0 with two empty texts.
            platform::ThrowIfFailed(
                Require(scope, Session().folderServices)
                    .GetFolderContents(Session().CurrentWorkspace(),
                                       folderOid == -2 ? 0 : folderOid,
                                       request ? *request : std::string(),
                                       secondRequest ? *secondRequest : std::string(), answer));
            reply = std::move(answer);
        });
}

std::int32_t CZOVezazuzeDoc::NewFolder(const std::string& className, const std::string& displayName,
                                       std::int32_t parentOid) {
    std::int32_t newOid = 0;
    HRESULT hr =
        RunChange("CZOVezazuzeDoc::NewFolder", __LINE__, FailurePolicy::AlwaysRefreshOnce,
                  [&](VXComException& scope) {
                      platform::ThrowIfFailed(Require(scope, Session().folderServices)
                                                  .NewFolder(className, displayName, parentOid,
                                                             Workspace(scope), newOid));
                  });
    return Succeeded(hr) ? newOid : 0;
}

HRESULT CZOVezazuzeDoc::DeleteFoldersOnly(std::int32_t folderOid) {
    return RunChange("CZOVezazuzeDoc::DeleteFoldersOnly", __LINE__, FailurePolicy::Always,
                     [&](VXComException& scope) {
                         platform::ThrowIfFailed(
                             Require(scope, Session().objectServices)
                                 .DeleteObjects(Workspace(scope), platform::Variant(folderOid)));
                     });
}

HRESULT CZOVezazuzeDoc::DeleteFolderAndContents(const platform::VariantArray& folders) {
    return RunChange(
        "CZOVezazuzeDoc::DeleteFolderAndContents", __LINE__, FailurePolicy::Always,
        [&](VXComException& scope) {
            IVXFolderServices& services = Require(scope, Session().folderServices);
            WorkspacePtr workspace = Workspace(scope);
            // Folders before a failing one stay deleted; each is its own
            // server transaction.
            for (const platform::Variant& item : folders.Items()) {
                platform::Variant oid;
                // Items may be variants of any type; one that cannot be converted to a 32-bit
                // integer stops the loop just as a failed delete does.
                platform::ThrowIfFailed(platform::ChangeType(item, platform::VarType::Int32, oid));
                platform::ThrowIfFailed(services.DeleteFolderAndContents(workspace, oid.Int()));
            }
        });
}

HRESULT CZOVezazuzeDoc::AddObjectsToFolder(std::int32_t folderOid, const std::string& oidList) {
    // -2 is answered with S_OK before any server call, and the views are not refreshed.
    if (folderOid == -2) {
        return S_OK;
    }
    HRESULT hr = RunChange(
        "CZOVezazuzeDoc::AddObjectsToFolder", __LINE__, FailurePolicy::None,
        [&](VXComException& scope) {
            // When the text yields no OIDs, the lambda returns without a server call, though the
            // views below are still refreshed.
            std::vector<std::int32_t> oids = document_support::ReadOidList(oidList);
            if (oids.empty()) {
                return;
            }
            platform::ThrowIfFailed(Require(scope, Session().folderServices)
                                        .AddObjectsToFolder(Workspace(scope), folderOid,
                                                            *document_support::MakeOidArray(oids)));
        });
    // Placed outside the lambda, so the views refresh after success, failure and the empty-list
    // return alike.
    host_.RefreshAllViews();
    return hr;
}

HRESULT CZOVezazuzeDoc::RemoveFromFolder(std::int32_t folderOid,
                                         std::unique_ptr<platform::VariantArray> oids,
                                         FailurePolicy policy) {
    return RunChange(
        "CZOVezazuzeDoc::RemoveFromFolder", __LINE__, policy, [&](VXComException& scope) {
            if (!oids) {
                // A null array is raised as E_POINTER in the scope, so it meets the caller's
                // chosen policy like any server failure.
                scope.Raise(VX_HERE, E_POINTER);
            }
            platform::ThrowIfFailed(Require(scope, Session().folderServices)
                                        .RemoveFromFolder(Workspace(scope), folderOid, *oids));
        });
}

HRESULT CZOVezazuzeDoc::PasteFolderContents(std::int32_t targetFolderOid, const std::string& items,
                                            std::int32_t pasteType) {
    HRESULT hr = RunChange(
        "CZOVezazuzeDoc::PasteFolderContents", __LINE__, FailurePolicy::None,
        [&](VXComException& scope) {
            std::string request = document_support::PasteRequest(targetFolderOid, pasteType, items);
            platform::ThrowIfFailed(
                Require(scope, Session().folderServices).PasteObjects(request, Workspace(scope)));
        });
    // Unlike AddObjectsToFolder, the views are refreshed here only when the paste succeeded.
    if (Succeeded(hr)) {
        host_.RefreshAllViews();
    }
    return hr;
}

std::string CZOVezazuzeDoc::GetClassNameFromOid(std::int32_t oid) {
    // Zero and negative OIDs answer empty without touching the cache or the server.
    if (oid <= 0) {
        return {};
    }
    // Only names fetched successfully are stored below, so a failed lookup is tried again on the
    // next call.
    if (std::optional<std::string> cached = Session().CachedClassName(oid)) {
        return *cached;
    }
    std::string className;
    // A local scope takes the place of the run helpers: VX_CATCH_ALL collects any failure into
    // scope.hr, and nothing is reported.
    VXComException scope("CZOVezazuzeDoc::GetClassNameFromOid");
    try {
        platform::ThrowIfFailed(Require(scope, Session().objectServices)
                                    .GetClassName(Workspace(scope), oid, className));
        Session().StoreClassName(oid, className);
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        platform::GetErrorInfo(); // absorbed: the answer is simply unknown
        return {};
    }
    return className;
}

std::string CZOVezazuzeDoc::GetFolderClass(std::int32_t folderOid) {
    // The root has no OID of its own on this side: the requests call it folder 0.
    return folderOid == 0 ? std::string("Folder") : GetClassNameFromOid(folderOid);
}

std::string CZOVezazuzeDoc::GetObjectName(std::int32_t oid) {
    // Follows the same pattern as GetClassNameFromOid but has no cache, so every call with a
    // positive OID reaches the server.
    if (oid <= 0) {
        return {};
    }
    std::string name;
    VXComException scope("CZOVezazuzeDoc::GetObjectName");
    try {
        platform::ThrowIfFailed(
            Require(scope, Session().objectServices).GetObjectName(Workspace(scope), oid, name));
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        platform::GetErrorInfo(); // absorbed: a caption without the name is no failure
        return {};
    }
    return name;
}

void CZOVezazuzeDoc::ShowFolder(std::int32_t folderOid) {
    host_.ShowFolder(folderOid);
}

void CZOVezazuzeDoc::ShowFilter(const std::string& filterName) {
    host_.ShowFilter(filterName);
}
