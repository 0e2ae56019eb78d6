/*
 * Tests two kinds of events that an embedded workspace sends to its sinks. The first is a change
 * another connection made to the same file, which shows up as a single update event at the next
 * CheckForOutsideChanges call. The second is the status message that paste and delete raise around
 * work on many objects. In SetUp, WorkspaceEventsTest advises a RecordingSink on the first
 * workspace's events connection point and opens the demo file again through `other`; tests then
 * write through either connection and drain the sink with Take. LongOperationStatusTest adds a
 * folder of pumps big enough that one paste or delete of it shows a status message.
 */
#include "platform/text.h"
#include "platform/xml.h"
#include "tests/workspace_services/folder_services_fixture.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/long_operation_notice.h"
#include "workspace_server/storage/transaction.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace workspace_server;

namespace {

// One event as a sink saw it: its dispatch number and the texts of its arguments.
struct SeenEvent {
    // Dispatch id given to Invoke, compared with constants such as kOnDSUpdateEvent and
    // kOnStatusMessage.
    std::int32_t id;
    // Each argument turned into text with Variant::Text, in call order, so events compare as plain
    // strings.
    std::vector<std::string> texts;
    // Defaulted equality lets EXPECT_EQ compare whole vectors of events.
    bool operator==(const SeenEvent&) const = default;
};

// gtest finds this overload by argument-dependent lookup and prints an event in failure messages
// as its id followed by each text in double quotes.
void PrintTo(const SeenEvent& event, std::ostream* out) {
    *out << event.id;
    for (const std::string& text : event.texts) {
        *out << " \"" << text << "\"";
    }
}

// Records every Invoke call. Name lookups fail with E_NOTIMPL, so only events sent by dispatch id
// are recorded.
class RecordingSink : public platform::IDispatchObject {
public:
    HRESULT GetIDOfName(const std::string&, std::int32_t&) override { return E_NOTIMPL; }
    HRESULT Invoke(std::int32_t id, const std::vector<platform::Variant>& arguments,
                   platform::Variant*) override {
        SeenEvent event{id, {}};
        for (const platform::Variant& argument : arguments) {
            event.texts.push_back(argument.Text());
        }
        events.push_back(std::move(event));
        return S_OK;
    }

    // The events seen so far, forgetting them.
    std::vector<SeenEvent> Take() { return std::exchange(events, {}); }

    // Public so that tests may read it directly; Take empties it.
    std::vector<SeenEvent> events;
};

// The one update event that an outside change raises: the workspace name and the text Changed.
const SeenEvent kOutsideChange{kOnDSUpdateEvent, {"Demo Plant", "Changed"}};

// Expected status event. An empty text is the one that clears the status after a long operation.
SeenEvent Status(const std::string& text) {
    return {kOnStatusMessage, {text}};
}

// PasteType values used in the requests below; the tests expect the texts Copying, Moving and
// Linking for them.
constexpr int kCopy = 1, kMove = 2, kLink = 4;

// Builds a paste of `objects` from `fromFolder` into `target`. For example, target 7, type 1,
// fromFolder 3 and objects {10, 11} give <PasteObjects ToFolderOID="7" PasteType="1"><PasteData
// FromWorkspace="Demo Plant" FromFolderOID="3"><Object OID="10" /><Object OID="11"
// /></PasteData></PasteObjects>.
std::string PasteRequestText(Oid target, int type, Oid fromFolder,
                             const std::vector<Oid>& objects) {
    std::string text =
        platform::Format("<PasteObjects ToFolderOID=\"%d\" PasteType=\"%d\">"
                         "<PasteData FromWorkspace=\"Demo Plant\" FromFolderOID=\"%d\">",
                         target, type, fromFolder);
    for (Oid oid : objects) {
        text += platform::Format("<Object OID=\"%d\" />", oid);
    }
    return text + "</PasteData></PasteObjects>";
}

} // namespace

