/*
 * Checks that every service path writing to an object refuses a user who lacks the write right on
 * a restricted object, and refuses when another user holds a claim. It also checks that a refusal
 * leaves the database as it was. WriteRightsTest opens the demo file a second time as the
 * colleague. WritePaths pairs a prepare step, which sets the scene and names the object to guard,
 * with a write step run through either connection. For each path a test does four things: Reopen a
 * fresh demo, guard the object, take a Snapshot, and run the write, comparing snapshots before and
 * after.
 */
#include "platform/text.h"
#include "platform/variant.h"
#include "tests/support/scoped_env.h"
#include "tests/workspace_services/folder_services_fixture.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/services/documents/embedded_document_processor.h"
#include "workspace_server/services/documents/embedded_file_services.h"
#include "workspace_server/services/documents/working_copy_location.h"
#include "workspace_server/services/objects/embedded_object_services.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using workspace_server::EmbeddedWorkspace;
using workspace_server::kDemoColleague;
using workspace_server::Oid;

// For example, oid 42 and element <X/> give <Attributes OID="42"><X/></Attributes>.
std::string AttributesMessage(Oid oid, const std::string& element) {
    return "<Attributes OID=\"" + std::to_string(oid) + "\">" + element + "</Attributes>";
}

// One write path: `prepare` sets the scene as the owner and answers the object whose
// write right the path needs; `write` changes it through the given connection.
struct WritePath {
    std::string name;
    std::function<Oid()> prepare;
    // Takes the connection to write through, so the same path can run as the colleague or as the
    // test's own user.
    std::function<HRESULT(const WorkspacePtr&)> write;
};

// The demo workspace with a second client, the colleague, connected to the same file. The
// demo's objects belong to the test's own user; the colleague owns none of them.
class WriteRightsTest : public test_support::FolderServicesFixture {
protected:
    void SetUp() override {
        FolderServicesFixture::SetUp();
        // Opened under kDemoColleague's name, so its writes are checked against that user's
        // rights.
        colleagueWorkspace = std::make_shared<EmbeddedWorkspace>(kDemoColleague);
        colleagueWorkspace->Bind(File(), "Demo Plant");
        ASSERT_EQ(colleagueWorkspace->Open(), S_OK) << LastError();
        // The same connection, held as a WorkspacePtr for the service calls.
        colleague = colleagueWorkspace;
    }

    void TearDown() override {
        colleagueWorkspace->Close();
        FolderServicesFixture::TearDown();
    }

