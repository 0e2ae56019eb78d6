#pragma once

#include "platform/component.h"
#include "platform/connection_point.h"
#include "platform/hresult.h"

#include <cstdint>
#include <memory>
#include <string>

class IVXDataServiceCall;

// State the workspace object reports while a workspace is open.
inline constexpr std::int32_t kWorkspaceStateOpen = 3;

// Name of the workspace's outgoing event interface, for FindConnectionPoint.
inline constexpr const char* kWorkspaceEventsInterface = "VXWorkspaceEvents";

// Dispatch numbers of the workspace events, in the order the sink declares them.
enum WorkspaceEventId : std::int32_t {
    kOnChangeStatus = 1,
    kOnCompleteDataServiceCall = 2,
    kOnStatusMessage = 3,
    kOnWarningMessage = 4,
    kOnErrorMessage = 5,
    kOnTraceMessage = 6,
    kOnDSUpdateEvent = 7,
    kOnKBDialogRequest = 8,
};

// The server's workspace object: one connection to one workspace. Its events are
// reached through IConnectionPointContainer.
class IVXWorkspace : public virtual platform::IConnectionPointContainer {
public:
    virtual HRESULT GetState(std::int32_t& state) = 0;
    virtual HRESULT GetUserName(std::string& userName) = 0;
    virtual HRESULT SetApplicationName(const std::string& applicationName) = 0;
    virtual HRESULT GetProtocol(std::string& protocol) = 0;
    virtual HRESULT GetName(std::string& name) = 0;
    virtual HRESULT Open() = 0;
    virtual HRESULT Close() = 0;
    virtual HRESULT CreateDataServiceCall(std::shared_ptr<IVXDataServiceCall>& call) = 0;
};

using WorkspacePtr = std::shared_ptr<IVXWorkspace>;

// Offered by a workspace object that can tell when another client changed the workspace.
// The client polls it (every few seconds); a change raises OnDSUpdateEvent on the
// workspace's event connection and sets `changed`.
class IVXWorkspaceMonitor : public virtual platform::Component {
public:
    virtual HRESULT CheckForOutsideChanges(bool& changed) = 0;
};
