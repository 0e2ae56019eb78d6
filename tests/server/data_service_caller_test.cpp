/*
 * Tests the data service caller against the demo workspace, through a caller whose owner records
 * each call it is told has completed. With a last argument of false, Submit has finished the
 * request and told the owner before it returns. With true, the request runs in the background, and
 * its completion arrives only when the test runs the dispatcher's posted work. The tests check the
 * running flag, the current call, and the state and error of each call. They cover repeated
 * requests, a request replaced by a newer one, Cancel, failures, refused starts, and a caller
 * destroyed while its request runs.
 */
#include "platform/com_error.h"
#include "server/data_service_caller.h"
#include "tests/server/data_service_call_test_support.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using test_support::kPumpQuery;
using test_support::RecordingCallOwner;

class DataServiceCallerTest : public test_support::DataServiceCallTest {
protected:
    // Declared before the caller, so the owner is built first and destroyed last while the caller
    // holds a reference to it.
    RecordingCallOwner owner;
    CDataServiceCaller caller{owner};
};

TEST_F(DataServiceCallerTest, EveryRequestCompletesNotOnlyTheFirst) {
    // The count check after each synchronous Submit shows that exactly one completion was reported
    // per request. Call() always names the newest call.
    for (int request = 1; request <= 3; ++request) {
        caller.Submit(workspace, kPumpQuery, false);
        EXPECT_FALSE(caller.IsRunning());
        ASSERT_EQ(owner.completed.size(), static_cast<std::size_t>(request));
        EXPECT_EQ(owner.completed.back(), caller.Call()) << "request " << request;
        EXPECT_EQ(StateOf(caller.Call()), kDataServiceCallCompleted);
    }
    // Distinct pointers show that the caller makes a fresh call object for each Submit rather than
    // reusing the first one.
    EXPECT_NE(owner.completed[0], owner.completed[1]) << "each request has a call of its own";
}

TEST_F(DataServiceCallerTest, ABackgroundRequestCompletesOnThisThreadLater) {
    std::thread::id completedOn;
    // Records the thread that runs OnComplete, so the test can show that the background completion
    // is delivered on the thread that pumps the dispatcher.
    struct ThreadOwner : IVXDataServiceCallOwner {
        std::thread::id* where;
        void OnComplete(const VXDataServiceCallPtr&) override {
            *where = std::this_thread::get_id();
        }
    } threadOwner;
    threadOwner.where = &completedOn;
    CDataServiceCaller background(threadOwner);
    background.Submit(workspace, kPumpQuery, true);
    EXPECT_TRUE(background.IsRunning());
    ASSERT_TRUE(PumpUntil([&] { return !background.IsRunning(); }));
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_EQ(StateOf(background.Call()), kDataServiceCallCompleted);
}

// Both submits run in the background. The second replaces the first, which ends failed with
// E_ABORT and is never reported to the owner.
TEST_F(DataServiceCallerTest, OfTwoQuickRequestsOnlyTheNewestCompletes) {
    caller.Submit(workspace, kPumpQuery, true);
    VXDataServiceCallPtr first = caller.Call();
    caller.Submit(workspace, kPumpQuery, true);
    VXDataServiceCallPtr second = caller.Call();
    ASSERT_TRUE(PumpUntil([&] { return !caller.IsRunning(); }));
    // An extra pump after the caller stops running gives any late completion for the first call
    // the chance to arrive, so the count of one means something.
    platform::DefaultUiDispatcher().WaitAndRunPosted(std::chrono::milliseconds(50));
    ASSERT_EQ(owner.completed.size(), 1u);
    EXPECT_EQ(owner.completed.front(), second);
    EXPECT_EQ(StateOf(first), kDataServiceCallFailed);
    EXPECT_EQ(ErrorOf(first), E_ABORT);
}

TEST_F(DataServiceCallerTest, ACancelledRequestNeverCompletesAndLocksNothing) {
    caller.Submit(workspace, kPumpQuery, true);
    VXDataServiceCallPtr cancelled = caller.Call();
    // Cancel returns true only while something runs. It also drops the current call and marks it
    // failed with E_ABORT.
    EXPECT_TRUE(caller.Cancel());
    EXPECT_FALSE(caller.IsRunning());
    EXPECT_EQ(caller.Call(), nullptr);
    EXPECT_EQ(StateOf(cancelled), kDataServiceCallFailed);
    EXPECT_EQ(ErrorOf(cancelled), E_ABORT);
    platform::DefaultUiDispatcher().WaitAndRunPosted(std::chrono::milliseconds(100));
    EXPECT_TRUE(owner.completed.empty());
    EXPECT_FALSE(caller.Cancel()) << "nothing runs any more";

    // A change request that completes straight after the cancel shows that the aborted request
    // left nothing in the way.
    caller.Submit(workspace, "<Change><NewFolder Parent=\"0\" Name=\"After the cancel\"/></Change>",
                  false);
    ASSERT_EQ(owner.completed.size(), 1u);
    EXPECT_EQ(StateOf(caller.Call()), kDataServiceCallCompleted) << ErrorOf(caller.Call());
}

TEST_F(DataServiceCallerTest, AFailedRequestStillCompletesAndTheCallSaysWhy) {
    caller.Submit(workspace, test_support::kUnreadableRequest, false);
    ASSERT_EQ(owner.completed.size(), 1u);
    EXPECT_EQ(StateOf(caller.Call()), kDataServiceCallFailed);
    EXPECT_TRUE(Failed(ErrorOf(caller.Call())));
}

// A workspace closed beneath the caller makes Submit throw a ComError with error info, leaving no
// call. A null workspace throws E_POINTER.
TEST_F(DataServiceCallerTest, ARequestThatCannotStartThrowsAndLeavesNothingRunning) {
    embedded->Close();
    try {
        caller.Submit(workspace, kPumpQuery, true);
        FAIL() << "a closed workspace took a request";
    } catch (const platform::ComError& error) {
        EXPECT_TRUE(Failed(error.Error()));
        ASSERT_TRUE(error.ErrorInfo());
    }
    EXPECT_FALSE(caller.IsRunning());
    EXPECT_EQ(caller.Call(), nullptr);
    try {
        caller.Submit(nullptr, kPumpQuery, true);
        FAIL() << "a request went to no workspace";
    } catch (const platform::ComError& error) {
        EXPECT_EQ(error.Error(), E_POINTER);
    }
}

TEST_F(DataServiceCallerTest, AGoneCallerHearsNothingOfItsRunningRequest) {
    VXDataServiceCallPtr call;
    {
        CDataServiceCaller gone(owner);
        gone.Submit(workspace, kPumpQuery, true);
        call = gone.Call();
    }
    platform::DefaultUiDispatcher().WaitAndRunPosted(std::chrono::milliseconds(100));
    EXPECT_TRUE(owner.completed.empty());
    EXPECT_EQ(StateOf(call), kDataServiceCallFailed);
}

} // namespace
