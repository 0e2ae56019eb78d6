/*
 * Tests how the workspace wrapper's event sink turns raised events into calls on the wrapper. The
 * workspace is a fake whose only working parts are a connection point and a close counter. SetUp
 * attaches the wrapper to the fake and advises it. A test then raises an event by number with a
 * list of variant arguments. The recording subclass logs each forwarded call as one line of text,
 * so a test can compare the whole log. The parameterized cases show which arguments are converted,
 * which are dropped, and which HRESULT goes back to whoever raised the event.
 */
#include "platform/com_error.h"
#include "platform/connection_point.h"
#include "server/workspace_wrapper.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Variant;

// A wrapper that records the events its sink forwards.
class RecordingWrapper : public CVXWorkspaceWrapper {
public:
    // The status is logged in decimal, so 7 becomes the entry "ChangeStatus 7".
    void OnChangeStatus(std::int32_t status) override {
        Log("ChangeStatus " + std::to_string(status));
    }
    void OnStatusMessage(const std::string& text) override { Log("Status " + text); }
    void OnWarningMessage(const std::string& text) override { Log("Warning " + text); }
    void OnErrorMessage(const std::string& text) override { Log("Error " + text); }
    void OnTraceMessage(const std::string& text) override { Log("Trace " + text); }
    // Both texts go into one entry, joined by "|", so a case can check their order as well as
    // their values.
    void OnDSUpdateEvent(const std::string& first, const std::string& second) override {
        Log("Update " + first + "|" + second);
    }
    HRESULT OnKBDialogRequest(const platform::DispatchPtr&) override {
        Log("KBDialog");
        return E_ABORT; // a failure, so the connection point passes it on
    }
    void OnCompleteDataServiceCall(const std::shared_ptr<IVXDataServiceCall>&) override {
        Log("Complete");
    }

    // Sets the base's workspace directly, without opening anything, so the fixture can advise the
    // fake's connection point.
    void Attach(WorkspacePtr workspace) { workspace_ = std::move(workspace); }

    std::vector<std::string> log;

private:
    void Log(std::string entry) { log.push_back(std::move(entry)); }
};

// The least workspace object that raises events: a connection point and a close counter.
class EventSource : public IVXWorkspace {
public:
    HRESULT FindConnectionPoint(const std::string& name,
                                std::shared_ptr<platform::IConnectionPoint>& point) override {
        // Only the workspace events interface is offered. Any other name gets E_NOINTERFACE and
        // leaves `point` untouched.
        if (name != kWorkspaceEventsInterface) {
            return E_NOINTERFACE;
        }
        point = events;
        return S_OK;
    }
    HRESULT GetState(std::int32_t& state) override {
        state = kWorkspaceStateOpen;
        return S_OK;
    }
    HRESULT GetUserName(std::string&) override { return S_OK; }
    HRESULT SetApplicationName(const std::string&) override { return S_OK; }
    HRESULT GetProtocol(std::string&) override { return S_OK; }
    HRESULT GetName(std::string&) override { return S_OK; }
    HRESULT Open() override { return S_OK; }
    // Each Close is counted, and it returns closeResult, so a test can make closing fail.
    HRESULT Close() override {
        ++closes;
        return closeResult;
    }
    HRESULT CreateDataServiceCall(std::shared_ptr<IVXDataServiceCall>&) override {
        return E_NOTIMPL;
    }

    // The connection point the wrapper advises. Tests raise events on it and read its sink count.
    std::shared_ptr<platform::ConnectionPoint> events =
        std::make_shared<platform::ConnectionPoint>();
    int closes = 0;
    HRESULT closeResult = S_OK;
};

// A dispatch object that knows no names. It serves as an argument that is a component but not a
// data service call.
class DispatchThing : public platform::IDispatchObject {
public:
    HRESULT GetIDOfName(const std::string&, std::int32_t&) override {
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT Invoke(std::int32_t, const std::vector<Variant>&, Variant*) override { return S_OK; }
};

class WorkspaceWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        wrapper.Attach(source);
        wrapper.AdviseEvents();
    }
    // Returns whatever the connection point returns for the raise, which is what the cases check
    // as their result.
    HRESULT Raise(std::int32_t id, std::vector<Variant> arguments) {
        return source->events->Raise(id, arguments);
    }

    std::shared_ptr<EventSource> source = std::make_shared<EventSource>();
    RecordingWrapper wrapper;
};

TEST_F(WorkspaceWrapperTest, AdvisesOnceAndClosingDisconnects) {
    // A second AdviseEvents still leaves a single sink. CloseSession then closes the workspace
    // once and removes that sink, so an event raised later reaches no one.
    wrapper.AdviseEvents();
    EXPECT_EQ(source->events->SinkCount(), 1u);
    wrapper.CloseSession();
    EXPECT_EQ(source->closes, 1);
    EXPECT_EQ(source->events->SinkCount(), 0u);
    EXPECT_FALSE(wrapper.IsAdvised());
    EXPECT_EQ(Raise(kOnStatusMessage, {Variant("late")}), S_OK);
    EXPECT_TRUE(wrapper.log.empty());
}

TEST_F(WorkspaceWrapperTest, FailingCloseThrowsAndKeepsTheSession) {
    // When Close fails, CloseSession throws and the wrapper stays advised.
    source->closeResult = E_FAIL;
    EXPECT_THROW(wrapper.CloseSession(), platform::ComError);
    EXPECT_TRUE(wrapper.IsAdvised());
}