    // A fresh copy of the demo for the next case, both clients connected again.
    void Reopen() {
        // TearDown closes both connections, and `embedded` is released too before the files are
        // removed.
        TearDown();
        embedded.reset();
        // Removes the database file together with its -wal and -shm companion files, so SetUp
        // builds a new demo with no state left from before.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(File().string() + suffix);
        }
        SetUp();
    }

    // Marks the object restricted with the given writers. With the default empty list, only the
    // owner may still write, as TheOwnerAndEveryoneOnAnUnrestrictedObjectMayWrite shows.
    void Restrict(Oid oid, std::vector<std::string> writers = {}) {
        Store().Security().Set(oid, {true, std::move(writers)});
    }

    // What a refused write must leave as it was: objects, memberships, values, cases,
    // files and the length of the history.
    std::string Snapshot() {
        // Each query turns a table into one ordered text, so any added, removed or changed row
        // changes the snapshot. Values are hex-encoded so that binary data compares exactly, and
        // history is only counted.
        static const char* const kQueries[] = {
            "SELECT group_concat(x, ';') FROM (SELECT oid || '|' || class_id || '|' || name || "
            "'|' || IFNULL(claimed_by, '') || '|' || IFNULL(governing_case_id, '') || '|' || "
            "modified_at AS x FROM objects ORDER BY oid)",
            "SELECT group_concat(x, ';') FROM (SELECT folder_oid || '|' || member_oid || '|' || "
            "position AS x FROM folder_members ORDER BY 1)",
            "SELECT group_concat(x, ';') FROM (SELECT oid || '|' || attribute_id || '|' || "
            "case_id || '|' || element_index || '|' || hex(data) || '|' || IFNULL(unit, '') || "
            "'|' || IFNULL(ref_oid, '') AS x FROM attribute_values ORDER BY 1)",
            "SELECT group_concat(x, ';') FROM (SELECT id || '|' || name AS x FROM cases "
            "ORDER BY id)",
            "SELECT group_concat(x, ';') FROM (SELECT case_id || '|' || oid AS x FROM "
            "case_members ORDER BY 1)",
            "SELECT group_concat(x, ';') FROM (SELECT oid || '|' || sha256 || '|' || "
            "IFNULL(checked_out_by, '') AS x FROM files ORDER BY oid)",
            "SELECT COUNT(*) FROM history",
        };
        std::string snapshot;
        for (const char* query : kQueries) {
            // An empty result counts as empty text, and the newline keeps the tables apart.
            snapshot += Store().GetDatabase().QueryText(query).value_or("") + "\n";
        }
        return snapshot;
    }

    std::string StatusOf(Oid oid) {
        // Status in the default case; an unset value gives an empty string.
        auto value = Store().Attributes().Get({oid, "Status", Store().Cases().Default().id});
        return value ? value->data : std::string();
    }

    // The first document in the "Documents" folder whose Status is the one asked.
    Oid DocumentIn(const char* status) {
        // Only members of class Document are looked at, in the order the folder gives.
        for (const auto& document : Store().Folders().Members(OidOf("Documents"), "Document")) {
            if (StatusOf(document.oid) == status) {
                return document.oid;
            }
        }
        // Marks the test failed and returns 0.
        ADD_FAILURE() << "no document in state " << status;
        return 0;
    }

    // Each step runs on a new processor; its answer text goes into documentAnswer.
    HRESULT DocumentStep(const std::function<HRESULT(workspace_server::EmbeddedDocumentProcessor&,
                                                     std::string&)>& step) {
        workspace_server::EmbeddedDocumentProcessor processor;
        return step(processor, documentAnswer);
    }

    // Every path that writes to an object, the ones that change its values first.
    std::vector<WritePath> WritePaths();

    std::string documentAnswer;
    // Set by the prepare step of the two paths that file the colleague's pump P-999 in Pumps, and
    // used by their write steps.
    Oid filedByColleague = 0;

    // Working copies of checked-out files go below the test directory for as long as the fixture
    // exists.
    test_support::ScopedEnv checkouts{workspace_server::WorkingCopyLocation::kRootVariable,
                                      (dir / "checkout").string()};
    std::shared_ptr<EmbeddedWorkspace> colleagueWorkspace;
    WorkspacePtr colleague;
    workspace_server::EmbeddedFolderServices folders;
    workspace_server::EmbeddedObjectServices objects;
    workspace_server::EmbeddedFileServices files;
};