// The demo workspace open twice, as two clients would have it: `embedded` (the client
// under test, with a sink) and `other`, another connection to the same file.
class WorkspaceEventsTest : public test_support::FolderServicesFixture {
protected:
    void SetUp() override {
        FolderServicesFixture::SetUp();
        std::shared_ptr<platform::IConnectionPoint> point;
        // The sink is advised before `other` opens and writes, so no event can be raised before it
        // is listening.
        ASSERT_EQ(embedded->FindConnectionPoint(kWorkspaceEventsInterface, point), S_OK);
        ASSERT_EQ(point->Advise(sink, cookie), S_OK);
        // Same file and name as `embedded`, so every write through `other` is an outside change as
        // `embedded` sees it.
        other->Bind(File(), "Demo Plant");
        ASSERT_EQ(other->Open(), S_OK) << LastError();
    }

    void TearDown() override {
        // The second connection is closed before the base fixture tears down.
        other->Close();
        FolderServicesFixture::TearDown();
    }

    // The first workspace's check: whether it saw a change; a failure fails the test.
    bool Check() {
        // Starts at true, so a call that leaves the flag untouched cannot make an EXPECT_FALSE
        // pass.
        bool changed = true;
        EXPECT_EQ(embedded->CheckForOutsideChanges(changed), S_OK) << LastError();
        return changed;
    }

    // A new folder below the root, made through the folder services of a workspace.
    Oid NewFolderThrough(const std::shared_ptr<EmbeddedWorkspace>& through,
                         const std::string& name) {
        Oid made = 0;
        // Parent 0 stands for the root. On failure, made stays 0 and the test is marked failed.
        EXPECT_EQ(services->NewFolder("Folder", name, 0, through, made), S_OK) << LastError();
        return made;
    }

    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    // Filled by Advise in SetUp; only the test that disconnects the fixture's sink uses it.
    std::uint32_t cookie = 0;
    std::shared_ptr<EmbeddedWorkspace> other = std::make_shared<EmbeddedWorkspace>();
};

// --- changes by another client --------------------------------------------------------------

TEST_F(WorkspaceEventsTest, AnotherClientsChangeRaisesOneUpdateEventAtTheNextCheck) {
    NewFolderThrough(other, "Made elsewhere");
    // A write by `other` raises nothing by itself; the update comes only from a check.
    EXPECT_TRUE(sink->Take().empty()) << "nothing is raised before the check";
    EXPECT_TRUE(Check());
    EXPECT_EQ(sink->Take(), std::vector<SeenEvent>{kOutsideChange});
    // Later checks find nothing new, because each change is reported once.
    EXPECT_FALSE(Check());
    EXPECT_FALSE(Check());
    EXPECT_TRUE(sink->Take().empty()) << "the same change is reported once";
}

TEST_F(WorkspaceEventsTest, SeveralChangesBetweenTwoChecksRaiseOneEvent) {
    // Two writes before one check give one event, and a write after that check gives one more.
    NewFolderThrough(other, "First");
    NewFolderThrough(other, "Second");
    EXPECT_TRUE(Check());
    EXPECT_EQ(sink->Take(), std::vector<SeenEvent>{kOutsideChange});
    NewFolderThrough(other, "Third");
    EXPECT_TRUE(Check());
    EXPECT_EQ(sink->Take(), std::vector<SeenEvent>{kOutsideChange});
}

TEST_F(WorkspaceEventsTest, OwnChangesRaiseNothing) {
    // Writes made through `embedded` itself, by folder services or straight in its store, are not
    // outside changes.
    NewFolderThrough(embedded, "Made here");
    Make("CentrifugalPump", "P-900", {Root()}); // straight through the store, committed
    EXPECT_FALSE(Check());
    EXPECT_TRUE(sink->Take().empty());
}

TEST_F(WorkspaceEventsTest, NoChangeRaisesNothing) {
    // With nothing written, a check reports nothing, and a read by `other` does not count as a
    // change.
    EXPECT_FALSE(Check());
    std::string reply;
    ASSERT_EQ(services->GetSubFolders(other, 0, 2, reply), S_OK) << "another client only reads";
    EXPECT_FALSE(Check());
    EXPECT_TRUE(sink->Take().empty());
}

