/*
 * Runs the client's one workspace session: opening a workspace (from the connect dialog, or by
 * name at start-up), refreshing it, closing it, and handling the server events the wrapper
 * forwards. Each command body runs inside a VXComException scope. VX_CATCH_ALL catches its
 * failures, and the command then shows them over the owner window. An opening runs connect or
 * open-by-name, then the workspace's Open, then CompleteOpening. CompleteOpening calls
 * OpenWorkspace to read the session texts, create the server interfaces and fill the trees, then
 * reads privileges and refreshes the views. Closing runs the other way: the window stops its work,
 * the wrapper closes the workspace and unadvises, then services, texts and caches are dropped.
 */
#include "server/workspace_session.h"

#include "foundation/com_exception.h"
#include "platform/com_error.h"
#include "platform/component_registry.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "platform/xml.h"
#include "server/component_names.h"
#include "server/update_kinds.h"
#include "server/workspace_connector.h"

#include <pugixml.hpp>

namespace {

constexpr const char* kApplicationTitle = "Vireruzud Azezazaz";
constexpr const char* kFrameworkMenu = "&VuzirAvavo";
constexpr std::int32_t kStartupOpenDelayMs = 400;

// Creates the component only while the pointer is empty, so a second OpenWorkspace keeps what it
// already holds. classServices is never reset by ReleaseServices, so it survives a close and is
// reused on the next open.
template <class Interface>
void CreateIfMissing(std::shared_ptr<Interface>& held, const char* name) {
    if (!held) {
        held = platform::CreateComponent<Interface>(name);
    }
}

// Shows a server-sent message through the current UI host with one OK button; the icon is the only
// difference between warnings and errors.
void ShowServerMessage(const std::string& text, platform::MessageIcon icon) {
    platform::CurrentUiHost().ShowMessage({text, "", icon, platform::MessageButtons::Ok});
}

} // namespace

// CloseSession can throw, and an exception leaving a destructor would end the program, so
// everything is swallowed here.
CWorkspaceSession::~CWorkspaceSession() {
    try {
        CloseSession();
    } catch (...) {
        // A frame being destroyed has nobody left to tell.
    }
}

// Creates the workspace object lazily and advises its events at once, so events raised during the
// first connect reach the session. If AdviseEvents throws, workspace_ stays set with advised_
// false, and the next AdviseEvents call tries again.
WorkspacePtr CWorkspaceSession::GetWorkspace() {
    if (!workspace_) {
        workspace_ = platform::CreateComponent<IVXWorkspace>(component_names::kWorkspace);
        AdviseEvents();
    }
    return workspace_;
}

bool CWorkspaceSession::IsWorkspaceOpen() const {
    std::int32_t state = 0;
    // The short-circuit keeps GetState from being called on a null object. If GetState fails,
    // state stays 0 and the result is false.
    return workspace_ && Succeeded(workspace_->GetState(state)) && state == kWorkspaceStateOpen;
}

bool CWorkspaceSession::ConnectWorkspace(const std::string& applicationTitle,
                                         std::int32_t ownerWindow) {
    // An empty title leaves the workspace object's application name as it was.
    if (!applicationTitle.empty()) {
        platform::ThrowIfFailed(GetWorkspace()->SetApplicationName(applicationTitle));
    }
    std::shared_ptr<IVXWorkspaceConnector> connector;
    HRESULT hr = platform::ComponentRegistry::Instance().CreateInstance(
        component_names::kWorkspaceConnector, connector);
    // E_NOINTERFACE and a success that yields no object both become E_POINTER, so the throw below
    // covers every "no usable connector" case and connector is never used while null.
    if (hr == E_NOINTERFACE || (Succeeded(hr) && !connector)) {
        hr = E_POINTER;
    }
    platform::ThrowIfFailed(hr);
    bool connected = false;
    // connected stays false when the user leaves the dialog without choosing; callers then return
    // without opening.
    platform::ThrowIfFailed(connector->Connect(GetWorkspace(), ownerWindow, connected));
    return connected;
}

