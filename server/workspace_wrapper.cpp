/*
 * Connects the workspace's outgoing event interface to virtual handlers. AdviseEvents finds the
 * connection point and registers a CEventSink that holds a back pointer to this wrapper. The
 * workspace resolves event names through GetIDOfName and calls Invoke. Invoke checks the argument
 * count and types, then forwards to the owner's virtual handler. CloseSession and the destructor
 * clear the sink's owner, so events that arrive later are answered without reaching this object.
 * The default handlers ignore every event and refuse dialog requests; derived classes override the
 * ones they need.
 */
#include "server/workspace_wrapper.h"

#include "platform/com_error.h"
#include "platform/text.h"

#include <array>

namespace {

// The order matches WorkspaceEventId, and an event's id is its index plus 1. For example,
// "OnStatusMessage" at index 2 gives 3, which is kOnStatusMessage.
constexpr std::array<const char*, 8> kEventNames = {"OnChangeStatus",  "OnCompleteDataServiceCall",
                                                    "OnStatusMessage", "OnWarningMessage",
                                                    "OnErrorMessage",  "OnTraceMessage",
                                                    "OnDSUpdateEvent", "OnKBDialogRequest"};

// Deref follows a by-reference argument, so a referenced text also counts as text.
bool IsText(const platform::Variant& argument) {
    return argument.Deref().Type() == platform::VarType::Text;
}

} // namespace

CVXWorkspaceWrapper::CVXWorkspaceWrapper() = default;

CVXWorkspaceWrapper::~CVXWorkspaceWrapper() {
    // A workspace that outlives us must not call back into a destroyed owner.
    if (eventSink_) {
        eventSink_->ClearOwner();
    }
}

void CVXWorkspaceWrapper::OnChangeStatus(std::int32_t) {}
void CVXWorkspaceWrapper::OnCompleteDataServiceCall(const std::shared_ptr<IVXDataServiceCall>&) {}
void CVXWorkspaceWrapper::OnStatusMessage(const std::string&) {}
void CVXWorkspaceWrapper::OnWarningMessage(const std::string&) {}
void CVXWorkspaceWrapper::OnErrorMessage(const std::string&) {}
void CVXWorkspaceWrapper::OnTraceMessage(const std::string&) {}
void CVXWorkspaceWrapper::OnDSUpdateEvent(const std::string&, const std::string&) {}
// Returning E_FAIL tells the workspace that nobody handled the dialog request.
HRESULT CVXWorkspaceWrapper::OnKBDialogRequest(const platform::DispatchPtr&) {
    return E_FAIL;
}

// Calling it again after it succeeded does nothing. It throws when there is no workspace object or
// no event connection point, and a sink kept from an earlier attempt is reused.
void CVXWorkspaceWrapper::AdviseEvents() {
    if (advised_) {
        return;
    }
    if (!workspace_) {
        throw platform::ComError(E_POINTER);
    }
    std::shared_ptr<platform::IConnectionPoint> point;
    platform::ThrowIfFailed(workspace_->FindConnectionPoint(kWorkspaceEventsInterface, point));
    if (!point) {
        throw platform::ComError(E_POINTER);
    }
    if (!eventSink_) {
        eventSink_ = std::make_shared<CEventSink>(this);
    }
    std::uint32_t cookie = 0;
    // advised_ and the cookie are set only after Advise succeeds, so a failure leaves the wrapper
    // unadvised and a later call retries.
    platform::ThrowIfFailed(point->Advise(eventSink_, cookie));
    adviseCookie_ = cookie;
    advised_ = true;
}

