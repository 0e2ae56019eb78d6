#pragma once

#include "platform/dispatch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform {

// One outgoing event interface of a component: sinks connect and get a cookie.
class IConnectionPoint : public virtual Component {
public:
    virtual HRESULT Advise(const DispatchPtr& sink, std::uint32_t& cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
};

// A component with outgoing events, found by the event interface's name.
class IConnectionPointContainer : public virtual Component {
public:
    virtual HRESULT FindConnectionPoint(const std::string& eventInterface,
                                        std::shared_ptr<IConnectionPoint>& point) = 0;
};

// The usual connection point: keeps its sinks and raises events on each of them,
// in the order they connected, on the caller's thread.
class ConnectionPoint : public IConnectionPoint {
public:
    HRESULT Advise(const DispatchPtr& sink, std::uint32_t& cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

    // Calls every sink; returns the last failure, or S_OK.
    HRESULT Raise(std::int32_t dispatchId, const std::vector<Variant>& arguments);
    std::size_t SinkCount() const { return sinks_.size(); }

private:
    std::map<std::uint32_t, DispatchPtr> sinks_;
    std::uint32_t nextCookie_ = 1;
};

} // namespace platform
