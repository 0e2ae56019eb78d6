#pragma once

#include "platform/ui_dispatcher.h"
#include "server/data_service_call.h"
#include "server/data_service_call_events_impl.h"
#include "tests/support/workspace_fixture.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// Requests the demo workspace's data service answers.
inline constexpr const char* kPumpQuery = "<Query Class=\"CentrifugalPump\"/>";
inline constexpr const char* kUnreadableRequest = "<Query";

// The owner of a sink or a caller in these tests: records the calls that completed.
class RecordingCallOwner : public IVXDataServiceCallOwner {
public:
    void OnComplete(const VXDataServiceCallPtr& call) override { completed.push_back(call); }
    std::vector<VXDataServiceCallPtr> completed;
};

// The demo workspace with its data service; posted completions are run explicitly.
class DataServiceCallTest : public DemoWorkspaceFixture {
protected:
    void TearDown() override {
        platform::DefaultUiDispatcher().RunPosted();
        DemoWorkspaceFixture::TearDown();
    }

    VXDataServiceCallPtr NewCall() {
        VXDataServiceCallPtr call;
        EXPECT_EQ(workspace->CreateDataServiceCall(call), S_OK) << LastError();
        return call;
    }
    static std::int32_t StateOf(const VXDataServiceCallPtr& call) {
        std::int32_t state = -1;
        call->GetState(state);
        return state;
    }
    static HRESULT ErrorOf(const VXDataServiceCallPtr& call) {
        HRESULT error = S_OK;
        call->GetError(error);
        platform::GetErrorInfo();
        return error;
    }
    // Runs what the background work posts until `done` holds or five seconds pass.
    template <class Done>
    static bool PumpUntil(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            platform::DefaultUiDispatcher().WaitAndRunPosted(std::chrono::milliseconds(20));
        }
        return done();
    }
};

} // namespace test_support