TEST_F(WorkspaceEventsTest, AnotherClientsFailedChangeRaisesNothing) {
    Oid made = 0;
    // An unknown class fails after the write transaction began; it rolls back.
    EXPECT_TRUE(Failed(services->NewFolder("NoSuchClass", "Never", 0, other, made)));
    // Reads the error that the failed call left.
    LastError();
    // The rolled-back transaction leaves nothing for the check to see.
    EXPECT_FALSE(Check());
    EXPECT_TRUE(sink->Take().empty());
}

TEST_F(WorkspaceEventsTest, AnOutsideChangeIsNotHiddenByAnOwnChangeBeforeTheCheck) {
    // The client's views still show the state before the other client's change, even
    // though this connection has written since.
    NewFolderThrough(other, "Made elsewhere");
    NewFolderThrough(embedded, "Made here");
    EXPECT_TRUE(Check());
    EXPECT_EQ(sink->Take(), std::vector<SeenEvent>{kOutsideChange});
}

TEST_F(WorkspaceEventsTest, EverySinkHearsTheUpdateAndADisconnectedOneDoesNot) {
    auto second = std::make_shared<RecordingSink>();
    std::shared_ptr<platform::IConnectionPoint> point;
    ASSERT_EQ(embedded->FindConnectionPoint(kWorkspaceEventsInterface, point), S_OK);
    std::uint32_t secondCookie = 0;
    ASSERT_EQ(point->Advise(second, secondCookie), S_OK);
    // The fixture's sink is removed after a second sink joins, so only the second one should hear
    // the update.
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    NewFolderThrough(other, "Made elsewhere");
    EXPECT_TRUE(Check());
    EXPECT_EQ(second->Take(), std::vector<SeenEvent>{kOutsideChange});
    EXPECT_TRUE(sink->Take().empty());
}

TEST_F(WorkspaceEventsTest, AClosedWorkspaceRaisesNothingAndReopeningStartsAfresh) {
    // While `embedded` is closed, changes by `other` are not tracked, and a later check stays
    // silent.
    embedded->Close();
    NewFolderThrough(other, "Made while closed");
    EXPECT_FALSE(Check());
    EXPECT_TRUE(sink->Take().empty());

    ASSERT_EQ(embedded->Open(), S_OK) << LastError();
    EXPECT_FALSE(Check()) << "what happened before Open is read fresh by the client anyway";
    NewFolderThrough(other, "Made after reopening");
    // After reopening, tracking starts from the reopened state, and new outside changes are
    // reported again.
    EXPECT_TRUE(Check());
    EXPECT_EQ(sink->Take(), std::vector<SeenEvent>{kOutsideChange});
}

TEST_F(WorkspaceEventsTest, AnUnboundWorkspaceRaisesNothing) {
    // A workspace never bound to a file answers S_OK and reports no change.
    EmbeddedWorkspace unbound;
    bool changed = true;
    EXPECT_EQ(unbound.CheckForOutsideChanges(changed), S_OK);
    EXPECT_FALSE(changed);
}

// --- status messages of long operations -----------------------------------------------------

class LongOperationStatusTest : public WorkspaceEventsTest {
protected:
    // Pumps per bulk folder; together with the folder, this makes the counts of 150 and 151 in the
    // expected messages.
    static constexpr int kBulk = 150;

    // A folder below the root holding kBulk pumps owned by the user.
    void MakeBulkFolder() {
        // The folder and all its pumps are committed in one transaction.
        Transaction transaction(Store().GetDatabase());
        bulk = Make("Folder", "Bulk", {Root()});
        for (int i = 0; i < kBulk; ++i) {
            pumps.push_back(Make("CentrifugalPump", platform::Format("P-%04d", i), {bulk}));
        }
        transaction.Commit();
    }

    // Set by MakeBulkFolder; the paste cases use it as FromFolderOID.
    Oid bulk = 0;
    // Pumps in creation order. MakeBulkFolder appends to it.
    std::vector<Oid> pumps;
};

// One paste case: a label for SCOPED_TRACE, the paste type, what is pasted, and the status text
// expected.
struct PasteCase {
    const char* label;
    int type;
    bool wholeFolder; // paste the folder itself, else its pumps one by one
    std::string expected;
};

