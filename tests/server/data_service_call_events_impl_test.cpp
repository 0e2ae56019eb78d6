/*
 * Tests the events sink CVXDataServiceCallEventsImpl in three groups. Name lookup accepts
 * OnComplete in any letter case and refuses every other name, leaving the id alone. Invoke answers
 * S_OK to every dispatch id and argument list. It passes a call on to its owner only when the id
 * is kOnCompleteDispatchId and the one argument is a call, held directly or by reference.
 * Connection tests run real calls and check through RecordingCallOwner that only the connected
 * call is heard, and only while an owner is set.
 */
#include "platform/com_error.h"
#include "server/data_service_call_events_impl.h"
#include "tests/server/data_service_call_test_support.h"
#include "tests/support/case_name.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::Variant;
using test_support::RecordingCallOwner;

struct NameCase {
    const char* name;
    const char* member;
    HRESULT result;
};

class SinkNameLookup : public ::testing::TestWithParam<NameCase> {};

TEST_P(SinkNameLookup, KnowsOnlyOnComplete) {
    // No owner is needed for a name lookup.
    CVXDataServiceCallEventsImpl sink(nullptr);
    // Starting at -1 shows whether a refused name leaves the id untouched.
    std::int32_t id = -1;
    EXPECT_EQ(sink.GetIDOfName(GetParam().member, id), GetParam().result);
    EXPECT_EQ(id, Succeeded(GetParam().result) ? kOnCompleteDispatchId : -1);
}

// Only the exact name passes, in any letter case. A longer name, a different event name and the
// empty name are all refused.
INSTANTIATE_TEST_SUITE_P(Names, SinkNameLookup,
                         ::testing::Values(NameCase{"Exact", "OnComplete", S_OK},
                                           NameCase{"AnyLetterCase", "ONCOMPLETE", S_OK},
                                           NameCase{"Longer", "OnCompleted", DISP_E_MEMBERNOTFOUND},
                                           NameCase{"WorkspaceEvent", "OnCompleteDataServiceCall",
                                                    DISP_E_MEMBERNOTFOUND},
                                           NameCase{"Empty", "", DISP_E_MEMBERNOTFOUND}),
                         test_support::CaseName());

// The arguments of one invocation, made from the test's own call and workspace objects;
// `held` outlives the invocation, for an argument by reference.
using Arguments = std::function<std::vector<Variant>(const VXDataServiceCallPtr& call,
                                                     const WorkspacePtr& workspace, Variant& held)>;

struct InvokeCase {
    const char* name;
    std::int32_t id;
    Arguments arguments;
    bool forwarded;
};

class SinkInvocation : public test_support::DataServiceCallTest,
                       public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(SinkInvocation, ForwardsOnlyACallAndAnswersSuccessToEverything) {
    RecordingCallOwner owner;
    // owner is declared first, so it outlives the sink that points at it.
    auto sink = std::make_shared<CVXDataServiceCallEventsImpl>(&owner);
    VXDataServiceCallPtr call = NewCall();
    // held is declared before the arguments, so a by-reference argument still points at a live
    // Variant during Invoke.
    Variant held;
    std::vector<Variant> arguments = GetParam().arguments(call, workspace, held);
    // Every case expects S_OK, whether the call is forwarded or not; the third argument is
    // nullptr.
    EXPECT_EQ(sink->Invoke(GetParam().id, arguments, nullptr), S_OK);
    if (GetParam().forwarded) {
        ASSERT_EQ(owner.completed.size(), 1u);
        // The owner must get the very call the test made.
        EXPECT_EQ(owner.completed.front(), call);
    } else {
        EXPECT_TRUE(owner.completed.empty());
    }
}

Variant CallArgument(const VXDataServiceCallPtr& call) {
    // The call goes in as a component pointer, the same form the workspace case uses for an object
    // that is not a call.
    return Variant(platform::ComponentPtr(call));
}

