/*
 * Wraps one workspace file: a bound path and name, plus a store that is present only while the
 * workspace is open. Binding, closing and destruction all cancel the data service calls created
 * through it, which it tracks by weak reference. Open records the database's data version, and
 * CheckForOutsideChanges compares against it to raise an update event once for each change it
 * sees. Status, warning, error and completion events all go out through one connection point that
 * FindConnectionPoint hands to listeners.
 */
#include "workspace_server/services/core/embedded_workspace.h"

#include "platform/error_info.h"
#include "platform/text.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/queries/embedded_data_service_call.h"

#include <pwd.h>
#include <unistd.h>

namespace workspace_server {

std::string CurrentLoginName() {
    // The password entry of the effective user comes first, then $USER, and an empty name when
    // neither exists.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) {
        return entry->pw_name;
    }
    const char* user = std::getenv("USER");
    return user ? user : "";
}

std::string CurrentComputerName() {
    char name[256] = {};
    // One byte is kept back so the buffer stays terminated even if the name is cut short; a
    // failure gives "localhost".
    if (gethostname(name, sizeof name - 1) != 0) {
        return "localhost";
    }
    return name;
}

EmbeddedWorkspace::EmbeddedWorkspace() : EmbeddedWorkspace(CurrentLoginName()) {}

EmbeddedWorkspace::EmbeddedWorkspace(std::string userName)
    : userName_(std::move(userName)), computerName_(CurrentComputerName()),
      events_(std::make_shared<platform::ConnectionPoint>()) {}

// Outstanding calls are cancelled so none runs on after the workspace is gone.
EmbeddedWorkspace::~EmbeddedWorkspace() {
    CancelDataServiceCalls();
}

EmbeddedWorkspace* EmbeddedWorkspace::From(const WorkspacePtr& workspace) {
    return dynamic_cast<EmbeddedWorkspace*>(workspace.get());
}

void EmbeddedWorkspace::Bind(const std::filesystem::path& file, const std::string& name) {
    // Calls are cancelled before the store is dropped, so none works on the previous file's store.
    CancelDataServiceCalls();
    store_.reset();
    file_ = file;
    name_ = name;
}

ChangeAuthor EmbeddedWorkspace::Author() const {
    return {userName_, applicationName_, computerName_};
}

HRESULT EmbeddedWorkspace::GetState(std::int32_t& state) {
    // Open wins over bound-but-closed, and an empty path means unbound.
    state = IsOpen() ? kWorkspaceStateOpen : file_.empty() ? kStateUnbound : kStateClosed;
    return S_OK;
}

HRESULT EmbeddedWorkspace::GetUserName(std::string& userName) {
    userName = userName_;
    return S_OK;
}

HRESULT EmbeddedWorkspace::SetApplicationName(const std::string& applicationName) {
    applicationName_ = applicationName;
    return S_OK;
}

HRESULT EmbeddedWorkspace::GetProtocol(std::string& protocol) {
    protocol = "LOCAL"; // an embedded file, never a remote connection
    return S_OK;
}

HRESULT EmbeddedWorkspace::GetName(std::string& name) {
    name = name_;
    return S_OK;
}

HRESULT EmbeddedWorkspace::Open() {
    return RunServiceOperation("Workspace::Open", [&] {
        if (file_.empty()) {
            ThrowServiceError(E_FAIL, "No workspace is connected");
        }
        // Opening an open workspace is a no-op success.
        if (IsOpen()) {
            return;
        }
        auto store = WorkspaceStore::OpenExisting(file_);
        // A file without a workspace throws here, so the store is discarded and the workspace
        // stays closed.
        if (!store->IsInitialized()) {
            ThrowServiceError(E_FAIL, "The file " + file_.string() + " holds no workspace");
        }
        // Recorded at open, so only later changes count as outside changes.
        seenDataVersion_ = store->GetDatabase().DataVersion();
        store_ = std::move(store);
    });
}

HRESULT EmbeddedWorkspace::Close() {
    // Safe to repeat: a closed workspace has nothing to cancel or drop.
    CancelDataServiceCalls();
    store_.reset();
    return S_OK;
}

void EmbeddedWorkspace::CancelDataServiceCalls() {
    // Calls already released by their holders are skipped, and the list is emptied afterwards.
    for (const std::weak_ptr<EmbeddedDataServiceCall>& known : calls_) {
        if (std::shared_ptr<EmbeddedDataServiceCall> call = known.lock()) {
            call->Cancel();
        }
    }
    calls_.clear();
}

HRESULT EmbeddedWorkspace::CheckForOutsideChanges(bool& changed) {
    changed = false;
    return RunServiceOperation("Workspace::CheckForOutsideChanges", [&] {
        if (!IsOpen()) {
            return;
        }
        std::int64_t version = store_->GetDatabase().DataVersion();
        // With 5 seen and 7 read, the event is raised once and 7 is remembered, so the next check
        // with 7 raises nothing.
        if (version == seenDataVersion_) {
            return;
        }
        seenDataVersion_ = version;
        changed = true;
        events_->Raise(kOnDSUpdateEvent, {platform::Variant(name_),
                                          platform::Variant(std::string(kOutsideChangeText))});
    });
}

HRESULT EmbeddedWorkspace::CreateDataServiceCall(std::shared_ptr<IVXDataServiceCall>& call) {
    call.reset();
    return RunServiceOperation("Workspace::CreateDataServiceCall", [&] {
        if (!IsOpen()) {
            ThrowServiceError(E_FAIL, "The workspace is not open: a data service call needs an "
                                      "open workspace.");
        }
        // Expired entries are pruned on each creation to keep the list from growing.
        std::erase_if(calls_, [](const auto& known) { return known.expired(); });
        // The call holds only a weak reference back to the workspace.
        auto created = std::make_shared<EmbeddedDataServiceCall>(weak_from_this());
        calls_.push_back(created);
        call = created;
    });
}

HRESULT EmbeddedWorkspace::FindConnectionPoint(const std::string& eventInterface,
                                               std::shared_ptr<platform::IConnectionPoint>& point) {
    // The interface name is compared ignoring case; any other name gets E_NOINTERFACE and a null
    // point.
    if (!platform::IEquals(eventInterface, kWorkspaceEventsInterface)) {
        point.reset();
        return E_NOINTERFACE;
    }
    point = events_;
    return S_OK;
}

void EmbeddedWorkspace::RaiseText(std::int32_t dispatchId, const std::string& text) {
    events_->Raise(dispatchId, {platform::Variant(text)});
}

void EmbeddedWorkspace::RaiseDataServiceCallComplete(const platform::Variant& call) {
    events_->Raise(kOnCompleteDataServiceCall, {call});
}

void EmbeddedWorkspace::RaiseStatusMessage(const std::string& text) {
    RaiseText(kOnStatusMessage, text);
}

void EmbeddedWorkspace::RaiseWarningMessage(const std::string& text) {
    RaiseText(kOnWarningMessage, text);
}

void EmbeddedWorkspace::RaiseErrorMessage(const std::string& text) {
    RaiseText(kOnErrorMessage, text);
}

} // namespace workspace_server
