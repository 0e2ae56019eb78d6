/*
 * Tests the Change request of the data service, whose body is a list of change elements inside a
 * Change root and whose reply is an Event document with one Folder element (Name, ID, ParentID)
 * for each change, in request order. EventFolders parses that reply into tuples, FolderNamed finds
 * a single folder in the store by name, and History reduces an object's history to its attribute,
 * user, application and new value. The tests compare made folders with those from
 * EmbeddedFolderServices, check replies and store state, and check that every refused request
 * leaves the workspace fingerprint unchanged. The last two tests cover background calls, which
 * complete only when the user-interface dispatcher is pumped.
 */
#include "platform/text.h"
#include "tests/workspace_services/data_service_fixture.h"
#include "tests/workspace_services/workspace_fingerprint.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/folders/embedded_folder_services.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace test_support {
namespace {

using workspace_server::HistoryEntry;
using workspace_server::Oid;

class ChangeRequestTest : public DataServiceFixture {
protected:
    // The "Folder" elements of an Event reply: Name, ID, ParentID.
    std::vector<std::tuple<std::string, int, int>> EventFolders(const std::string& request) {
        // Reply is the fixture's call that sends the request and loads the service's answer into
        // document.
        pugi::xml_document document;
        Reply(request, document);
        std::vector<std::tuple<std::string, int, int>> folders;
        pugi::xml_node event = document.document_element();
        EXPECT_STREQ(event.name(), "Event");
        for (pugi::xml_node child : event.children()) {
            EXPECT_STREQ(child.name(), "Folder");
            // A missing ID or ParentID reads as -9 rather than 0, because 0 is a real id (the
            // root) and the tests must tell the two apart.
            folders.emplace_back(child.attribute("Name").value(), child.attribute("ID").as_int(-9),
                                 child.attribute("ParentID").as_int(-9));
        }
        return folders;
    }

    Oid FolderNamed(const std::string& name) {
        auto found = Store().Objects().FindByName(name, "Folder");
        // Exactly one match is required, and the name goes into the failure message; on no match 0
        // is returned so that front() is never called on an empty result.
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? 0 : found.front().oid;
    }

    // What history keeps of an object's changes, without ids and times.
    std::vector<std::tuple<std::string, std::string, std::string, std::string>> History(Oid oid) {
        std::vector<std::tuple<std::string, std::string, std::string, std::string>> entries;
        for (const HistoryEntry& entry : Store().History().ForObject(oid)) {
            // Ids and times are left out so that the histories of two different folders can be
            // compared entry for entry.
            entries.emplace_back(entry.attribute, entry.user, entry.application, entry.newValue);
        }
        return entries;
    }

