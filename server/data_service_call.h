#pragma once

#include "platform/connection_point.h"
#include "platform/hresult.h"

#include <cstdint>
#include <string>

// Name of the call's outgoing event interface; its one event "OnComplete" is number 1.
inline constexpr const char* kDataServiceCallEventsInterface = "VXDataServiceCallEvents";
inline constexpr std::int32_t kOnCompleteDispatchId = 1;

// State of a call that failed; GetError then gives the code.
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
};
