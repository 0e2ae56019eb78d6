#pragma once

#include "platform/connection_point.h"
#include "platform/hresult.h"

#include <cstdint>
#include <string>

// Name of the call's outgoing event interface; its one event "OnComplete" is number 1.
inline constexpr const char* kDataServiceCallEventsInterface = "VXDataServiceCallEvents";
inline constexpr std::int32_t kOnCompleteDispatchId = 1;

// States of a call. Reset gives Idle, SetRequest Ready, Execute Running until the call
// ends Completed (GetResponse gives the reply) or Failed (GetError gives the code, and
// leaves the error document as the thread's error object). A cancelled call is Failed
// with E_ABORT.
inline constexpr std::int32_t kDataServiceCallIdle = 0;
inline constexpr std::int32_t kDataServiceCallReady = 1;
inline constexpr std::int32_t kDataServiceCallRunning = 2;
inline constexpr std::int32_t kDataServiceCallCompleted = 3;
inline constexpr std::int32_t kDataServiceCallFailed = 4;

// One free-text request to the workspace's data service, run at once or in the background.
class IVXDataServiceCall : public virtual platform::IConnectionPointContainer {
public:
    virtual HRESULT Reset(std::int32_t flags) = 0;
    virtual HRESULT SetRequest(const std::string& request) = 0;
    virtual HRESULT Execute(bool asynchronous) = 0;
    virtual HRESULT GetState(std::int32_t& state) = 0;
    virtual HRESULT GetResponse(std::string& response) = 0;
    virtual HRESULT GetError(HRESULT& error) = 0;
    // Stops a running call: it ends Failed with E_ABORT within a second and raises no
    // completion event. Does nothing to a call that is not running.
    virtual HRESULT Cancel() = 0;
};

using VXDataServiceCallPtr = std::shared_ptr<IVXDataServiceCall>;
