#pragma once

#include "platform/connection_point.h"
#include "platform/error_info.h"
#include "server/data_service_call.h"
#include "workspace_server/services/queries/query_stop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace workspace_server {

class DataServiceRequest;
class EmbeddedWorkspace;

// The data service call of the embedded server: one request (a query or a change, see
// DataServiceRequest) run at once or in the background, announcing its end through its
// own "OnComplete" event and the workspace's OnCompleteDataServiceCall.
//
// A background query runs on a worker thread with its own connection to the workspace
// file; its end is posted to the user-interface thread (platform::CurrentUiDispatcher)
// and only there does the call change state and raise its events. A change request
// writes, so it always runs on the user-interface thread, posted there when background.
// Everything but the worker's own run belongs to the thread that executes the call;
// GetState, GetResponse and GetError may be asked from any thread.
class EmbeddedDataServiceCall : public IVXDataServiceCall,
                                public std::enable_shared_from_this<EmbeddedDataServiceCall> {
public:
    // The name failures of the call carry as their source.
    static constexpr const char* kOperation = "DataServiceCall::Execute";

    explicit EmbeddedDataServiceCall(std::weak_ptr<EmbeddedWorkspace> workspace);
    // Stops and joins a running worker first: no thread outlives the call.
    ~EmbeddedDataServiceCall() override;

    // Where query time limits are measured from; tests move it instead of waiting.
    void SetClock(SteadyClock clock) { clock_ = std::move(clock); }

    HRESULT Reset(std::int32_t flags) override;
    HRESULT SetRequest(const std::string& request) override;
    HRESULT Execute(bool asynchronous) override;
    HRESULT GetState(std::int32_t& state) override;
    HRESULT GetResponse(std::string& response) override;
    HRESULT GetError(HRESULT& error) override;
    HRESULT Cancel() override;
    HRESULT FindConnectionPoint(const std::string& eventInterface,
                                std::shared_ptr<platform::IConnectionPoint>& point) override;

private:
    // How a run ended: the reply, or the failure code with its error object.
    struct Outcome {
        HRESULT code = S_OK;
        std::string response;
        platform::ErrorInfoPtr error;
    };
    // What the worker owns while it runs, handed back when it is joined.
    struct BackgroundRun;

    static Outcome Run(const std::function<void(std::string&)>& work);
    static void RunInBackground(const std::shared_ptr<BackgroundRun>& run,
                                const std::weak_ptr<EmbeddedDataServiceCall>& call,
                                std::uint64_t generation);
    // Runs the work on the user-interface thread later, unless by then the call is gone,
    // cancelled or running something newer. Safe from any thread.
    static void PostToUi(const std::weak_ptr<EmbeddedDataServiceCall>& call,
                         std::uint64_t generation,
                         std::function<void(EmbeddedDataServiceCall&)> work);

    void Start(const std::shared_ptr<const DataServiceRequest>& request, bool asynchronous,
               EmbeddedWorkspace& workspace);
    Outcome RunChange(const std::shared_ptr<const DataServiceRequest>& request);
    void PostToUi(std::function<void(EmbeddedDataServiceCall&)> work);
    void WorkerDone();
    // Ends the run: the new state, then the events.
    void Finish(Outcome outcome);
    void Settle(Outcome outcome);
    void StopWorker();
    void SetState(std::int32_t state);
    std::int32_t State() const;

    std::weak_ptr<EmbeddedWorkspace> workspace_;
    std::shared_ptr<platform::ConnectionPoint> events_;
    SteadyClock clock_ = SystemSteadyClock();

    mutable std::mutex mutex_; // guards the four fields below
    std::int32_t state_ = kDataServiceCallIdle;
    std::string response_;
    HRESULT error_ = S_OK;
    platform::ErrorInfoPtr errorInfo_;

    std::string request_;
    // Every run and every cancel counts up, so work posted for an earlier run is dropped.
    std::uint64_t generation_ = 0;
    std::shared_ptr<BackgroundRun> background_;
    std::thread worker_;
};

} // namespace workspace_server