// Failures are collected in scope and returned as an HRESULT instead of thrown; CompleteOpening
// turns a failure back into a raise in its caller's scope.
HRESULT CWorkspaceSession::OpenWorkspace() {
    VXComException scope("CMainFrame::OpenWorkspace");
    try {
        {
            platform::WaitCursor wait;
            if (!workspace_) {
                scope.Raise(VX_HERE, E_POINTER);
            }
            platform::ThrowIfFailed(workspace_->GetName(workspaceName));
            // Cleared before anything of the new workspace can ask for names, so no entry from the
            // previous workspace answers an OID here.
            ClearClassNameCache();

            CreateIfMissing(objectServices, component_names::kObjectServices);
            CreateIfMissing(folderServices, component_names::kFolderServices);
            CreateIfMissing(fileServices, component_names::kFileServices);
            CreateIfMissing(historyServices, component_names::kHistoryServices);
            // The auxiliary services and the field formatter are bound to workspace_ only when
            // created here; an instance that is already held is not bound again.
            if (!auxiliaryServices) {
                auxiliaryServices = platform::CreateComponent<IVXAuxiliaryServices>(
                    component_names::kAuxiliaryServices);
                platform::ThrowIfFailed(auxiliaryServices->SetWorkspace(workspace_));
            }
            if (!fieldFormatter) {
                // Goes through the registry directly so that a failure carries an explanatory text
                // instead of a bare code.
                HRESULT hr = platform::ComponentRegistry::Instance().CreateInstance(
                    component_names::kFieldFormatter, fieldFormatter);
                if (Failed(hr)) {
                    scope.Raise(VX_HERE, hr, "Unable to load field formatter component");
                }
                platform::ThrowIfFailed(fieldFormatter->SetWorkspace(workspace_));
            }
            CreateIfMissing(classServices, component_names::kClassServices);
        }
        // Does nothing when GetWorkspace has already advised; otherwise it connects the sink
        // before the first folder read.
        AdviseEvents();

        pugi::xml_document subFolders;
        ReadRootFolders(scope, subFolders);
        window_.UpdateTrees(update_kinds::kWorkspaceChanged, &subFolders);

        platform::ThrowIfFailed(workspace_->GetUserName(userName));
        if (userName.empty()) {
            userName = "Local User";
        }
        // serverName comes from the same GetName call as workspaceName, so the two hold the same
        // text.
        platform::ThrowIfFailed(workspace_->GetName(serverName));
        platform::ThrowIfFailed(workspace_->GetProtocol(protocol));
        // Runs last because it may add or remove the framework menu, which should reflect only a
        // fully read session.
        ReadIntegrationMode();
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        // A half-open session must not look open: the workspace commands would be enabled
        // and "Open Workspace" disabled with nothing behind them.
        ClearSessionTexts();
    }
    return scope.Complete();
}

// viewAttributesModifiable keeps its old value when no workspace is open, when folder services are
// missing, or when the call fails.
void CWorkspaceSession::GetModifyViewAttrPriviledge() {
    if (!IsWorkspaceOpen() || !folderServices) {
        return;
    }
    bool modifiable = false;
    if (Succeeded(folderServices->GetModifyViewAttrPriviledge(workspace_, modifiable))) {
        viewAttributesModifiable = modifiable;
    } else {
        platform::GetErrorInfo(); // absorbed silently
    }
}

void CWorkspaceSession::OnFileOpenWorkspace() {
    VXComException scope("CMainFrame::OnFileOpenWorkspace");
    try {
        // A false return means the user cancelled, so the command ends quietly without an error
        // display.
        if (!ConnectWorkspace(kApplicationTitle, window_.OwnerWindow())) {
            return;
        }
        platform::WaitCursor wait;
        // Open must succeed before CompleteOpening, because OpenWorkspace reads names and folders
        // from an open workspace.
        platform::ThrowIfFailed(workspace_->Open());
        CompleteOpening(scope);
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(window_.OwnerWindow());
    }
}

// A failed OpenWorkspace is raised into the caller's scope, which skips every step below. On
// success folderServices is non-null, because OpenWorkspace created it.
void CWorkspaceSession::CompleteOpening(VXComException& scope) {
    HRESULT hr = OpenWorkspace();
    if (Failed(hr)) {
        scope.Raise(VX_HERE, hr);
    }
    bool restricted = false;
    platform::ThrowIfFailed(folderServices->GetManagementRestricted(workspace_, restricted));
    managementRestricted = restricted;
    GetModifyViewAttrPriviledge();
    window_.RefreshAllViews();
    window_.OnWorkspaceOpened();
}

