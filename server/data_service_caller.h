#pragma once

#include "server/data_service_call.h"
#include "server/data_service_call_events_impl.h"
#include "server/workspace.h"

#include <memory>
#include <string>

// Runs one data service request at a time for its owner. Every request gets a new call
// object with the sink connected to it; the call before is cancelled and let go, so only
// the newest call's completion reaches the owner.
class CDataServiceCaller : public IVXDataServiceCallOwner {
public:
    explicit CDataServiceCaller(IVXDataServiceCallOwner& owner);
    ~CDataServiceCaller() override;
    CDataServiceCaller(const CDataServiceCaller&) = delete;
    CDataServiceCaller& operator=(const CDataServiceCaller&) = delete;

    // Reset, SetRequest and Execute on a new call of the workspace. A synchronous request
    // has completed when this returns. Failures throw ComError and leave no call running.
    void Submit(const WorkspacePtr& workspace, const std::string& request, bool asynchronous);
    // Stops the running call, if there is one, disconnects from it and lets it go: its
    // completion never arrives. True when a call was running.
    bool Cancel();
    // Whether a submitted call has not completed yet.
    bool IsRunning() const { return running_; }
    const VXDataServiceCallPtr& Call() const { return call_; }

    // From the sink.
    void OnComplete(const VXDataServiceCallPtr& call) override;

private:
    void Release();

    IVXDataServiceCallOwner& owner_;
    std::shared_ptr<CVXDataServiceCallEventsImpl> sink_;
    VXDataServiceCallPtr call_;
    bool running_ = false;
};
