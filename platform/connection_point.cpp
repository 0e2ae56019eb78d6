/*
 * Keeps event sinks keyed by cookie and calls each of them on Raise. Each Advise takes the next
 * value of a counter as the sink's cookie.
 */
#include "platform/connection_point.h"

#include <vector>

namespace platform {

HRESULT ConnectionPoint::Advise(const DispatchPtr& sink, std::uint32_t& cookie) {
    if (!sink) {
        return E_POINTER;
    }
    cookie = nextCookie_++;
    sinks_[cookie] = sink;
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie) {
    // An unknown or already removed cookie is E_INVALIDARG.
    return sinks_.erase(cookie) ? S_OK : E_INVALIDARG;
}

HRESULT ConnectionPoint::Raise(std::int32_t dispatchId, const std::vector<Variant>& arguments) {
    // A sink may disconnect while it handles the event: call a snapshot.
    std::vector<DispatchPtr> snapshot;
    for (const auto& [cookie, sink] : sinks_) {
        snapshot.push_back(sink);
    }
    HRESULT result = S_OK;
    for (const DispatchPtr& sink : snapshot) {
        HRESULT hr = sink->Invoke(dispatchId, arguments, nullptr);
        if (Failed(hr)) {
            // A failure does not stop the remaining sinks; the last failing HRESULT is returned,
            // or S_OK if none failed.
            result = hr;
        }
    }
    return result;
}

} // namespace platform