void CWorkspaceSession::OnFileRefreshWorkspace() {
    VXComException scope("CMainFrame::OnFileRefreshWorkspace");
    try {
        // The caches are emptied before the views refresh, so they refetch fresh answers. The
        // trees then receive kRefresh rather than kWorkspaceChanged.
        ClearDerivationCache();
        ClearClassNameCache();
        window_.RefreshAllViews();
        pugi::xml_document subFolders;
        ReadRootFolders(scope, subFolders);
        window_.UpdateTrees(update_kinds::kRefresh, &subFolders);
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(window_.OwnerWindow());
    }
}

void CWorkspaceSession::OnFileCloseWorkspace() {
    VXComException scope("CMainFrame::OnFileCloseWorkspace");
    try {
        // The window stops whatever still runs on the workspace before CloseSession releases the
        // object.
        window_.OnWorkspaceClosing();
        // If CloseSession throws, the steps below do not run and the error is displayed.
        CloseSession();
        workspaceName.clear();
        ReleaseServices();
        // Resetting to 1 means the next ReadIntegrationMode sees a "before" of 1 and does not try
        // to remove the menu again.
        integrationMode = 1;
        window_.RemoveMenu(kFrameworkMenu);
        // A null document tells the trees to empty themselves.
        window_.UpdateTrees(update_kinds::kWorkspaceChanged, nullptr);
        window_.UpdateAllViews(update_kinds::kWorkspaceClosed, "");
        userName.clear();
        serverName.clear();
        protocol.clear();
        ClearDerivationCache();
        // OIDs start at 1 in every workspace: the next one's objects must not get these.
        ClearClassNameCache();
        ClearReplyCache();
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(window_.OwnerWindow());
    }
}

void CWorkspaceSession::OpenAtStartup(const std::optional<std::string>& name) {
    // With no name, the open command is posted after 400 ms, once the main window is up, and the
    // connect dialog opens from there.
    if (!name) {
        window_.PostCommand(ID_FILE_OPEN_WORKSPACE, kStartupOpenDelayMs);
        return;
    }
    VXComException scope("CMainFrame::OpenAtStartup");
    try {
        // A fresh workspace object: the one of an earlier attempt may be half connected.
        if (workspace_) {
            window_.OnWorkspaceClosing();
            CloseSession();
        }
        std::shared_ptr<IVXWorkspaceConnector> connector =
            platform::CreateComponent<IVXWorkspaceConnector>(component_names::kWorkspaceConnector);
        // CloseSession reset workspace_ above, so GetWorkspace creates and advises a new object
        // here.
        platform::ThrowIfFailed(connector->OpenNamed(GetWorkspace(), *name));
        CompleteOpening(scope);
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(window_.OwnerWindow());
    }
}

// Returns false without refreshing when no workspace is open, when the object offers no monitor,
// or when the check fails.
bool CWorkspaceSession::PollOutsideChanges() {
    if (!IsWorkspaceOpen()) {
        return false;
    }
    auto monitor = platform::QueryInterface<IVXWorkspaceMonitor>(workspace_);
    bool changed = false;
    if (!monitor || Failed(monitor->CheckForOutsideChanges(changed))) {
        platform::GetErrorInfo(); // a poll that fails is tried again at the next tick
        return false;
    }
    if (changed) {
        // The reply cache is dropped before the refresh, so the views fetch the server's current
        // answers instead of cached ones.
        ClearReplyCache();
        window_.RefreshAllViews();
    }
    return changed;
}

std::string CWorkspaceSession::ServerPaneText() const {
    std::string text = platform::Format("Server: %s", serverName.c_str());
    // The protocol comparison ignores case. For example, serverName "alpha" with protocol "tcp"
    // gives "Server: alpha *".
    if (platform::IEquals(protocol, "TCP")) {
        text += " *";
    }
    return text;
}

std::string CWorkspaceSession::UserPaneText() const {
    return platform::Format("UserName: %s", userName.c_str());
}

