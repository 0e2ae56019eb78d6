#include "server/data_service_caller.h"

#include "platform/com_error.h"

CDataServiceCaller::CDataServiceCaller(IVXDataServiceCallOwner& owner)
    : owner_(owner), sink_(std::make_shared<CVXDataServiceCallEventsImpl>(this)) {}

CDataServiceCaller::~CDataServiceCaller() {
    // A completion already posted to the user-interface thread must find nobody here.
    sink_->ClearOwner();
    Cancel();
}

void CDataServiceCaller::Submit(const WorkspacePtr& workspace, const std::string& request,
                                bool asynchronous) {
    Cancel();
    if (!workspace) {
        throw platform::ComError(E_POINTER);
    }
    try {
        VXDataServiceCallPtr call;
        platform::ThrowIfFailed(workspace->CreateDataServiceCall(call));
        if (!call) {
            throw platform::ComError(E_POINTER);
        }
        call_ = call;
        sink_->Connect(call);
        platform::ThrowIfFailed(call->Reset(0));
        platform::ThrowIfFailed(call->SetRequest(request));
        running_ = true;
        platform::ThrowIfFailed(call->Execute(asynchronous));
    } catch (...) {
        running_ = false;
        Release();
        throw;
    }
}

bool CDataServiceCaller::Cancel() {
    const bool wasRunning = running_;
    running_ = false;
    if (wasRunning && call_ && Failed(call_->Cancel())) {
        platform::GetErrorInfo(); // a call that ended meanwhile has nothing left to stop
    }
    Release();
    return wasRunning;
}

void CDataServiceCaller::Release() {
    sink_->Disconnect();
    call_.reset();
}

void CDataServiceCaller::OnComplete(const VXDataServiceCallPtr& call) {
    // A call that was replaced or cancelled may still have its completion on the way.
    if (!running_ || call != call_) {
        return;
    }
    running_ = false;
    owner_.OnComplete(call);
}