INSTANTIATE_TEST_SUITE_P(
    Invocations, SinkInvocation,
    ::testing::Values(
        InvokeCase{
            "Call", kOnCompleteDispatchId,
            [](auto& call, auto&, auto&) { return std::vector<Variant>{CallArgument(call)}; },
            true},
        InvokeCase{"CallByReference", kOnCompleteDispatchId,
                   [](auto& call, auto&, Variant& held) {
                       held = CallArgument(call);
                       return std::vector<Variant>{Variant::Ref(&held)};
                   },
                   true},
        InvokeCase{"ObjectThatIsNoCall", kOnCompleteDispatchId,
                   [](auto&, auto& workspace, auto&) {
                       return std::vector<Variant>{Variant(platform::ComponentPtr(workspace))};
                   },
                   false},
        InvokeCase{"NoArgument", kOnCompleteDispatchId,
                   [](auto&, auto&, auto&) { return std::vector<Variant>{}; }, false},
        InvokeCase{"TwoCalls", kOnCompleteDispatchId,
                   [](auto& call, auto&, auto&) {
                       // Two arguments are refused even though each of them is the call.
                       return std::vector<Variant>{CallArgument(call), CallArgument(call)};
                   },
                   false},
        InvokeCase{"Text", kOnCompleteDispatchId,
                   [](auto&, auto&, auto&) { return std::vector<Variant>{Variant("done")}; },
                   false},
        InvokeCase{
            "Number", kOnCompleteDispatchId,
            [](auto&, auto&, auto&) { return std::vector<Variant>{Variant(std::int32_t{1})}; },
            false},
        InvokeCase{"Null", kOnCompleteDispatchId,
                   [](auto&, auto&, auto&) { return std::vector<Variant>{Variant::Null()}; },
                   false},
        InvokeCase{
            "AnotherNumber", 2,
            [](auto& call, auto&, auto&) { return std::vector<Variant>{CallArgument(call)}; },
            false},
        InvokeCase{
            "NumberZero", 0,
            [](auto& call, auto&, auto&) { return std::vector<Variant>{CallArgument(call)}; },
            false}),
    test_support::CaseName());

class SinkConnection : public test_support::DataServiceCallTest {
protected:
    HRESULT RunAtOnce(const VXDataServiceCallPtr& call) {
        // Each run resets the call and sets the pump query before executing. The tests read
        // owner.completed right after this returns.
        call->Reset(0);
        call->SetRequest(test_support::kPumpQuery);
        return call->Execute(false);
    }

    RecordingCallOwner owner;
    // Declared after owner, so the sink is destroyed first.
    std::shared_ptr<CVXDataServiceCallEventsImpl> sink =
        std::make_shared<CVXDataServiceCallEventsImpl>(&owner);
};

TEST_F(SinkConnection, HearsTheCallItIsConnectedTo) {
    VXDataServiceCallPtr call = NewCall();
    sink->Connect(call);
    EXPECT_TRUE(sink->IsConnected());
    ASSERT_EQ(RunAtOnce(call), S_OK);
    ASSERT_EQ(owner.completed.size(), 1u);
    EXPECT_EQ(owner.completed.front(), call);
}

TEST_F(SinkConnection, ConnectingToANewCallLeavesTheOldOne) {
    VXDataServiceCallPtr first = NewCall();
    VXDataServiceCallPtr second = NewCall();
    sink->Connect(first);
    // Connecting to the second call must drop the first, which the next two runs check.
    sink->Connect(second);
    ASSERT_EQ(RunAtOnce(first), S_OK);
    EXPECT_TRUE(owner.completed.empty()) << "the old call's completion reached the sink";
    ASSERT_EQ(RunAtOnce(second), S_OK);
    ASSERT_EQ(owner.completed.size(), 1u);
    EXPECT_EQ(owner.completed.front(), second);
}

TEST_F(SinkConnection, DisconnectedOrWithoutOwnerItHearsNothing) {
    VXDataServiceCallPtr call = NewCall();
    sink->Connect(call);
    sink->Disconnect();
    EXPECT_FALSE(sink->IsConnected());
    ASSERT_EQ(RunAtOnce(call), S_OK);
    // The single check at the end covers both runs: one after Disconnect, and one connected again
    // but with the owner cleared.
    sink->Connect(call);
    sink->ClearOwner();
    ASSERT_EQ(RunAtOnce(call), S_OK);
    EXPECT_TRUE(owner.completed.empty());
}

TEST_F(SinkConnection, NoCallIsAFailure) {
    try {
        sink->Connect(nullptr);
        // Reached only if Connect did not throw.
        FAIL() << "connected to no call";
    } catch (const platform::ComError& error) {
        EXPECT_EQ(error.Error(), E_POINTER);
    }
    // The failed Connect must leave the sink unconnected.
    EXPECT_FALSE(sink->IsConnected());
}

} // namespace
