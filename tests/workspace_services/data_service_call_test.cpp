/*
 * Tests data service calls created from the demo workspace. A call runs an XML query request
 * either synchronously inside Execute or on a background worker, and moves through the idle,
 * ready, running, completed and failed states. Each completion goes to two sinks: the call's own
 * OnComplete event and the workspace's data service call event. For background runs a completion
 * reaches them only when the test thread pumps the user-interface dispatcher. The tests check when
 * and on which thread completions arrive, what the client reads back, cancelling and dropping of
 * running calls, reuse of a call, and how the query time limit setting is parsed.
 */
#include "tests/workspace_services/data_service_fixture.h"
#include "workspace_server/services/queries/embedded_data_service_call.h"
#include "workspace_server/services/queries/query_time_limit.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace test_support {
namespace {

using std::chrono::milliseconds;

// Asks for the name and design pressure of every pump, ordered by name.
const std::string kPumps = "<Query Class=\"Pump\"><Select><Field Name=\"Name\"/><Attribute "
                           "Name=\"DesignPressure\"/></Select><OrderBy><Field Name=\"Name\"/>"
                           "</OrderBy></Query>";

class DataServiceCallTest : public DataServiceFixture {
protected:
    // The completions of the call's own event and of the workspace's, in that order.
    void ExpectBothCompletions(const std::shared_ptr<IVXDataServiceCall>& call,
                               std::int32_t state) {
        // Requires exactly one completion per sink, since more would mean a repeated raise and
        // none a lost one. Both must carry this call, in the expected state, on the test's own
        // thread.
        ASSERT_EQ(callEvents->completions.size(), 1u);
        ASSERT_EQ(WorkspaceCompletions().size(), 1u);
        for (const auto& completion : {callEvents->completions[0], WorkspaceCompletions()[0]}) {
            EXPECT_EQ(completion.call, call);
            EXPECT_EQ(completion.state, state);
            EXPECT_EQ(completion.thread, std::this_thread::get_id());
        }
        EXPECT_EQ(callEvents->completions[0].dispatchId, kOnCompleteDispatchId);
    }