struct EventCase {
    // Used to name each instantiated test.
    const char* name;
    std::int32_t id;
    std::vector<Variant> arguments;
    // The HRESULT expected back from Raise.
    HRESULT result;
    // The log expected afterwards. It is empty when the sink drops the event.
    std::vector<std::string> forwarded;
};

class EventArguments : public WorkspaceWrapperTest,
                       public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventArguments, ForwardsWhatFitsAndIgnoresTheRest) {
    const EventCase& event = GetParam();
    EXPECT_EQ(Raise(event.id, event.arguments), event.result);
    EXPECT_EQ(wrapper.log, event.forwarded);
}

// Globals, so the by-reference variants that point at them stay valid for every case.
const Variant kNumber(std::int32_t{42});
const Variant kText(std::string("hello"));

// A number that is not an int32 is forwarded as 0. A missing argument drops the event. A text
// event with a number is dropped. An update needs exactly two texts, and a null first argument
// drops it. The handler's E_ABORT comes back from a dialog request, while a request without a
// component fails with E_FAIL and no call. A component that is not a call is ignored with S_OK,
// and an unknown number gets DISP_E_MEMBERNOTFOUND.
INSTANTIATE_TEST_SUITE_P(
    Sink, EventArguments,
    ::testing::Values(
        EventCase{
            "StatusByValue", kOnChangeStatus, {Variant(std::int32_t{7})}, S_OK, {"ChangeStatus 7"}},
        EventCase{"StatusByReference",
                  kOnChangeStatus,
                  {Variant::Ref(&kNumber)},
                  S_OK,
                  {"ChangeStatus 42"}},
        EventCase{"StatusOfAnotherType", kOnChangeStatus, {Variant("x")}, S_OK, {"ChangeStatus 0"}},
        EventCase{"StatusWithoutArgument", kOnChangeStatus, {}, S_OK, {}},
        EventCase{"TextByValue", kOnStatusMessage, {Variant("busy")}, S_OK, {"Status busy"}},
        EventCase{
            "TextByReference", kOnWarningMessage, {Variant::Ref(&kText)}, S_OK, {"Warning hello"}},
        EventCase{"ErrorText", kOnErrorMessage, {Variant("bad")}, S_OK, {"Error bad"}},
        EventCase{"TraceText", kOnTraceMessage, {Variant("t")}, S_OK, {"Trace t"}},
        EventCase{"TextOfAnotherType", kOnErrorMessage, {Variant(std::int32_t{1})}, S_OK, {}},
        EventCase{"TwoTexts",
                  kOnDSUpdateEvent,
                  {Variant("Demo"), Variant::Ref(&kText)},
                  S_OK,
                  {"Update Demo|hello"}},
        EventCase{"UpdateWithOneText", kOnDSUpdateEvent, {Variant("Demo")}, S_OK, {}},
        EventCase{
            "UpdateWithNullFirst", kOnDSUpdateEvent, {Variant::Null(), Variant("x")}, S_OK, {}},
        EventCase{"UpdateWithThreeTexts",
                  kOnDSUpdateEvent,
                  {Variant("a"), Variant("b"), Variant("c")},
                  S_OK,
                  {}},
        EventCase{"DialogRequest",
                  kOnKBDialogRequest,
                  {Variant(platform::ComponentPtr(std::make_shared<DispatchThing>()))},
                  E_ABORT,
                  {"KBDialog"}},
        EventCase{"DialogRequestWithText", kOnKBDialogRequest, {Variant("x")}, E_FAIL, {}},
        EventCase{"DialogRequestWithoutArgument", kOnKBDialogRequest, {}, E_FAIL, {}},
        EventCase{"CompleteWithoutCall",
                  kOnCompleteDataServiceCall,
                  {Variant(platform::ComponentPtr(std::make_shared<DispatchThing>()))},
                  S_OK,
                  {}},
        EventCase{"UnknownNumber", 99, {}, DISP_E_MEMBERNOTFOUND, {}}),
    test_support::CaseName());

// Event names are matched without regard to case, and an unknown name gets DISP_E_MEMBERNOTFOUND.
TEST(WorkspaceEventSink, FindsEventsByNameWithoutRegardToCase) {
    CVXWorkspaceWrapper::CEventSink sink(nullptr);
    std::int32_t id = 0;
    EXPECT_EQ(sink.GetIDOfName("ondsupdateevent", id), S_OK);
    EXPECT_EQ(id, kOnDSUpdateEvent);
    EXPECT_EQ(sink.GetIDOfName("OnKBDialogRequest", id), S_OK);
    EXPECT_EQ(id, kOnKBDialogRequest);
    EXPECT_EQ(sink.GetIDOfName("OnSomethingElse", id), DISP_E_MEMBERNOTFOUND);
}

// With no owner, ordinary events still return S_OK, but a dialog request is refused with E_FAIL.
TEST(WorkspaceEventSink, WithoutOwnerIgnoresEventsAndRefusesDialogRequests) {
    CVXWorkspaceWrapper::CEventSink sink(nullptr);
    EXPECT_EQ(sink.Invoke(kOnStatusMessage, {Variant("x")}, nullptr), S_OK);
    EXPECT_EQ(sink.Invoke(kOnKBDialogRequest,
                          {Variant(platform::ComponentPtr(std::make_shared<DispatchThing>()))},
                          nullptr),
              E_FAIL);
}

} // namespace