// The claim test takes exactly the first six entries. New value-changing paths belong among those
// six, and every other path after them.
std::vector<WritePath> WriteRightsTest::WritePaths() {
    return {
        {"SetObjectAttributes", [&] { return OidOf("P-101A"); },
         [&](const WorkspacePtr& as) {
             // Sets the Service attribute of P-101A to Changed.
             return folders.SetObjectAttributes(
                 AttributesMessage(OidOf("P-101A"),
                                   "<Attribute Name=\"Service\" DataType=\"String\" "
                                   "IsSet=\"1\" Data=\"Changed\"/>"),
                 as);
         }},
        {"rename", [&] { return OidOf("P-101A"); },
         [&](const WorkspacePtr& as) {
             // Sets DisplayName, which changes the name of P-101A to P-101Z.
             return folders.SetObjectAttributes(
                 AttributesMessage(OidOf("P-101A"), "<Attribute Name=\"DisplayName\"><String "
                                                    "Data=\"P-101Z\" IsSet=\"1\"/></Attribute>"),
                 as);
         }},
        {"AssertAttribute", [&] { return OidOf("100-P-001-150-A1"); },
         [&](const WorkspacePtr& as) {
             return folders.AssertAttribute(
                 as, platform::Format("<AssertAttribute OID=\"%d\" Name=\"ShownOn\" "
                                      "ClassView=\"\" Index=\"2\" CaseName=\"Design\"/>",
                                      OidOf("100-P-001-150-A1")));
         }},
        {"RemoveAttribute", [&] { return OidOf("100-P-001-150-A1"); },
         [&](const WorkspacePtr& as) {
             return folders.RemoveAttribute(
                 as, platform::Format("<RemoveAttribute OID=\"%d\" Name=\"ShownOn\" Index=\"0\" "
                                      "ClassView=\"\" CaseName=\"Design\" DeleteItem=\"False\"/>",
                                      OidOf("100-P-001-150-A1")));
         }},
        {"ChangeAttributeClass", [&] { return OidOf("P-101A"); },
         [&](const WorkspacePtr& as) {
             return folders.ChangeAttributeClass(
                 as, platform::Format("<ChangeAttributeClass OID=\"%d\" "
                                      "NewClass=\"ReciprocatingPump\"/>",
                                      OidOf("P-101A")));
         }},
        {"SetAttributeToUnits", [&] { return OidOf("P-101A"); },
         [&](const WorkspacePtr& as) {
             return folders.SetAttributeToUnits(as, OidOf("P-101A"), "DesignPressure", "Design",
                                                "psig");
         }},
        {"DeleteObjects", [&] { return OidOf("P-102A"); },
         [&](const WorkspacePtr& as) {
             // Deletes P-102A, passed as a single OID variant.
             return objects.DeleteObjects(as, platform::Variant(OidOf("P-102A")));
         }},
        {"ObjectCaseCopy", [&] { return OidOf("P-101B"); },
         [&](const WorkspacePtr& as) {
             return objects.ObjectCaseCopy(as, OidOf("P-101B"), "", "Design", "Operating");
         }},
        {"ObjectCaseRemove", [&] { return OidOf("P-101B"); },
         [&](const WorkspacePtr& as) {
             return objects.ObjectCaseRemove(as, OidOf("P-101B"), "Design");
         }},
        {"SetGoverningCase", [&] { return OidOf("P-101B"); },
         [&](const WorkspacePtr& as) {
             return objects.SetGoverningCase(as, "Operating", OidArray({OidOf("P-101B")}));
         }},
        {"ResetGoverningCase", [&] { return OidOf("P-101A"); },
         [&](const WorkspacePtr& as) {
             return objects.ResetGoverningCase(as, OidArray({OidOf("P-101A")}));
         }},
        {"CreateLocalCase", [&] { return OidOf("P-101B"); },
         [&](const WorkspacePtr& as) {
             std::int32_t id = 0;
             return objects.CreateLocalCase(as, "Trial", OidArray({OidOf("P-101B")}), id);
         }},
        {"CheckoutFile", [&] { return OidOf("Line List.xlsx"); },
         [&](const WorkspacePtr& as) {
             platform::Variant answer;
             return files.CheckoutFile(OidOf("Line List.xlsx"), as, answer);
         }},
        {"CheckinFile",
         [&] {
             platform::Variant answer;
             // The colleague checks the file out during prepare, before Restrict runs, while the
             // file is still open to every user.
             EXPECT_EQ(files.CheckoutFile(OidOf("Line List.xlsx"), colleague, answer), S_OK);
             return OidOf("Line List.xlsx");
         },
         [&](const WorkspacePtr& as) { return files.CheckinFile(OidOf("Line List.xlsx"), as); }},
        {"UndoFileCheckOut",
         [&] {
             platform::Variant answer;
             EXPECT_EQ(files.CheckoutFile(OidOf("Line List.xlsx"), colleague, answer), S_OK);
             return OidOf("Line List.xlsx");
         },
         [&](const WorkspacePtr& as) {
             return files.UndoFileCheckOut(OidOf("Line List.xlsx"), as);
         }},
        {"Submit", [&] { return DocumentIn("Current"); },
         [&](const WorkspacePtr& as) {
             // Looked up again here, because the write step cannot see what prepare returned.
             Oid document = DocumentIn("Current");
             return DocumentStep([&](auto& processor, std::string& answer) {
                 return processor.Submit(as, document, answer);
             });
         }},
        {"Check", [&] { return DocumentIn("Submitted"); },
         [&](const WorkspacePtr& as) {
             Oid document = DocumentIn("Submitted");
             return DocumentStep([&](auto& processor, std::string& answer) {
                 return processor.Check(as, document, answer);
             });
         }},
        {"Issue", [&] { return DocumentIn("Checked"); },
         [&](const WorkspacePtr& as) {
             Oid document = DocumentIn("Checked");
             return DocumentStep([&](auto& processor, std::string& answer) {
                 return processor.Issue(as, document, "B", "For construction", answer);
             });
         }},
        {"Withdraw", [&] { return DocumentIn("Submitted"); },
         [&](const WorkspacePtr& as) {
             Oid document = DocumentIn("Submitted");
             return DocumentStep([&](auto& processor, std::string& answer) {
                 return processor.Withdraw(as, document, answer);
             });
         }},
        {"AddObjectsToFolder", [&] { return OidOf("Pumps"); },
         [&](const WorkspacePtr& as) {
             // Files V-101 into Pumps. The guarded object is the folder, not the vessel.
             return folders.AddObjectsToFolder(as, OidOf("Pumps"), OidArray({OidOf("V-101")}));
         }},
        {"RemoveFromFolder",
         [&] {
             // The colleague owns this pump, so only the right on Pumps can stop it being taken
             // out.
             filedByColleague = Make("CentrifugalPump", "P-999", {OidOf("Pumps")}, kDemoColleague);
             return OidOf("Pumps");
         },
         [&](const WorkspacePtr& as) {
             return folders.RemoveFromFolder(as, OidOf("Pumps"), OidArray({filedByColleague}));
         }},
        {"PasteObjects into", [&] { return OidOf("Pumps"); },
         [&](const WorkspacePtr& as) {
             // PasteType 4, a link, puts V-101 from Vessels into Pumps, which is a write to the
             // target folder.
             return folders.PasteObjects(
                 platform::Format("<PasteObjects ToFolderOID=\"%d\" PasteType=\"4\"><PasteData "
                                  "FromWorkspace=\"Demo Plant\" FromFolderOID=\"%d\"><Object "
                                  "OID=\"%d\"/></PasteData></PasteObjects>",
                                  OidOf("Pumps"), OidOf("Vessels"), OidOf("V-101")),
                 as);
         }},
        {"PasteObjects out of (move)",
         [&] {
             filedByColleague = Make("CentrifugalPump", "P-999", {OidOf("Pumps")}, kDemoColleague);
             return OidOf("Pumps");
         },
         [&](const WorkspacePtr& as) {
             // PasteType 2, a move of the colleague's pump from Pumps to the root; taking it out
             // counts as a write to Pumps.
             return folders.PasteObjects(
                 platform::Format("<PasteObjects ToFolderOID=\"%d\" PasteType=\"2\"><PasteData "
                                  "FromWorkspace=\"Demo Plant\" FromFolderOID=\"%d\"><Object "
                                  "OID=\"%d\"/></PasteData></PasteObjects>",
                                  Root(), OidOf("Pumps"), filedByColleague),
                 as);
         }},
        {"NewFolder", [&] { return OidOf("Pumps"); },
         [&](const WorkspacePtr& as) {
             std::int32_t created = 0;
             // Creating a subfolder writes to its parent, Pumps.
             return folders.NewFolder("Folder", "Spares", OidOf("Pumps"), as, created);
         }},
        {"CreatePbsContainer", [&] { return OidOf("Northfield Site"); },
         [&](const WorkspacePtr& as) {
             std::int32_t created = 0;
             std::string className;
             // The new container goes below Northfield Site, built from Plant Template; the site
             // is the guarded object.
             return folders.CreatePbsContainer(as, OidOf("Northfield Site"),
                                               OidOf("Plant Template"), "Plant 9", created,
                                               className);
         }},
        {"DeleteFolderAndContents",
         [&] {
             // Made as the owner, with one tank inside, so the delete has contents to refuse.
             Oid scratch = Make("Folder", "Scratch", {Root()});
             Make("Tank", "T-999", {scratch});
             return scratch;
         },
         [&](const WorkspacePtr& as) {
             // Found by name, because the write step cannot reach the OID that prepare returned.
             return folders.DeleteFolderAndContents(as, OidOf("Scratch"));
         }},
    };
}

