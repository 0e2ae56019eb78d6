/*
 * Runs one data service request as a call object: SetRequest makes it Ready, Execute makes it
 * Running, and Finish or Cancel settles it as Completed or Failed. Execute parses the request. A
 * Change then runs on the user-interface thread through ChangeRequest, and a Query runs either
 * inline or on a worker thread that opens its own store from the workspace file and posts its
 * result back. Finish records the outcome and raises OnComplete to the sinks and then the
 * workspace. Execute, Cancel and the destructor each bump generation_, which makes work posted by
 * an earlier run do nothing; mutex_ guards the fields the getters read.
 */
#include "workspace_server/services/queries/embedded_data_service_call.h"

#include "platform/text.h"
#include "platform/ui_dispatcher.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/queries/change_request.h"
#include "workspace_server/services/queries/data_service_request.h"
#include "workspace_server/services/queries/query_time_limit.h"

#include <filesystem>

namespace workspace_server {

namespace {

// Both the error's source and its document name the call's operation.
platform::ErrorInfoPtr ErrorOf(HRESULT code, const std::string& message) {
    return platform::ErrorObject::Create(
        EmbeddedDataServiceCall::kOperation,
        ErrorDocument(message, EmbeddedDataServiceCall::kOperation, code));
}

HRESULT Refuse(HRESULT code, const std::string& message) {
    // The message is left on the thread, so the caller that receives the returned code can read
    // it.
    platform::SetErrorInfo(ErrorOf(code, message));
    return code;
}

} // namespace

struct EmbeddedDataServiceCall::BackgroundRun {
    BackgroundRun(std::filesystem::path workspaceFile,
                  std::shared_ptr<const DataServiceRequest> query, SteadyClock clock,
                  std::chrono::seconds limit)
        : file(std::move(workspaceFile)), request(std::move(query)), stop(std::move(clock), limit) {
    }

