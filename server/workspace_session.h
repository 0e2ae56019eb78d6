#pragma once

#include "server/auxiliary_services.h"
#include "server/class_services.h"
#include "server/exchange_services.h"
#include "server/field_formatter.h"
#include "server/file_services.h"
#include "server/folder_services.h"
#include "server/history_services.h"
#include "server/object_services.h"
#include "server/session_window.h"
#include "server/workspace_wrapper.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Command that opens the connect dialog; posted at start-up when no workspace was named.
inline constexpr std::int32_t ID_FILE_OPEN_WORKSPACE = 32830;

// The one workspace session of the client, kept by the main frame: the workspace object
// and its events (through the wrapper), the session texts, the server interfaces, the
// cached questions and the class name cache. Free of widgets: what it needs of a window
// goes through ISessionWindow.
struct VXComException;

class CWorkspaceSession : public CVXWorkspaceWrapper {
public:
    explicit CWorkspaceSession(ISessionWindow& window) : window_(window) {}
    ~CWorkspaceSession() override;

    // Session texts; `workspaceName` is empty exactly while no workspace is open.
    std::string workspaceName;
    std::string userName;
    std::string serverName;
    std::string protocol;
    std::int32_t integrationMode = 1;
    bool managementRestricted = false;
    bool viewAttributesModifiable = false;

    // Server interfaces, held while a workspace is open (class services stay held).
    std::shared_ptr<IVXObjectServices> objectServices;
    std::shared_ptr<IVXFolderServices> folderServices;
    std::shared_ptr<IVXFileServices> fileServices;
    std::shared_ptr<IVXHistoryServices> historyServices;
    std::shared_ptr<IVXAuxiliaryServices> auxiliaryServices;
    std::shared_ptr<IVXFieldFormatter> fieldFormatter;
    std::shared_ptr<IVXClassServices> classServices;
    // The engineering framework: created by the first framework command, dropped when the
    // workspace closes or opens again.
    std::shared_ptr<IVXEngineeringFramework> framework;

    // The workspace object, created and advised on first use; failures throw ComError.
    WorkspacePtr GetWorkspace();
    // The workspace object if one exists, without creating it.
    const WorkspacePtr& CurrentWorkspace() const { return workspace_; }
    // Whether the workspace object exists and reports the open state.
    bool IsWorkspaceOpen() const;

    // Lets the user choose a workspace in the connector's dialog; throws ComError.
    bool ConnectWorkspace(const std::string& applicationTitle, std::int32_t ownerWindow);
    // Reads the session and creates the server interfaces for a connected, open workspace.
    HRESULT OpenWorkspace();
    void GetModifyViewAttrPriviledge();
    // Reads the integration mode again (the exchange hub may have been set or cleared): the
    // framework component is dropped, and the framework menu follows the mode.
    void ReadIntegrationMode();

    // The three workspace commands.
    void OnFileOpenWorkspace();
    void OnFileRefreshWorkspace();
    void OnFileCloseWorkspace();
    bool CanOpenWorkspace() const { return workspaceName.empty(); }
    bool HasOpenWorkspace() const { return !workspaceName.empty(); }

    // Start-up: opens the named workspace, or posts the open command after 400 ms.
    void OpenAtStartup(const std::optional<std::string>& workspaceName);

    // Asks the workspace whether another client changed it; true when it did. Views are
    // refreshed then, so what the user sees follows the other client's changes.
    bool PollOutsideChanges();

    // Status pane texts.
    std::string ServerPaneText() const;
    std::string UserPaneText() const;

    // Events as the main frame handles them.
    void OnCompleteDataServiceCall(const std::shared_ptr<IVXDataServiceCall>& call) override;
    void OnStatusMessage(const std::string& text) override;
    void OnWarningMessage(const std::string& text) override;
    void OnErrorMessage(const std::string& text) override;

    // Cached questions. The first three keep the server's reply about a second after its
    // last use, IsDerived until the workspace is refreshed or closed. Server failures
    // throw ComError and cache nothing.
    bool CanDeleteFolder(std::int32_t folderOid);
    std::string GetDocumentFolderContentDeep(std::int32_t folderOid);
    std::string GetFolderInfoForPbs(std::int32_t folderOid);
    // False without asking when either name is empty.
    bool IsDerived(const std::string& className, const std::string& baseClassName);
    // A reply in the expiring cache under `key`, fetched on a miss (an empty reply is
    // never kept, so it is fetched again next time).
    std::string CachedReply(const std::string& key, const std::function<std::string()>& fetch);
    // Drops one expiring entry, after a change that makes it stale.
    void ForgetReply(const std::string& key);
    void ClearReplyCache();
    void ClearDerivationCache();

    // The class name cache: OID to class name, emptied on refresh and after a class change.
    std::optional<std::string> CachedClassName(std::int32_t oid) const;
    void StoreClassName(std::int32_t oid, const std::string& className);
    void ClearClassNameCache();

    ISessionWindow& Window() { return window_; }

private:
    void ReadRootFolders(VXComException& scope, pugi::xml_document& subFolders);
    // The steps every opening ends with, once the workspace object is open.
    void CompleteOpening(VXComException& scope);
    void ClearSessionTexts();
    void ReleaseServices();

    ISessionWindow& window_;
    mutable std::mutex classNamesMutex_;
    std::map<std::int32_t, std::string> classNames_;
};
