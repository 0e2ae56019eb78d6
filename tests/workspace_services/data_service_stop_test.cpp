/*
 * Tests that a running data service query stops quickly and cleanly in three ways: when the call
 * is cancelled, when the workspace is closed, and when it passes a time limit read from the user
 * settings. The suite generates one large workspace file in a temporary directory before its first
 * test and drops it after the last. Each test's SetUp closes the fixture's workspace and rebinds
 * it to that file. Every stop is checked for how fast it returns, for the failed state with
 * E_ABORT and its error document, and, after a cancel or the time limit, for a folder write that
 * still succeeds.
 */
#include "platform/settings_backend.h"
#include "tests/workspace_services/data_service_fixture.h"
#include "workspace_server/sample/workspace_generator.h"
#include "workspace_server/services/core/embedded_product_locator.h"
#include "workspace_server/services/folders/embedded_folder_services.h"
#include "workspace_server/services/queries/embedded_data_service_call.h"
#include "workspace_server/services/queries/query_time_limit.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A query that takes the generated workspace several seconds: every object tested
// against a thousand conditions, then five columns ordered by two keys.
std::string LongQuery() {
    // Builds a thousand Contains conditions on Name, each with the value "Z" followed by its
    // index, so the filter is long enough to keep the query busy.
    std::string conditions;
    for (int i = 0; i < 1000; ++i) {
        conditions += "<Condition Field=\"Name\" Operator=\"Contains\" Value=\"Z" +
                      std::to_string(i) + "\"/>";
    }
    // The conditions sit in an Or under Not inside the outer Or, and the rows come back ordered by
    // Material and then by Name descending.
    return "<Query Class=\"Object\"><Select><Field Name=\"Name\"/><Field Name=\"Class\"/>"
           "<Attribute Name=\"DesignPressure\"/><Attribute Name=\"Material\"/><Attribute "
           "Name=\"DesignTemperature\"/></Select><Where><Or><Not><Or>" +
           conditions +
           "</Or></Not></Or></Where><OrderBy><Attribute Name=\"Material\"/><Field Name=\"Name\" "
           "Descending=\"True\"/></OrderBy></Query>";
}

// How long a call is stopped in: it must be well within the second the user waits.
constexpr milliseconds kStopWithin{1000};

// A generated workspace of 100000 objects (made once for these tests), opened through the
// fixture's workspace object in place of the demo.
class DataServiceStopTest : public DataServiceFixture {
protected:
    // The 100000 objects are generated once per suite, not once per test. GenerateWorkspace's
    // other count is passed as given.
    static void SetUpTestSuite() {
        // The TempDir has to exist before LargeFile is called, because LargeFile dereferences it.
        generated = std::make_unique<TempDir>();
        workspace_server::GenerateWorkspace(LargeFile(), 100000, 50000);
    }
    static void TearDownTestSuite() { generated.reset(); }
    static std::filesystem::path LargeFile() { return *generated / "large.vxws"; }

    void SetUp() override {
        DataServiceFixture::SetUp();
        // The base SetUp opens the fixture's own workspace, so it is closed first. Bind can then
        // point the same workspace object at the generated file.
        embedded->Close();
        embedded->Bind(LargeFile(), "Generated Plant");
        // A failed open stops the test here and prints the last error text.
        ASSERT_EQ(embedded->Open(), S_OK) << LastError();
    }

    // Writes the limit as text under the query time limit's settings key in the user tree.
    // CreateKey fills in the key's id, and SetValue then uses that id.
    void StoreTimeLimit(const std::string& seconds) {
        platform::SettingsTree& tree = platform::SettingsBackend::Default().User();
        platform::SettingsTree::KeyId key = 0;
        ASSERT_EQ(tree.CreateKey(platform::SettingsTree::kRootKey,
                                 workspace_server::EmbeddedProductSettings::FullPath(
                                     std::string(workspace_server::QueryTimeLimit::kSettingsKey)),
                                 key),
                  S_OK);
        ASSERT_EQ(tree.SetValue(key, workspace_server::QueryTimeLimit::kValueName,
                                platform::SettingValue::Text(seconds)),
                  S_OK);
    }

    // A writer on the user's own connection gets through at once.
    void ExpectAWriteSucceeds() {
        // The oid starts at 0, so the EXPECT_GT below shows that NewFolder assigned a real one.
        std::int32_t oid = 0;
        EXPECT_EQ(workspace_server::EmbeddedFolderServices().NewFolder(
                      "Folder", "Written after the stop", 0, workspace, oid),
                  S_OK)
            << LastError();
        EXPECT_GT(oid, 0);
    }

