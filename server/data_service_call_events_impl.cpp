/*
 * Links a data service call's connection point to an owner. Connect advises this sink on the
 * call's event interface and keeps the point and cookie that Disconnect needs. GetIDOfName maps
 * only "OnComplete", compared case-insensitively, to its dispatch id. Invoke hands the call object
 * carried in the event's single argument to the owner.
 */
#include "server/data_service_call_events_impl.h"

#include "platform/com_error.h"
#include "platform/text.h"

namespace {

constexpr const char* kOnCompleteName = "OnComplete";

} // namespace

void CVXDataServiceCallEventsImpl::Connect(const VXDataServiceCallPtr& call) {
    // The earlier call is let go first, so a later throw leaves the sink connected to nothing.
    Disconnect();
    if (!call) {
        throw platform::ComError(E_POINTER);
    }
    std::shared_ptr<platform::IConnectionPoint> point;
    platform::ThrowIfFailed(call->FindConnectionPoint(kDataServiceCallEventsInterface, point));
    if (!point) {
        throw platform::ComError(E_POINTER);
    }
    std::uint32_t cookie = 0;
    // The point, cookie and flag are stored only after Advise succeeds, so a failure leaves
    // `connected_` false.
    platform::ThrowIfFailed(point->Advise(shared_from_this(), cookie));
    point_ = std::move(point);
    cookie_ = cookie;
    connected_ = true;
}

void CVXDataServiceCallEventsImpl::Disconnect() {
    if (!connected_) {
        return;
    }
    // The flag is cleared before Unadvise, so the sink counts as disconnected even when Unadvise
    // fails.
    connected_ = false;
    if (Failed(point_->Unadvise(cookie_))) {
        platform::GetErrorInfo(); // a call that forgot us already raises nothing to us
    }
    point_.reset();
    cookie_ = 0;
}

HRESULT CVXDataServiceCallEventsImpl::GetIDOfName(const std::string& name,
                                                  std::int32_t& dispatchId) {
    if (!platform::IEquals(name, kOnCompleteName)) {
        return DISP_E_MEMBERNOTFOUND;
    }
    dispatchId = kOnCompleteDispatchId;
    return S_OK;
}

HRESULT CVXDataServiceCallEventsImpl::Invoke(std::int32_t dispatchId,
                                             const std::vector<platform::Variant>& arguments,
                                             platform::Variant*) {
    // The call's events are few and fixed: whatever does not fit is no business of ours.
    if (dispatchId != kOnCompleteDispatchId || arguments.size() != 1 ||
        arguments[0].Deref().Type() != platform::VarType::Object || !owner_) {
        // Events that do not match, or that arrive after ClearOwner, still return S_OK, so the
        // source sees no error.
        return S_OK;
    }
    // An object that does not offer the call interface is ignored.
    VXDataServiceCallPtr call = platform::QueryInterface<IVXDataServiceCall>(arguments[0].Object());
    if (call) {
        owner_->OnComplete(call);
    }
    return S_OK;
}