    static std::string Request(const std::string& changes) {
        return "<Change>" + changes + "</Change>";
    }
};

TEST_F(ChangeRequestTest, ANewFolderIsMadeAsTheFolderServicesMakeIt) {
    // Parent "0" is the root of the folder tree, so the reply's ParentID must be 0.
    auto folders = EventFolders(Request("<NewFolder Parent=\"0\" Name=\"Spare Parts\"/>"));
    Oid made = FolderNamed("Spare Parts");
    EXPECT_EQ(folders, (std::vector<std::tuple<std::string, int, int>>{{"Spare Parts", made, 0}}));
    EXPECT_TRUE(Store().Folders().Contains(Store().RootFolder(), made));
    EXPECT_EQ(Store().Objects().Get(made).className, "Folder");

    // The same kind of folder is made directly through the folder services, under the root with
    // class "Folder", to serve as the reference for what history should hold.
    std::int32_t direct = 0;
    ASSERT_EQ(workspace_server::EmbeddedFolderServices().NewFolder("Folder", "Spare Parts 2", 0,
                                                                   workspace, direct),
              S_OK);
    auto expected = History(direct);
    ASSERT_FALSE(expected.empty());
    // The reference folder has a different name, so its name is swapped back in its new-value
    // entries; after that the two histories should be identical.
    for (auto& entry : expected) {
        if (std::get<3>(entry) == "Spare Parts 2") {
            std::get<3>(entry) = "Spare Parts";
        }
    }
    EXPECT_EQ(History(made), expected);
}

TEST_F(ChangeRequestTest, EachChangeNamesTheFolderItTouched) {
    Oid byType = FolderNamed("Equipment by Type");
    Oid pumps = FolderNamed("Pumps");
    Oid motor = OidOf("M-101A");
    Oid drum = OidOf("V-301");
    // Three changes go in one request, and the FileObjects change names two objects, yet the reply
    // holds three Folder elements: one per change, not one per object filed.
    auto folders = EventFolders(Request(
        platform::Format("<NewFolder Parent=\"%d\" Name=\"Agitators\" Class=\"Folder\"/>"
                         "<RenameFolder OID=\"%d\" Name=\"Rotating Equipment\"/>"
                         "<FileObjects Folder=\"%d\"><Object OID=\"%d\"/><Object OID=\"%d\"/>"
                         "</FileObjects>",
                         byType, pumps, pumps, motor, drum)));
    Oid agitators = FolderNamed("Agitators");
    // The second and third elements show the new name, so each element reports the folder as it
    // stands after the change, including earlier changes in the same request.
    EXPECT_EQ(folders, (std::vector<std::tuple<std::string, int, int>>{
                           {"Agitators", agitators, byType},
                           {"Rotating Equipment", pumps, byType},
                           {"Rotating Equipment", pumps, byType}}));
    EXPECT_EQ(Store().Objects().Get(pumps).name, "Rotating Equipment");
    EXPECT_EQ(std::get<3>(History(pumps).back()), "Rotating Equipment");
    EXPECT_TRUE(Store().Folders().Contains(pumps, motor));
    EXPECT_TRUE(Store().Folders().Contains(pumps, drum));
}

// The root is the folder tree's 0, and has no parent.
TEST_F(ChangeRequestTest, FilingIntoTheRootNamesItAsZero) {
    auto folders = EventFolders(Request(platform::Format(
        "<FileObjects Folder=\"0\"><Object OID=\"%d\"/></FileObjects>", OidOf("P-101A"))));
    // The root's ParentID is the -1 written by the service, which is distinct from the -9 that a
    // missing attribute would read as.
    EXPECT_EQ(folders, (std::vector<std::tuple<std::string, int, int>>{
                           {Store().Objects().Get(Store().RootFolder()).name, 0, -1}}));
    EXPECT_TRUE(Store().Folders().Contains(Store().RootFolder(), OidOf("P-101A")));
}

// A name with markup and quotes is a value: the reply keeps its shape and the name whole.
TEST_F(ChangeRequestTest, ANameWithMarkupStaysAName) {
    // The name holds every XML-special character, a CDATA end, a closing Event tag and a fake
    // Folder element, so a reply built without escaping would change shape.
    const std::string name = "A&B <\"quoted\"> 'x' ]]></Event><Folder ID=\"1\"/>";
    pugi::xml_document request;
    // The request is built with pugixml so that the name is escaped correctly on the way in.
    pugi::xml_node folder = request.append_child("Change").append_child("NewFolder");
    folder.append_attribute("Parent") = 0;
    folder.append_attribute("Name") = name.c_str();
    auto folders = EventFolders(platform::XmlToString(request));
    // A single Folder element shows that the markup in the name added no elements to the reply.
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(std::get<0>(folders[0]), name);
    EXPECT_EQ(Store().Objects().Get(std::get<1>(folders[0])).name, name);
}

TEST_F(ChangeRequestTest, ARefusedChangeChangesNothing) {
    Oid pump = OidOf("P-101A");
    // A Pipe object serves as a non-folder target for FileObjects.
    Oid pipe = Store().Objects().OfClass("Pipe").front().oid;
    Oid pumps = FolderNamed("Pumps");
    struct Case {
        std::string changes;
        HRESULT code;
        const char* message;
    };
    // Each case gives the expected HRESULT and a substring that the error document must contain.
    const Case cases[] = {
        {"", E_INVALIDARG, "asks for no change"},
        {"<DeleteFolder OID=\"1\"/>", E_INVALIDARG, "Unknown change 'DeleteFolder'"},
        {"<NewFolder Parent=\"0\" Name=\"\"/>", E_INVALIDARG, "folder name"},
        {"<NewFolder Parent=\"0\" Name=\"Pumps 2\" Class=\"Pump\"/>", E_INVALIDARG,
         "'Pump' is not the name of a folder class"},
        {"<NewFolder Parent=\"999999\" Name=\"Lost\"/>", workspace_server::DB_E_NOTFOUND,
         "There is no folder 999999"},
        {"<NewFolder Name=\"No parent\"/>", E_INVALIDARG, "Parent"},
        {platform::Format("<RenameFolder OID=\"%d\" Name=\"Not a folder\"/>", pump), E_INVALIDARG,
         "is not a folder"},
        {platform::Format("<FileObjects Folder=\"%d\"><Object OID=\"%d\"/></FileObjects>", pipe,
                          pump),
         E_INVALIDARG, "is not a folder"},
        {platform::Format("<FileObjects Folder=\"%d\"><Object OID=\"999999\"/></FileObjects>",
                          pumps),
         workspace_server::DB_E_NOTFOUND, "999999"},
        {platform::Format("<FileObjects Folder=\"%d\"/>", pumps), E_INVALIDARG,
         "names no object to file"},
        // The first change is undone with the second.
        {"<NewFolder Parent=\"0\" Name=\"First\"/><NewFolder Parent=\"0\" Name=\"\"/>",
         E_INVALIDARG, "folder name"},
    };
    // The fingerprint is taken once, so something left behind by any case also fails every later
    // case.
    const WorkspaceFingerprint before = WorkspaceFingerprint::Of(Store());
    for (const Case& c : cases) {
        // Run returns the call's final state, error code and error document.
        Ending ending = Run(Request(c.changes));
        EXPECT_EQ(ending.state, kDataServiceCallFailed) << c.changes;
        EXPECT_EQ(ending.error, c.code) << c.changes << "\n" << ending.errorDocument;
        EXPECT_NE(ending.errorDocument.find(c.message), std::string::npos) << c.changes << "\n"
                                                                           << ending.errorDocument;
        EXPECT_EQ(WorkspaceFingerprint::Of(Store()), before) << c.changes;
    }
}

// A change writes through the user-interface thread's connection: in the background it
// waits for the pump, then answers like any other call.
TEST_F(ChangeRequestTest, ABackgroundChangeRunsWhenTheUserInterfaceThreadPumps) {
    std::shared_ptr<IVXDataServiceCall> call = NewCall();
    // The true argument submits the call in the background; the change must not be written until
    // the user-interface thread pumps.
    ASSERT_EQ(Submit(*call, Request("<NewFolder Parent=\"0\" Name=\"Later\"/>"), true), S_OK);
    EXPECT_TRUE(Store().Objects().FindByName("Later").empty());
    // PumpUntil runs the dispatcher until one completion has been recorded.
    PumpUntil(*callEvents, 1);
    ASSERT_EQ(callEvents->completions.size(), 1u);
    // The completion is reported on this thread, which pumps as the user-interface thread.
    EXPECT_EQ(callEvents->completions[0].thread, std::this_thread::get_id());
    EXPECT_EQ(Store().Objects().FindByName("Later").size(), 1u);
    std::string response;
    call->GetResponse(response);
    // An rfind at position 0 equal to 0 is a prefix test: the reply starts with the new folder's
    // element.
    EXPECT_EQ(response.rfind("<Event><Folder Name=\"Later\"", 0), 0u) << response;
}

TEST_F(ChangeRequestTest, ACancelledBackgroundChangeNeverRuns) {
    std::shared_ptr<IVXDataServiceCall> call = NewCall();
    ASSERT_EQ(Submit(*call, Request("<NewFolder Parent=\"0\" Name=\"Never\"/>"), true), S_OK);
    // Cancelling before any pump leaves the posted work in the dispatcher's queue.
    ASSERT_EQ(call->Cancel(), S_OK);
    // Running the posted work must then neither make the folder nor report a completion.
    platform::DefaultUiDispatcher().RunPosted();
    EXPECT_TRUE(Store().Objects().FindByName("Never").empty());
    EXPECT_TRUE(callEvents->completions.empty());
}

} // namespace
} // namespace test_support