// Called for every completed data service call on the workspace, including calls the query editors
// started.
void CWorkspaceSession::OnCompleteDataServiceCall(const std::shared_ptr<IVXDataServiceCall>& call) {
    VXComException scope("CMainFrame::OnComplete");
    try {
        // Only a completed call's reply can be an event; a failed one is its query editor's
        // to report, and any reply but an "Event" document is nobody's business here.
        std::int32_t state = 0;
        platform::ThrowIfFailed(call->GetState(state));
        if (state != kDataServiceCallCompleted) {
            return;
        }
        std::string response;
        platform::ThrowIfFailed(call->GetResponse(response));
        pugi::xml_document document;
        // A reply that does not parse is ignored silently, and so is a parsed reply whose root
        // element's base name is not "Event".
        if (platform::LoadXml(response, document) &&
            platform::BaseName(document.document_element()) == "Event") {
            window_.DeliverServerEvent(document);
        }
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(window_.OwnerWindow());
    }
}

void CWorkspaceSession::OnStatusMessage(const std::string& text) {
    window_.SetStatusText(text);
}

void CWorkspaceSession::OnWarningMessage(const std::string& text) {
    ShowServerMessage(text, platform::MessageIcon::Warning);
}

void CWorkspaceSession::OnErrorMessage(const std::string& text) {
    ShowServerMessage(text, platform::MessageIcon::Error);
}

std::optional<std::string> CWorkspaceSession::CachedClassName(std::int32_t oid) const {
    std::lock_guard lock(classNamesMutex_);
    auto found = classNames_.find(oid);
    // An entry stored with an empty class name counts as a miss.
    if (found == classNames_.end() || found->second.empty()) {
        return std::nullopt;
    }
    return found->second;
}

void CWorkspaceSession::StoreClassName(std::int32_t oid, const std::string& className) {
    std::lock_guard lock(classNamesMutex_);
    // emplace does not overwrite, so changing an OID's name needs ClearClassNameCache first.
    classNames_.emplace(oid, className); // the first stored entry stays
}

void CWorkspaceSession::ClearClassNameCache() {
    std::lock_guard lock(classNamesMutex_);
    classNames_.clear();
}

void CWorkspaceSession::ReadRootFolders(VXComException& scope, pugi::xml_document& subFolders) {
    std::string reply;
    // Asks the window for two levels of sub-folders below parent OID 0; a failure is raised into
    // the caller's scope.
    HRESULT hr = window_.ReadSubFolders(0, 2, reply);
    if (Failed(hr)) {
        scope.Raise(VX_HERE, hr);
    }
    // A reply that does not parse is raised with the parser's error text, so callers never pass a
    // half-loaded document to the trees.
    if (platform::XmlLoadResult loaded = platform::LoadXml(reply, subFolders); !loaded) {
        scope.Raise(VX_HERE, E_FAIL, "The folder reply could not be read: %s",
                    loaded.error.c_str());
    }
}

// With workspaceName empty again, CanOpenWorkspace returns true and HasOpenWorkspace returns
// false.
void CWorkspaceSession::ClearSessionTexts() {
    workspaceName.clear();
    userName.clear();
    serverName.clear();
    protocol.clear();
}

void CWorkspaceSession::ReadIntegrationMode() {
    if (!objectServices) {
        return;
    }
    // The old mode decides whether the menu must come out. For example, before 2 and now 1 calls
    // RemoveMenu; before 1 and now 1 does nothing.
    const std::int32_t before = integrationMode;
    platform::ThrowIfFailed(objectServices->GetIntegrationMode(workspace_, integrationMode));
    // A framework made for the workspace as it was must not serve it as it is now.
    framework.reset();
    if (integrationMode > 1) {
        window_.ShowFrameworkMenu();
    } else if (before > 1) {
        window_.RemoveMenu(kFrameworkMenu);
    }
}

// classServices is not reset here, so it is kept across workspaces.
void CWorkspaceSession::ReleaseServices() {
    objectServices.reset();
    folderServices.reset();
    fileServices.reset();
    historyServices.reset();
    auxiliaryServices.reset();
    fieldFormatter.reset();
    framework.reset();
}