    // The workspace sink can receive other events, so only its data service call completions are
    // kept.
    std::vector<CompletionRecorder::Completion> WorkspaceCompletions() {
        std::vector<CompletionRecorder::Completion> completions;
        for (const auto& completion : workspaceEvents->completions) {
            if (completion.dispatchId == kOnCompleteDataServiceCall) {
                completions.push_back(completion);
            }
        }
        return completions;
    }
};

TEST_F(DataServiceCallTest, EveryCallIsNewAndNeedsAnOpenWorkspace) {
    std::shared_ptr<IVXDataServiceCall> first = NewCall();
    std::shared_ptr<IVXDataServiceCall> second = NewCall();
    ASSERT_TRUE(first && second);
    // Each creation gives a distinct object; no call is shared.
    EXPECT_NE(first, second);

    embedded->Close();
    std::shared_ptr<IVXDataServiceCall> call;
    EXPECT_EQ(workspace->CreateDataServiceCall(call), E_FAIL);
    EXPECT_FALSE(call);
    EXPECT_NE(LastError().find("The workspace is not open"), std::string::npos);
    // A call made while it was open cannot run once it is closed.
    ASSERT_EQ(first->SetRequest(kPumps), S_OK);
    EXPECT_EQ(first->Execute(false), E_FAIL);
    EXPECT_TRUE(callEvents->completions.empty());
}

TEST_F(DataServiceCallTest, StatesFollowTheClientsSequence) {
    std::shared_ptr<IVXDataServiceCall> call = NewCall();
    std::int32_t state = -1;
    EXPECT_EQ(call->GetState(state), S_OK);
    EXPECT_EQ(state, kDataServiceCallIdle);
    // An idle call has no request, so Execute refuses with E_UNEXPECTED.
    EXPECT_EQ(call->Execute(false), E_UNEXPECTED) << "nothing to run";
    EXPECT_NE(LastError().find("no request"), std::string::npos);
    ASSERT_EQ(call->Reset(0), S_OK);
    ASSERT_EQ(call->SetRequest(kPumps), S_OK);
    call->GetState(state);
    EXPECT_EQ(state, kDataServiceCallReady);
    // A background run returns at once in the Running state; a second Execute or a new request is
    // refused until the run ends.
    ASSERT_EQ(call->Execute(true), S_OK);
    call->GetState(state);
    EXPECT_EQ(state, kDataServiceCallRunning);
    EXPECT_EQ(call->Execute(true), E_UNEXPECTED) << "running already";
    EXPECT_EQ(call->SetRequest(kPumps), E_UNEXPECTED) << "running";
    platform::GetErrorInfo();
    PumpUntil(*callEvents, 1);
    call->GetState(state);
    EXPECT_EQ(state, kDataServiceCallCompleted);
    // Reset takes a completed call back to Idle and clears its response, so "stale" is overwritten
    // with an empty string.
    ASSERT_EQ(call->Reset(0), S_OK);
    call->GetState(state);
    EXPECT_EQ(state, kDataServiceCallIdle);
    std::string response = "stale";
    call->GetResponse(response);
    EXPECT_EQ(response, "");
}

TEST_F(DataServiceCallTest, ASynchronousQueryCompletesBeforeExecuteReturns) {
    std::shared_ptr<IVXDataServiceCall> call = NewCall();
    // With background false, the completions are recorded before Submit returns, without any
    // pumping.
    ASSERT_EQ(Submit(*call, kPumps, false), S_OK);
    ExpectBothCompletions(call, kDataServiceCallCompleted);
    Ending ending = EndingOf(*call);
    EXPECT_EQ(ending.error, S_OK);
    EXPECT_EQ(ending.errorDocument, "");
    // rfind at position 0 only matches at the start, so this checks that the response begins with
    // the pump result element.
    EXPECT_EQ(ending.response.rfind("<QueryResult Class=\"Pump\"", 0), 0u) << ending.response;
    // RunPosted returning 0 shows the synchronous run posted nothing for later delivery.
    EXPECT_EQ(platform::DefaultUiDispatcher().RunPosted(), 0u) << "nothing left to deliver";
}

// The worker reads through a connection of its own; its end reaches the sinks only on the
// thread that pumps the dispatcher, and it answers what the synchronous run answers.
TEST_F(DataServiceCallTest, ABackgroundQueryCompletesOnThePumpingThread) {
    // The synchronous answer is taken first, and its completions are cleared so the counts below
    // concern only the background call.
    std::string synchronous = Run(kPumps).response;
    callEvents->completions.clear();
    workspaceEvents->completions.clear();

    std::shared_ptr<IVXDataServiceCall> call = NewCall();
    ASSERT_EQ(Submit(*call, kPumps, true), S_OK);
    // Gives the worker time to finish; without a pump its completion must not have reached the
    // sinks, and the state stays Running.
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_TRUE(callEvents->completions.empty()) << "raised before the pump";
    std::int32_t state = -1;
    call->GetState(state);
    EXPECT_EQ(state, kDataServiceCallRunning);

    PumpUntil(*callEvents, 1);
    ExpectBothCompletions(call, kDataServiceCallCompleted);
    EXPECT_EQ(EndingOf(*call).response, synchronous);
}

TEST_F(DataServiceCallTest, AFailedCallLeavesItsErrorDocumentForTheClient) {
    // Both modes must fail in the same way.
    for (bool background : {false, true}) {
        callEvents->completions.clear();
        workspaceEvents->completions.clear();
        std::shared_ptr<IVXDataServiceCall> call = NewCall();
        ASSERT_EQ(Submit(*call,
                         "<Query Class=\"Pump\"><Select><Attribute Name=\"Colour\"/>"
                         "</Select></Query>",
                         background),
                  S_OK);
        PumpUntil(*callEvents, 1);
        ExpectBothCompletions(call, kDataServiceCallFailed);
        // Reading twice shows that GetError gives the same document each time rather than using it
        // up.
        for (int reading = 0; reading < 2; ++reading) {
            Ending ending = EndingOf(*call);
            EXPECT_EQ(ending.error, DISP_E_MEMBERNOTFOUND);
            EXPECT_EQ(ending.errorDocument,
                      "<VXError Desc=\"The class Pump and the classes derived from it have no "
                      "attribute Colour.\" Src=\"DataServiceCall::Execute\" "
                      "HR=\"DISP_E_MEMBERNOTFOUND\" />");
        }
    }
}

TEST_F(DataServiceCallTest, AMalformedBackgroundRequestFailsThroughTheCompletion) {
    std::shared_ptr<IVXDataServiceCall> call = NewCall();
    // In the background Execute does not refuse malformed XML; the parse failure arrives through
    // the completion with E_INVALIDARG.
    ASSERT_EQ(Submit(*call, "<Query Class=\"Pump\"><Select>", true), S_OK);
    EXPECT_TRUE(callEvents->completions.empty());
    PumpUntil(*callEvents, 1);
    ExpectBothCompletions(call, kDataServiceCallFailed);
    Ending ending = EndingOf(*call);
    EXPECT_EQ(ending.error, E_INVALIDARG);
    EXPECT_NE(ending.errorDocument.find("The request is not well-formed"), std::string::npos);
}

TEST_F(DataServiceCallTest, ACompletionPostedBeforeACancelIsNeverRaised) {
    std::shared_ptr<IVXDataServiceCall> call = NewCall();
    ASSERT_EQ(Submit(*call, kPumps, true), S_OK);
    std::this_thread::sleep_for(milliseconds(300)); // the worker is done and has posted
    // Cancel discards the completion already posted: pumping afterwards raises nothing, and the
    // call ends Failed with E_ABORT and no response.
    ASSERT_EQ(call->Cancel(), S_OK);
    platform::DefaultUiDispatcher().WaitAndRunPosted(milliseconds(100));
    EXPECT_TRUE(callEvents->completions.empty());
    EXPECT_TRUE(WorkspaceCompletions().empty());
    Ending ending = EndingOf(*call);
    EXPECT_EQ(ending.state, kDataServiceCallFailed);
    EXPECT_EQ(ending.error, E_ABORT);
    EXPECT_NE(ending.errorDocument.find("The query was cancelled."), std::string::npos);
    EXPECT_EQ(ending.response, "");

    // Cancelling what does not run changes nothing.
    ASSERT_EQ(call->Cancel(), S_OK);
    EXPECT_EQ(EndingOf(*call).error, E_ABORT);
}

TEST_F(DataServiceCallTest, ACallDroppedWhileRunningIsNeverTouchedAgain) {
    std::shared_ptr<IVXDataServiceCall> call = NewCall();
    ASSERT_EQ(Submit(*call, kPumps, true), S_OK);
    call.reset(); // joins its worker
    // Pumping afterwards must deliver nothing for the dropped call to either sink.
    platform::DefaultUiDispatcher().WaitAndRunPosted(milliseconds(300));
    EXPECT_TRUE(callEvents->completions.empty());
    EXPECT_TRUE(WorkspaceCompletions().empty());
}

TEST_F(DataServiceCallTest, ACallRunsAgainAfterItsCompletion) {
    std::shared_ptr<IVXDataServiceCall> call = NewCall();
    ASSERT_EQ(Submit(*call, kPumps, true), S_OK);
    // The recorders keep earlier completions, so the second run is awaited at a count of 2.
    PumpUntil(*callEvents, 1);
    ASSERT_EQ(Submit(*call, kPumps, true), S_OK);
    PumpUntil(*callEvents, 2);
    EXPECT_EQ(callEvents->completions.size(), 2u);
    EXPECT_EQ(WorkspaceCompletions().size(), 2u);
}

TEST_F(DataServiceCallTest, TheTimeLimitIsASettingOfWholeSeconds) {
    struct Case {
        const char* text;
        long seconds;
    };
    // Only whole positive numbers, with surrounding spaces allowed, are taken. Zero, negatives,
    // fractions, words, empty text and 99999999999 all fall back to 60 seconds.
    const Case cases[] = {{"5", 5},    {" 120 ", 120}, {"0", 60}, {"-3", 60},
                          {"1.5", 60}, {"ten", 60},    {"", 60},  {"99999999999", 60}};
    for (const Case& c : cases) {
        EXPECT_EQ(workspace_server::QueryTimeLimit::FromText(c.text).count(), c.seconds) << c.text;
    }
    // The fixture's temporary settings files hold no limit, so the default of 60 applies.
    EXPECT_EQ(workspace_server::QueryTimeLimit::Read().count(), 60) << "nothing stored";
}

} // namespace
} // namespace test_support
