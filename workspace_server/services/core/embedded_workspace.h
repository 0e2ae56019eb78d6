#pragma once

#include "server/workspace.h"
#include "workspace_server/model/workspace_store.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace workspace_server {

class EmbeddedDataServiceCall;

// The workspace object of the embedded server: one connection to one workspace file.
// The connector binds it to a file; Open opens the file and Close closes it. The
// services reach the open store through From(). Made with std::make_shared: its data
// service calls keep a weak reference to it.
class EmbeddedWorkspace : public IVXWorkspace,
                          public IVXWorkspaceMonitor,
                          public std::enable_shared_from_this<EmbeddedWorkspace> {
public:
    static constexpr std::int32_t kStateUnbound = 0;
    static constexpr std::int32_t kStateClosed = 1;
    // The second text of the update event raised for another client's change.
    static constexpr const char* kOutsideChangeText = "Changed";

    EmbeddedWorkspace();
    // A connection that acts for the named user instead of the process's login: another
    // client of the same workspace file.
    explicit EmbeddedWorkspace(std::string userName);
    ~EmbeddedWorkspace() override;

    // The embedded workspace behind an interface pointer, or null for another server's.
    static EmbeddedWorkspace* From(const WorkspacePtr& workspace);

    // Names the workspace file that Open will open; closes what was open before.
    void Bind(const std::filesystem::path& file, const std::string& name);
    const std::filesystem::path& File() const { return file_; }
    bool IsOpen() const { return store_ != nullptr; }
    // The open store; only while IsOpen().
    WorkspaceStore& Store() { return *store_; }
    // Who makes the changes of this connection, as history records them.
    ChangeAuthor Author() const;

    // Events to every connected sink, on the caller's thread.
    void RaiseStatusMessage(const std::string& text);
    void RaiseWarningMessage(const std::string& text);
    void RaiseErrorMessage(const std::string& text);
    // OnCompleteDataServiceCall, whose one argument is the call object.
    void RaiseDataServiceCallComplete(const platform::Variant& call);

    // Polled by the client's main window (every 2 seconds, say). When another client has
    // committed a change to the workspace file since Open or the previous check, raises
    // OnDSUpdateEvent once with the workspace's name and kOutsideChangeText, and sets
    // `changed`. This connection's own commits never count. A closed or unbound
    // workspace raises nothing. Cheap: one pragma, no transaction, no write lock.
    HRESULT CheckForOutsideChanges(bool& changed) override;

    // IVXWorkspace
    HRESULT GetState(std::int32_t& state) override;
    HRESULT GetUserName(std::string& userName) override;
    HRESULT SetApplicationName(const std::string& applicationName) override;
    HRESULT GetProtocol(std::string& protocol) override;
    HRESULT GetName(std::string& name) override;
    HRESULT Open() override;
    // Cancels the running data service calls first (joining their workers).
    HRESULT Close() override;
    // A new call each time, while the workspace is open.
    HRESULT CreateDataServiceCall(std::shared_ptr<IVXDataServiceCall>& call) override;
    HRESULT FindConnectionPoint(const std::string& eventInterface,
                                std::shared_ptr<platform::IConnectionPoint>& point) override;

private:
    void RaiseText(std::int32_t dispatchId, const std::string& text);
    void CancelDataServiceCalls();

    std::filesystem::path file_;
    std::string name_;
    std::string userName_;
    std::string computerName_;
    std::string applicationName_ = "Explorer";
    std::unique_ptr<WorkspaceStore> store_;
    std::int64_t seenDataVersion_ = 0; // the store's data version at the last look
    std::shared_ptr<platform::ConnectionPoint> events_;
    std::vector<std::weak_ptr<EmbeddedDataServiceCall>> calls_;
};

// The login name of the user running the process, and the machine's name.
std::string CurrentLoginName();
std::string CurrentComputerName();

} // namespace workspace_server