TEST_F(WriteRightsTest, EveryWritePathNeedsTheWriteRightOfARestrictedObject) {
    for (const WritePath& path : WritePaths()) {
        SCOPED_TRACE(path.name);
        // Each path starts on a fresh demo, so writes made for earlier paths do not change the
        // scene.
        Reopen();
        Oid restricted = path.prepare();
        Restrict(restricted);
        std::string before = Snapshot();
        // The colleague has no right on the restricted object, so the write is refused and nothing
        // is written.
        EXPECT_EQ(path.write(colleague), E_ACCESSDENIED);
        std::string message = LastError();
        EXPECT_NE(message.find("You have no right to change"), std::string::npos) << message;
        EXPECT_EQ(Snapshot(), before);

        // Given the right, the colleague may; so the refusal came from the right alone.
        Restrict(restricted, {kDemoColleague});
        EXPECT_EQ(path.write(colleague), S_OK) << LastError();
        // The snapshot must now differ, which shows that the path really writes.
        EXPECT_NE(Snapshot(), before);
    }
}

TEST_F(WriteRightsTest, AnotherUsersClaimStopsEveryChangeOfValues) {
    const std::vector<WritePath> paths = WritePaths();
    // Only the first six paths are taken here.
    for (const WritePath& path : std::vector<WritePath>(paths.begin(), paths.begin() + 6)) {
        SCOPED_TRACE(path.name);
        Reopen();
        Oid claimed = path.prepare();
        // The colleague claims the object, so the test's own user, who owns it, is the one
        // refused.
        Store().Objects().Claim(claimed, kDemoColleague);
        std::string before = Snapshot();
        // Written through the test user's own connection.
        EXPECT_EQ(path.write(workspace), E_ACCESSDENIED);
        std::string message = LastError();
        EXPECT_NE(message.find(std::string("is claimed by ") + kDemoColleague +
                               "; it cannot be "
                               "changed"),
                  std::string::npos)
            << message;
        EXPECT_EQ(Snapshot(), before);
        // The claimer works on it.
        EXPECT_EQ(path.write(colleague), S_OK) << LastError();
    }
}