TEST_F(LongOperationStatusTest, APasteOfManyObjectsShowsAStatusMessageAndClearsIt) {
    // Pasting the folder itself counts the folder plus its 150 pumps, which is 151; pasting the
    // pumps counts 150.
    const PasteCase cases[] = {
        {"copy of the folder with its contents", kCopy, true, "Copying 151 objects..."},
        {"copy of the pumps", kCopy, false, "Copying 150 objects..."},
        {"link of the pumps", kLink, false, "Linking 150 objects..."},
        {"move of the pumps", kMove, false, "Moving 150 objects..."},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Without clearing, the second case would paste the 300 pumps of both bulk folders.
        pumps.clear();
        MakeBulkFolder();
        // Each case gets its own target folder, named after its label.
        Oid target = NewFolderThrough(embedded, std::string("Target for ") + c.label);
        // Throws away the events of the setup, so only the paste's events are compared.
        sink->Take();
        std::vector<Oid> objects = c.wholeFolder ? std::vector<Oid>{bulk} : pumps;
        ASSERT_EQ(services->PasteObjects(PasteRequestText(target, c.type, bulk, objects), embedded),
                  S_OK)
            << LastError();
        // A status is shown before the work and cleared with an empty text after it.
        const std::vector<SeenEvent> expected{Status(c.expected), Status("")};
        EXPECT_EQ(sink->Take(), expected);
    }
}

TEST_F(LongOperationStatusTest, AFewObjectsPasteWithoutAStatusMessage) {
    MakeBulkFolder();
    Oid target = NewFolderThrough(embedded, "Target");
    // One pump short of LongOperationNotice::kMinimumObjects.
    std::vector<Oid> few(pumps.begin(), pumps.begin() + LongOperationNotice::kMinimumObjects - 1);
    ASSERT_EQ(services->PasteObjects(PasteRequestText(target, kCopy, bulk, few), embedded), S_OK)
        << LastError();
    // The paste did happen, so the silence does not come from a failed paste.
    EXPECT_EQ(Store().Folders().CountMembers(target),
              static_cast<std::int64_t>(LongOperationNotice::kMinimumObjects - 1));
    EXPECT_TRUE(sink->Take().empty());
}

TEST_F(LongOperationStatusTest, DeletingAFolderOfManyObjectsShowsAStatusMessageAndClearsIt) {
    MakeBulkFolder();
    ASSERT_EQ(services->DeleteFolderAndContents(embedded, bulk), S_OK) << LastError();
    // 151 is the folder plus its 150 pumps.
    const std::vector<SeenEvent> expected{Status("Deleting 151 objects..."), Status("")};
    EXPECT_EQ(sink->Take(), expected);
    EXPECT_FALSE(Exists(bulk));
    EXPECT_FALSE(Exists(pumps.back()));
}

TEST_F(LongOperationStatusTest, AFailedDeletionClearsItsStatusMessageToo) {
    MakeBulkFolder();
    // The last pump is claimed by another user, so the deletion is refused with E_ACCESSDENIED.
    Store().Objects().Claim(pumps.back(), "someone.else");
    EXPECT_EQ(services->DeleteFolderAndContents(embedded, bulk), E_ACCESSDENIED);
    LastError();
    // The status is cleared even though the operation failed.
    const std::vector<SeenEvent> expected{Status("Deleting 151 objects..."), Status("")};
    EXPECT_EQ(sink->Take(), expected);
    // Nothing is deleted, not even the pumps before the claimed one.
    EXPECT_TRUE(Exists(pumps.front())) << "nothing was deleted";
}

TEST_F(LongOperationStatusTest, DeletingAFewObjectsShowsNoStatusMessage) {
    // A folder holding a single pump, far below the threshold.
    Oid small = Make("Folder", "Small", {Root()});
    Make("CentrifugalPump", "P-950", {small});
    ASSERT_EQ(services->DeleteFolderAndContents(embedded, small), S_OK) << LastError();
    EXPECT_TRUE(sink->Take().empty());
}