    void ExpectCancelledWithoutCompletion(IVXDataServiceCall& call) {
        // Runs posted UI work for up to 300 ms, so any completion that had been queued would
        // arrive before the list is checked for being empty.
        platform::DefaultUiDispatcher().WaitAndRunPosted(milliseconds(300));
        EXPECT_TRUE(callEvents->completions.empty());
        Ending ending = EndingOf(call);
        EXPECT_EQ(ending.state, kDataServiceCallFailed);
        EXPECT_EQ(ending.error, E_ABORT);
        EXPECT_EQ(ending.response, "");
        EXPECT_NE(ending.errorDocument.find("Desc=\"The query was cancelled.\""), std::string::npos)
            << ending.errorDocument;
    }

    // A static inline member, defined in the class and shared by every test of the suite.
    static inline std::unique_ptr<TempDir> generated;
};

TEST_F(DataServiceStopTest, ACancelledQueryStopsWithinASecondAndLocksNothing) {
    std::shared_ptr<IVXDataServiceCall> call = NewCall();
    // The third argument asks for a background call, as the time limit test's loop variable shows.
    ASSERT_EQ(Submit(*call, LongQuery(), true), S_OK);
    // The sleep lets the query get under way before it is stopped.
    std::this_thread::sleep_for(milliseconds(300));

    // Only the time Cancel takes to return is measured.
    auto started = Clock::now();
    ASSERT_EQ(call->Cancel(), S_OK);
    EXPECT_LT(Clock::now() - started, kStopWithin);
    ExpectCancelledWithoutCompletion(*call);
    // A write succeeding after the stop shows the cancelled query left nothing locked.
    ExpectAWriteSucceeds();
}

TEST_F(DataServiceStopTest, ClosingTheWorkspaceCancelsItsRunningCalls) {
    std::shared_ptr<IVXDataServiceCall> call = NewCall();
    ASSERT_EQ(Submit(*call, LongQuery(), true), S_OK);
    std::this_thread::sleep_for(milliseconds(300));

    auto started = Clock::now();
    // Close is timed the same way, with the call still running when it starts.
    ASSERT_EQ(embedded->Close(), S_OK);
    EXPECT_LT(Clock::now() - started, kStopWithin);
    ExpectCancelledWithoutCompletion(*call);
}

// The limit comes from the settings; the call's clock runs a second ahead at every look,
// so the query passes its five seconds after five looks, wherever it is then.
TEST_F(DataServiceStopTest, AQueryPastItsTimeLimitStopsAndSaysSo) {
    StoreTimeLimit("5");
    for (bool background : {false, true}) {
        // Clears the previous round's completions, so the size check below counts only this call.
        callEvents->completions.clear();
        std::shared_ptr<IVXDataServiceCall> call = NewCall();
        // The counter is shared, so the lambda handed to the call can outlive this loop body. It
        // yields the epoch on the first look, one second on the second look, and so on.
        auto looks = std::make_shared<std::atomic<long>>(0);
        std::dynamic_pointer_cast<workspace_server::EmbeddedDataServiceCall>(call)->SetClock(
            [looks] { return Clock::time_point(std::chrono::seconds(looks->fetch_add(1))); });
        // A short ordered query with no filter, so only the fake clock can push it past its limit.
        ASSERT_EQ(Submit(*call,
                         "<Query Class=\"Object\"><OrderBy><Field Name=\"Name\"/>"
                         "</OrderBy></Query>",
                         background),
                  S_OK);
        PumpUntil(*callEvents, 1);
        // Unlike a cancel or a close, the time limit stop does raise a completion event.
        ASSERT_EQ(callEvents->completions.size(), 1u) << "the limit raises the completion";
        Ending ending = EndingOf(*call);
        EXPECT_EQ(ending.state, kDataServiceCallFailed);
        EXPECT_EQ(ending.error, E_ABORT);
        EXPECT_NE(ending.errorDocument.find(
                      "The query was cancelled: it ran past its limit of 5 seconds."),
                  std::string::npos)
            << ending.errorDocument;
    }
    // One write after both rounds shows that neither stopped query left a lock.
    ExpectAWriteSucceeds();
}

} // namespace
} // namespace test_support