TEST_F(WriteRightsTest, TheOwnerAndEveryoneOnAnUnrestrictedObjectMayWrite) {
    Oid pump = OidOf("P-101A");
    std::string rename = "<Attributes OID=\"" + std::to_string(pump) +
                         "\"><Attribute Name=\"DisplayName\"><String Data=\"P-101Y\" "
                         "IsSet=\"1\"/></Attribute></Attributes>";
    // Unrestricted, the object can be renamed by the colleague, who does not own it.
    EXPECT_EQ(folders.SetObjectAttributes(rename, colleague), S_OK) << LastError();
    Restrict(pump);
    // Restricted with no writers, the object can still be renamed by its owner.
    EXPECT_EQ(folders.SetObjectAttributes(rename, workspace), S_OK) << LastError();
    // Lifting the restriction opens the object to every user again, writers or not.
    Store().Security().Set(pump, {false, {}});
    EXPECT_EQ(folders.SetObjectAttributes(rename, colleague), S_OK) << LastError();
}

TEST_F(WriteRightsTest, DeletingTheItemOfAnAttributeNeedsTheRightOnTheItem) {
    Oid pipe = OidOf("100-P-001-150-A1");
    auto shownOn =
        Store().Attributes().GetVector(pipe, "ShownOn", Store().Cases().Get("Design").id);
    ASSERT_FALSE(shownOn.empty());
    // The first ShownOn element of the pipe in the Design case refers to a diagram, and that
    // diagram is restricted.
    Oid diagram = shownOn.front().reference;
    Restrict(diagram);
    std::string before = Snapshot();
    // DeleteItem True asks for the referenced diagram to be deleted as well, so the right on the
    // diagram decides the outcome, even though the pipe itself is unrestricted.
    EXPECT_EQ(folders.RemoveAttribute(
                  colleague, platform::Format("<RemoveAttribute OID=\"%d\" Name=\"ShownOn\" "
                                              "Index=\"0\" ClassView=\"\" CaseName=\"Design\" "
                                              "DeleteItem=\"True\"/>",
                                              pipe)),
              E_ACCESSDENIED);
    // The refusal also leaves the pipe's reference in place.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Exists(diagram));
}

} // namespace
