#pragma once

#include "platform/connection_point.h"
#include "platform/dispatch.h"
#include "platform/hresult.h"
#include "server/data_service_call.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Whoever waits for data service calls to complete: the query editor, or a test.
class IVXDataServiceCallOwner {
public:
    virtual ~IVXDataServiceCallOwner() = default;
    virtual void OnComplete(const VXDataServiceCallPtr& call) = 0;
};

// The event sink of a data service call: turns the call's "OnComplete" event into a call on
// its owner. It serves one call at a time; connecting it to a new call disconnects it from
// the one before, since every request has a call object of its own.
class CVXDataServiceCallEventsImpl
    : public platform::IDispatchObject,
      public std::enable_shared_from_this<CVXDataServiceCallEventsImpl> {
public:
    explicit CVXDataServiceCallEventsImpl(IVXDataServiceCallOwner* owner) : owner_(owner) {}

    // After this no event reaches the owner, even one already on its way.
    void ClearOwner() { owner_ = nullptr; }

    // Connects to the call's completion event; failures throw ComError, leaving the sink
    // connected to nothing.
    void Connect(const VXDataServiceCallPtr& call);
    void Disconnect();
    bool IsConnected() const { return connected_; }

    HRESULT GetIDOfName(const std::string& name, std::int32_t& dispatchId) override;
    HRESULT Invoke(std::int32_t dispatchId, const std::vector<platform::Variant>& arguments,
                   platform::Variant* result) override;

private:
    IVXDataServiceCallOwner* owner_;
    std::shared_ptr<platform::IConnectionPoint> point_;
    std::uint32_t cookie_ = 0;
    bool connected_ = false;
};