    // The worker opens its own store from this path instead of using the workspace's connection.
    std::filesystem::path file;
    std::shared_ptr<const DataServiceRequest> request;
    QueryStop stop;
    Outcome outcome; // the worker's, until it is joined
};

EmbeddedDataServiceCall::EmbeddedDataServiceCall(std::weak_ptr<EmbeddedWorkspace> workspace)
    : workspace_(std::move(workspace)), events_(std::make_shared<platform::ConnectionPoint>()) {}

EmbeddedDataServiceCall::~EmbeddedDataServiceCall() {
    // Bumping the generation first marks as stale any completion the worker has already posted.
    ++generation_;
    StopWorker();
}

HRESULT EmbeddedDataServiceCall::Reset(std::int32_t) {
    // Any running work is cancelled before the fields are cleared. The argument is not used.
    Cancel();
    std::lock_guard lock(mutex_);
    request_.clear();
    state_ = kDataServiceCallIdle;
    response_.clear();
    error_ = S_OK;
    errorInfo_.reset();
    return S_OK;
}

HRESULT EmbeddedDataServiceCall::SetRequest(const std::string& request) {
    // A new request is accepted in every state but Running, and it drops the previous response and
    // error.
    if (State() == kDataServiceCallRunning) {
        return Refuse(E_UNEXPECTED,
                      "The call is running: cancel it before giving it a new request.");
    }
    std::lock_guard lock(mutex_);
    request_ = request;
    state_ = kDataServiceCallReady;
    response_.clear();
    error_ = S_OK;
    errorInfo_.reset();
    return S_OK;
}

HRESULT EmbeddedDataServiceCall::Execute(bool asynchronous) {
    std::int32_t state = State();
    if (state == kDataServiceCallRunning) {
        return Refuse(E_UNEXPECTED, "The call is running already.");
    }
    if (state == kDataServiceCallIdle) {
        return Refuse(E_UNEXPECTED, "The call has no request: set one before executing it.");
    }
    std::shared_ptr<EmbeddedWorkspace> workspace = workspace_.lock();
    if (!workspace || !workspace->IsOpen()) {
        return Refuse(E_FAIL, "The workspace is not open.");
    }
    // Bumping the generation here makes anything the previous run posted stale before this run
    // starts.
    ++generation_;
    SetState(kDataServiceCallRunning);
    std::shared_ptr<const DataServiceRequest> request;
    // A parse failure becomes an Outcome instead of a return code. For example, a "Foo" root gives
    // E_INVALIDARG, Execute still returns S_OK, and the failure arrives through completion as
    // state Failed.
    Outcome unreadable = Run([&](std::string&) { request = DataServiceRequest::Read(request_); });
    if (request) {
        Start(request, asynchronous, *workspace);
    } else if (asynchronous) {
        // An asynchronous caller gets even a parse failure after Execute returns, the same way it
        // gets a result.
        PostToUi([unreadable](EmbeddedDataServiceCall& call) { call.Finish(unreadable); });
    } else {
        Finish(std::move(unreadable));
    }
    return S_OK;
}

void EmbeddedDataServiceCall::Start(const std::shared_ptr<const DataServiceRequest>& request,
                                    bool asynchronous, EmbeddedWorkspace& workspace) {
    if (request->GetKind() == DataServiceRequest::Kind::Change) {
        // A change writes through the user-interface thread's connection, never a worker's.
        if (asynchronous) {
            PostToUi(
                [request](EmbeddedDataServiceCall& call) { call.Finish(call.RunChange(request)); });
        } else {
            Finish(RunChange(request));
        }
        return;
    }
    // The time limit is read anew on each run.
    const std::chrono::seconds limit = QueryTimeLimit::Read();
    if (!asynchronous) {
        QueryStop stop(clock_, limit);
        Finish(Run([&](std::string& reply) {
            ExecuteQuery(workspace.Store(), request->Root(), stop, reply);
        }));
        return;
    }
    // The thread takes its own reference to the run, so the stop and the outcome stay alive as
    // long as the worker uses them.
    background_ = std::make_shared<BackgroundRun>(workspace.File(), request, clock_, limit);
    // The generation travels with the worker, so its completion is dropped if the call is
    // cancelled or executed again first.
    worker_ = std::thread(&EmbeddedDataServiceCall::RunInBackground, background_, weak_from_this(),
                          generation_);
}

EmbeddedDataServiceCall::Outcome
EmbeddedDataServiceCall::Run(const std::function<void(std::string&)>& work) {
    Outcome outcome;
    // On failure the error info is captured at once on the thread that ran the work, and any
    // partial response is discarded.
    outcome.code = RunServiceOperation(kOperation, [&] { work(outcome.response); });
    if (Failed(outcome.code)) {
        outcome.response.clear();
        outcome.error = platform::GetErrorInfo();
    }
    return outcome;
}

void EmbeddedDataServiceCall::RunInBackground(const std::shared_ptr<BackgroundRun>& run,
                                              const std::weak_ptr<EmbeddedDataServiceCall>& call,
                                              std::uint64_t generation) {
    run->outcome = Run([&](std::string& reply) {
        SqliteOptions options;
        // The worker only opens an existing workspace file; it never creates one.
        options.createIfMissing = false;
        std::unique_ptr<WorkspaceStore> store = WorkspaceStore::Open(run->file, options);
        ExecuteQuery(*store, run->request->Root(), run->stop, reply);
    });
    // The post is made whether the query succeeded or failed, and the outcome is already written
    // when it is made.
    PostToUi(call, generation, [](EmbeddedDataServiceCall& owner) { owner.WorkerDone(); });
}

EmbeddedDataServiceCall::Outcome
EmbeddedDataServiceCall::RunChange(const std::shared_ptr<const DataServiceRequest>& request) {
    // The workspace is locked when the change runs, which for an asynchronous call can be after
    // Execute. The check inside Run turns a closed workspace into a failed outcome.
    std::shared_ptr<EmbeddedWorkspace> workspace = workspace_.lock();
    return Run([&](std::string& reply) {
        if (!workspace || !workspace->IsOpen()) {
            ThrowServiceError(E_FAIL, "The workspace is not open.");
        }
        reply = ChangeRequest(workspace).Run(request->Root());
    });
}

void EmbeddedDataServiceCall::PostToUi(const std::weak_ptr<EmbeddedDataServiceCall>& call,
                                       std::uint64_t generation,
                                       std::function<void(EmbeddedDataServiceCall&)> work) {
    platform::CurrentUiDispatcher().Post([call, generation, work = std::move(work)] {
        std::shared_ptr<EmbeddedDataServiceCall> owner = call.lock();
        // Posted work runs only if the call still exists, no Execute or Cancel has come in
        // between, and it is still Running. For example, after Cancel moves the generation from 5
        // to 6, a WorkerDone posted under 5 is dropped.
        if (owner && owner->generation_ == generation &&
            owner->State() == kDataServiceCallRunning) {
            work(*owner);
        }
    });
}

void EmbeddedDataServiceCall::PostToUi(std::function<void(EmbeddedDataServiceCall&)> work) {
    PostToUi(weak_from_this(), generation_, std::move(work));
}

void EmbeddedDataServiceCall::WorkerDone() {
    // The worker posted this as its last step, so the join only waits for its thread to exit.
    worker_.join();
    Outcome outcome = std::move(background_->outcome);
    background_.reset();
    Finish(std::move(outcome));
}

void EmbeddedDataServiceCall::Finish(Outcome outcome) {
    // A sink may drop the last reference to the call, or give it a new request.
    std::shared_ptr<EmbeddedDataServiceCall> self = shared_from_this();
    // If a sink executes the call again, generation_ changes, and the workspace is then not told
    // about this older completion.
    const std::uint64_t generation = generation_;
    Settle(std::move(outcome));
    const platform::Variant argument{platform::ComponentPtr(self)};
    events_->Raise(kOnCompleteDispatchId, {argument});
    std::shared_ptr<EmbeddedWorkspace> workspace = workspace_.lock();
    if (workspace && generation_ == generation) {
        workspace->RaiseDataServiceCallComplete(argument);
    }
}

void EmbeddedDataServiceCall::Settle(Outcome outcome) {
    std::lock_guard lock(mutex_);
    state_ = Succeeded(outcome.code) ? kDataServiceCallCompleted : kDataServiceCallFailed;
    response_ = std::move(outcome.response);
    error_ = outcome.code;
    errorInfo_ = std::move(outcome.error);
}

HRESULT EmbeddedDataServiceCall::Cancel() {
    if (State() != kDataServiceCallRunning) {
        return S_OK;
    }
    // Cancel settles the call directly, without raising OnComplete or the workspace event, and the
    // bump makes any pending posted completion do nothing.
    ++generation_;
    StopWorker();
    Settle({E_ABORT, {}, ErrorOf(E_ABORT, QueryStop::kCancelledMessage)});
    return S_OK;
}

void EmbeddedDataServiceCall::StopWorker() {
    if (background_) {
        // The stop is signalled before joining. Without it, the join would wait for the query to
        // finish or reach its time limit.
        background_->stop.Cancel();
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    background_.reset();
}

HRESULT EmbeddedDataServiceCall::GetState(std::int32_t& state) {
    state = State();
    return S_OK;
}

HRESULT EmbeddedDataServiceCall::GetResponse(std::string& response) {
    std::lock_guard lock(mutex_);
    response = response_;
    return S_OK;
}

HRESULT EmbeddedDataServiceCall::GetError(HRESULT& error) {
    std::lock_guard lock(mutex_);
    error = error_;
    // The error code is returned in any state, but error info is set only for a failed call that
    // holds some.
    if (state_ == kDataServiceCallFailed && errorInfo_) {
        // A fresh object each time: the client's scopes mark the one they have shown.
        platform::SetErrorInfo(
            platform::ErrorObject::Create(errorInfo_->Source(), errorInfo_->Description()));
    }
    return S_OK;
}

HRESULT
EmbeddedDataServiceCall::FindConnectionPoint(const std::string& eventInterface,
                                             std::shared_ptr<platform::IConnectionPoint>& point) {
    // The interface name is compared without regard to case, and any other name gets E_NOINTERFACE
    // with a null point.
    if (!platform::IEquals(eventInterface, kDataServiceCallEventsInterface)) {
        point.reset();
        return E_NOINTERFACE;
    }
    point = events_;
    return S_OK;
}

void EmbeddedDataServiceCall::SetState(std::int32_t state) {
    std::lock_guard lock(mutex_);
    state_ = state;
}

std::int32_t EmbeddedDataServiceCall::State() const {
    std::lock_guard lock(mutex_);
    return state_;
}

} // namespace workspace_server