void CVXWorkspaceWrapper::CloseSession() {
    if (workspace_) {
        // If Close fails it throws before unadvising, so the sink, the cookie and workspace_ all
        // stay held.
        platform::ThrowIfFailed(workspace_->Close());
        if (advised_) {
            advised_ = false;
            // The owner is cleared before Unadvise, so an event arriving during teardown never
            // reaches the wrapper. The result of Unadvise is not checked.
            eventSink_->ClearOwner();
            eventSink_.reset();
            std::shared_ptr<platform::IConnectionPoint> point;
            if (Succeeded(workspace_->FindConnectionPoint(kWorkspaceEventsInterface, point)) &&
                point) {
                point->Unadvise(adviseCookie_);
            }
            adviseCookie_ = 0;
        }
        workspace_.reset();
    }
}

HRESULT CVXWorkspaceWrapper::CEventSink::GetIDOfName(const std::string& name,
                                                     std::int32_t& dispatchId) {
    // The name comparison ignores case, and an unknown name is answered with
    // DISP_E_MEMBERNOTFOUND.
    for (std::size_t index = 0; index < kEventNames.size(); ++index) {
        if (platform::IEquals(name, kEventNames[index])) {
            dispatchId = static_cast<std::int32_t>(index + 1);
            return S_OK;
        }
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CVXWorkspaceWrapper::CEventSink::Invoke(std::int32_t dispatchId,
                                                const std::vector<platform::Variant>& arguments,
                                                platform::Variant*) {
    // The range is checked before the owner, so an unknown id reports "not found" even after the
    // owner is cleared.
    if (dispatchId < kOnChangeStatus || dispatchId > kOnKBDialogRequest) {
        return DISP_E_MEMBERNOTFOUND;
    }
    if (!owner_) {
        // Without an owner, events are acknowledged with S_OK, but a dialog request is refused.
        return dispatchId == kOnKBDialogRequest ? E_FAIL : S_OK;
    }
    switch (dispatchId) {
    case kOnChangeStatus:
        if (arguments.size() == 1) {
            const platform::Variant& value = arguments[0].Deref();
            // A status argument that is not a 32-bit integer is passed on as 0.
            owner_->OnChangeStatus(value.Type() == platform::VarType::Int32 ? value.Int() : 0);
        }
        return S_OK;
    case kOnCompleteDataServiceCall:
        if (arguments.size() == 1 && arguments[0].Deref().Type() == platform::VarType::Object) {
            // If the object does not offer IVXDataServiceCall, the event is dropped.
            auto call = platform::QueryInterface<IVXDataServiceCall>(arguments[0].Object());
            if (call) {
                owner_->OnCompleteDataServiceCall(call);
            }
        }
        return S_OK;
    case kOnStatusMessage:
    case kOnWarningMessage:
    case kOnErrorMessage:
    case kOnTraceMessage: {
        // Malformed text events are dropped but still acknowledged with S_OK, so the workspace
        // does not treat them as failed.
        if (arguments.size() != 1 || !IsText(arguments[0])) {
            return S_OK;
        }
        const std::string& text = arguments[0].Text();
        if (dispatchId == kOnStatusMessage) {
            owner_->OnStatusMessage(text);
        } else if (dispatchId == kOnWarningMessage) {
            owner_->OnWarningMessage(text);
        } else if (dispatchId == kOnErrorMessage) {
            owner_->OnErrorMessage(text);
        } else {
            owner_->OnTraceMessage(text);
        }
        return S_OK;
    }
    case kOnDSUpdateEvent:
        if (arguments.size() == 2 && IsText(arguments[0]) && IsText(arguments[1])) {
            owner_->OnDSUpdateEvent(arguments[0].Text(), arguments[1].Text());
        }
        return S_OK;
    default: { // kOnKBDialogRequest
        // A dialog request without exactly one object argument is refused with E_FAIL instead of
        // being acknowledged.
        if (arguments.size() != 1 || arguments[0].Deref().Type() != platform::VarType::Object) {
            return E_FAIL;
        }
        auto request = platform::QueryInterface<platform::IDispatchObject>(arguments[0].Object());
        return request ? owner_->OnKBDialogRequest(request) : E_FAIL;
    }
    }
}
