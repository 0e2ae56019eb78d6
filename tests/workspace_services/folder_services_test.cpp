/*
 * Exercises the folder services other than pasting against the demo plant workspace: listing
 * sub-folders, creating folders, adding and removing members, deleting folders, the can-delete and
 * management-restriction questions, and object properties. XML replies are loaded strictly through
 * the fixture and read with pugixml, while changes are checked straight in the store. Failure
 * cases expect a specific HRESULT, a message in LastError and a store left as it was. The last
 * test closes the embedded workspace and expects every listed call to fail.
 */
#include "tests/workspace_services/folder_services_fixture.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/storage/storage_error.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace workspace_server;

namespace {

// Adds helpers that call a service, expect success and turn its XML reply into names, depths or a
// property map.
class FolderServicesTest : public test_support::FolderServicesFixture {
protected:
    // The reply of GetSubFolders, checked to succeed.
    void SubFolders(Oid parent, std::int32_t levels, pugi::xml_document& document) {
        std::string reply;
        // An ASSERT inside a void helper ends only the helper; the caller then goes on with an
        // empty document.
        ASSERT_EQ(services->GetSubFolders(workspace, parent, levels, reply), S_OK) << LastError();
        Load(reply, document);
    }

    // The names of the "Folder" children of an element.
    static std::set<std::string> FolderNames(const pugi::xml_node& element) {
        // Only direct Folder children count; the set drops duplicates and order, so tests compare
        // names, not filing order.
        std::set<std::string> names;
        for (pugi::xml_node folder : element.children("Folder")) {
            names.insert(folder.attribute("Name").value());
        }
        return names;
    }

    // Nesting depth of Folder elements: 0 for none, 1 for a flat list; root, Northfield Site, Gas
    // Plant, Area 100 gives 3.
    static int Depth(const pugi::xml_node& element) {
        int deepest = 0;
        for (pugi::xml_node folder : element.children("Folder")) {
            deepest = std::max(deepest, 1 + Depth(folder));
        }
        return deepest;
    }

    std::int32_t NewFolder(const std::string& className, const std::string& name, Oid parent) {
        // Starts at -1 so a call that never writes the OID shows; a failure is reported by
        // EXPECT_EQ and the value is returned anyway.
        std::int32_t oid = -1;
        EXPECT_EQ(services->NewFolder(className, name, parent, workspace, oid), S_OK)
            << LastError();
        return oid;
    }

    // The property rows of ShowObjectProperties by name.
    std::map<std::string, std::string> Properties(Oid oid) {
        std::string reply;
        EXPECT_EQ(services->ShowObjectProperties(workspace, oid, reply), S_OK) << LastError();
        pugi::xml_document document;
        Load(reply, document);
        // Each child of the reply's root is read as one row of Name and Value; a repeated name
        // keeps the last value.
        std::map<std::string, std::string> rows;
        for (pugi::xml_node row : document.document_element().children()) {
            rows[row.attribute("Name").value()] = row.attribute("Value").value();
        }
        return rows;
    }
};

// Folder names expected directly under the demo root, compared as a set.
const std::set<std::string> kRootFolders = {"Equipment by Type",
                                            "Information by Status",
                                            "Area 100 Feed",
                                            "Area 200 Reaction",
                                            "Area 300 Separation",
                                            "Documents",
                                            "Lines",
                                            "Process Streams",
                                            "Files",
                                            "Released Documents and Data",
                                            "Plant Breakdown Templates",
                                            "Northfield Site"};

// --- sub-folders ----------------------------------------------------------------------

TEST_F(FolderServicesTest, OneLevelOfTheRootListsItsFoldersOnly) {
    pugi::xml_document document;
    SubFolders(0, 1, document);
    pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "SubFolders");
    // ParentOID echoes the requested 0 rather than the root's own OID; the default of -1 makes a
    // missing attribute fail.
    EXPECT_EQ(root.attribute("ParentOID").as_int(-1), 0);
    // "Project Globals" is filed in the root too, but it is no folder.
    EXPECT_EQ(FolderNames(root), kRootFolders);
    EXPECT_EQ(Depth(root), 1);
    // Each Folder element carries the folder's OID, name and class, and different folder classes
    // are reported as they are.
    pugi::xml_node documents = root.find_child_by_attribute("Folder", "Name", "Documents");
    EXPECT_EQ(documents.attribute("OID").as_int(), OidOf("Documents"));
    EXPECT_STREQ(documents.attribute("Class").value(), "DocumentFolder");
    EXPECT_STREQ(root.find_child_by_attribute("Folder", "Name", "Northfield Site")
                     .attribute("Class")
                     .value(),
                 "PbsV2Container");
}

TEST_F(FolderServicesTest, TwoLevelsNestEachFoldersChildrenInsideIt) {
    pugi::xml_document document;
    SubFolders(0, 2, document);
    pugi::xml_node root = document.document_element();
    // Two levels: the root's folders and their sub-folders, no deeper.
    EXPECT_EQ(Depth(root), 2);
    EXPECT_EQ(FolderNames(root.find_child_by_attribute("Folder", "Name", "Equipment by Type")),
              (std::set<std::string>{"Pumps", "Vessels", "Heat Exchangers", "Compressors", "Motors",
                                     "Instruments"}));
    EXPECT_EQ(FolderNames(root.find_child_by_attribute("Folder", "Name", "Documents")),
              (std::set<std::string>{"Drawing Templates"}));
    // A folder with members but no sub-folders has no Folder children.
    EXPECT_TRUE(
        FolderNames(root.find_child_by_attribute("Folder", "Name", "Area 100 Feed")).empty());
}

TEST_F(FolderServicesTest, LevelCountsOutsideTheSensibleRangeAreBroughtIntoIt) {
    // Deepest demo branch: Northfield Site / Gas Plant / Area 100 (three levels).
    struct Case {
        std::int32_t levels;
        int depth;
    };
    // Levels below 1 are treated as 1, and levels above the deepest branch give that branch's
    // depth, 3, even at the 32-bit maximum.
    for (Case c :
         {Case{-5, 1}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{2147483647, 3}}) {
        pugi::xml_document document;
        SubFolders(0, c.levels, document);
        EXPECT_EQ(Depth(document.document_element()), c.depth) << c.levels;
    }
}

TEST_F(FolderServicesTest, SubFoldersOfAFolderNameItAsTheirParent) {
    Oid byType = OidOf("Equipment by Type");
    pugi::xml_document document;
    SubFolders(byType, 1, document);
    EXPECT_EQ(document.document_element().attribute("ParentOID").as_int(), byType);
    // The six sub-folders listed in the two-level test.
    EXPECT_EQ(FolderNames(document.document_element()).size(), 6u);
}

TEST_F(FolderServicesTest, SubFoldersOfAnUnknownOidOrOfAnObjectFail) {
    // The marker shows that failing calls do not write to the reply.
    std::string reply = "untouched";
    EXPECT_EQ(services->GetSubFolders(workspace, 999999, 1, reply), DB_E_NOTFOUND);
    EXPECT_NE(LastError().find("There is no folder 999999"), std::string::npos);
    // A negative OID is not found rather than an invalid argument.
    EXPECT_EQ(services->GetSubFolders(workspace, -2, 1, reply), DB_E_NOTFOUND);
    LastError();
    // A non-folder object is an invalid argument, and the message names it.
    EXPECT_EQ(services->GetSubFolders(workspace, OidOf("P-101A"), 1, reply), E_INVALIDARG);
    EXPECT_NE(LastError().find("P-101A"), std::string::npos);
    EXPECT_EQ(reply, "untouched");
}

// --- new folders ----------------------------------------------------------------------

TEST_F(FolderServicesTest, ANewFolderIsFiledAtTheEndOfItsParent) {
    Oid area = OidOf("Area 100 Feed");
    std::int32_t oid = NewFolder("Folder", "New Folder", area);
    ASSERT_GT(oid, 0);
    ObjectRecord folder = Store().Objects().Get(oid);
    EXPECT_EQ(folder.name, "New Folder");
    EXPECT_EQ(folder.className, "Folder");
    EXPECT_EQ(folder.owner, CurrentLoginName());
    // The new folder is filed last in its parent.
    EXPECT_EQ(Store().Folders().MemberOids(area).back(), oid);

    // The class name matches regardless of letter case and is stored in its own case; parent 0 is
    // the root.
    std::int32_t inRoot = NewFolder("documentfolder", "Vendor Documents", 0);
    EXPECT_TRUE(IsFiled(Root(), inRoot));
    EXPECT_EQ(Store().Objects().Get(inRoot).className, "DocumentFolder");
}

TEST_F(FolderServicesTest, ANewFolderNeedsAFolderClassAGoodNameAndAFolderToGoIn) {
    struct Case {
        const char* className;
        std::string name;
        std::function<Oid()> parent;
        HRESULT code;
        const char* message;
    };
    auto root = [] { return Oid{0}; };
    // In order: a non-folder class, an unknown class, an abstract folder class, empty and blank
    // names, a name with a tab, a 256-character name one past the limit, an unknown parent and a
    // non-folder parent.
    const Case cases[] = {
        {"CentrifugalPump", "F", root, E_INVALIDARG, "is not the name of a folder class"},
        {"NoSuchClass", "F", root, E_INVALIDARG, "is not the name of a folder class"},
        {"FolderBase", "F", root, E_INVALIDARG, "abstract"},
        {"Folder", "", root, E_INVALIDARG, "folder name is empty"},
        {"Folder", "   ", root, E_INVALIDARG, "folder name is empty"},
        {"Folder", "Tab\there", root, E_INVALIDARG, "control character"},
        {"Folder", std::string(256, 'x'), root, E_INVALIDARG, "longer than 255"},
        {"Folder", "F", [] { return Oid{999999}; }, DB_E_NOTFOUND, "There is no folder 999999"},
        {"Folder", "F", [this] { return OidOf("P-101A"); }, E_INVALIDARG, "is not a folder"},
    };
    std::int64_t before = Store().Objects().Count();
    for (const Case& c : cases) {
        std::int32_t oid = -1;
        EXPECT_EQ(services->NewFolder(c.className, c.name, c.parent(), workspace, oid), c.code)
            << c.className << " " << c.name;
        // On every failure the service writes 0 to the OID, replacing the -1 set above.
        EXPECT_EQ(oid, 0);
        EXPECT_NE(LastError().find(c.message), std::string::npos) << c.message;
    }
    // No failing call created anything.
    EXPECT_EQ(Store().Objects().Count(), before);
}

TEST_F(FolderServicesTest, NamesThatLookLikeMarkupOrSqlAreKeptVerbatimAndHarmless) {
    // Names with quotes, angle brackets and ampersands, a SQL-like fragment, closing-tag markup,
    // and non-ASCII text with an entity spelled out.
    const std::string names[] = {"'\"<>&", "'; DROP TABLE objects; --", "</Folder><Folder Name=\"x",
                                 "Ünïcødé 配管 &amp;"};
    std::int64_t before = Store().Objects().Count();
    for (const std::string& name : names) {
        std::int32_t oid = NewFolder("Folder", name, 0);
        ASSERT_GT(oid, 0);
        // Each name is stored exactly as given.
        EXPECT_EQ(Store().Objects().Get(oid).name, name);
    }
    EXPECT_EQ(Store().Objects().Count(), before + 4);

    pugi::xml_document document;
    // The listing must escape the names so the reply still loads and each name reads back once.
    SubFolders(0, 2, document);
    std::set<std::string> listed = FolderNames(document.document_element());
    for (const std::string& name : names) {
        EXPECT_EQ(listed.count(name), 1u) << name;
    }
    // Exactly four names more than the demo root has; extra Folder elements from a badly escaped
    // name would change this count.
    EXPECT_EQ(listed.size(), kRootFolders.size() + 4);
}

// --- adding and removing --------------------------------------------------------------

TEST_F(FolderServicesTest, AddedObjectsJoinTheEndOnceEach) {
    Oid area = OidOf("Area 300 Separation");
    Oid pump = OidOf("P-101A"), tank = OidOf("T-101"), column = OidOf("COL-301");
    std::size_t before = Store().Folders().MemberOids(area).size();
    // P-101A is listed twice, and COL-301 is already a member of the area.
    ASSERT_EQ(services->AddObjectsToFolder(workspace, area, OidArray({pump, tank, pump, column})),
              S_OK)
        << LastError();
    std::vector<Oid> members = Store().Folders().MemberOids(area);
    ASSERT_EQ(members.size(), before + 2); // COL-301 was there already
    // New members are appended in the order they are first listed.
    EXPECT_EQ(members[before], pump);
    EXPECT_EQ(members[before + 1], tank);

    // Folder 0 adds to the root.
    ASSERT_EQ(services->AddObjectsToFolder(workspace, 0, OidArray({pump})), S_OK);
    EXPECT_TRUE(IsFiled(Root(), pump));
    // An array with no elements succeeds.
    EXPECT_EQ(services->AddObjectsToFolder(workspace, area, platform::VariantArray(1)), S_OK);
}

TEST_F(FolderServicesTest, AddingFailsWholeForUnknownObjectsCyclesAndNonFolders) {
    Oid area = OidOf("Area 300 Separation");
    Oid pump = OidOf("P-101A");
    Oid byType = OidOf("Equipment by Type");
    std::vector<std::string> before = MemberNames(area);

    // An unknown OID among valid ones fails the whole call, so the pump is not added either.
    EXPECT_EQ(services->AddObjectsToFolder(workspace, area, OidArray({pump, 999999})),
              DB_E_NOTFOUND);
    EXPECT_NE(LastError().find("999999"), std::string::npos);
    EXPECT_EQ(MemberNames(area), before);

    // Adding Equipment by Type into its own child Pumps, or into itself, is refused with a message
    // about the folder containing itself.
    EXPECT_EQ(services->AddObjectsToFolder(workspace, OidOf("Pumps"), OidArray({byType})),
              E_INVALIDARG);
    EXPECT_NE(LastError().find("itself"), std::string::npos);
    EXPECT_EQ(services->AddObjectsToFolder(workspace, byType, OidArray({byType})), E_INVALIDARG);
    LastError();

    // A tank as the target folder.
    EXPECT_EQ(services->AddObjectsToFolder(workspace, OidOf("T-101"), OidArray({pump})),
              E_INVALIDARG);
    EXPECT_NE(LastError().find("is not a folder"), std::string::npos);
    EXPECT_EQ(services->AddObjectsToFolder(workspace, 999999, OidArray({pump})), DB_E_NOTFOUND);
    LastError();

    // A string element is refused as not an OID, even though it names a real object.
    platform::VariantArray wrongType(1);
    wrongType.Append(platform::Variant(std::string("P-101A")));
    EXPECT_EQ(services->AddObjectsToFolder(workspace, area, wrongType), E_INVALIDARG);
    EXPECT_NE(LastError().find("not an OID"), std::string::npos);
    EXPECT_EQ(MemberNames(area), before);
}

TEST_F(FolderServicesTest, RemovingTakesTheObjectOutButKeepsIt) {
    Oid pumps = OidOf("Pumps");
    Oid pump = OidOf("P-101A");
    // P-101A is also filed in Area 100 Feed, which keeps it.
    ASSERT_EQ(services->RemoveFromFolder(workspace, pumps, OidArray({pump})), S_OK) << LastError();
    EXPECT_FALSE(IsFiled(pumps, pump));
    EXPECT_TRUE(Exists(pump));
    EXPECT_TRUE(IsFiled(OidOf("Area 100 Feed"), pump));

    // From its last folder too: it is filed nowhere but still there.
    ASSERT_EQ(services->RemoveFromFolder(workspace, OidOf("Area 100 Feed"), OidArray({pump})),
              S_OK);
    // After its last folder the pump is filed nowhere, yet still exists: removal never deletes.
    EXPECT_TRUE(Store().Folders().ContainersOf(pump).empty());
    EXPECT_TRUE(Exists(pump));

    // An object that is not filed there is left alone.
    EXPECT_EQ(services->RemoveFromFolder(workspace, pumps, OidArray({pump})), S_OK);
}

TEST_F(FolderServicesTest, OnlyTheOwnerMayRemoveAnObjectAndThenNothingIsRemoved) {
    Oid vessels = OidOf("Vessels");
    Oid theirs = OidOf("V-302"); // owned by the colleague
    Oid mine = OidOf("V-101");
    // The demo data must hold this for the test to mean anything.
    ASSERT_EQ(Store().Objects().Get(theirs).owner, kDemoColleague);
    // One object the user does not own fails the whole request, so the owned V-101 stays filed
    // too.
    EXPECT_EQ(services->RemoveFromFolder(workspace, vessels, OidArray({mine, theirs})),
              E_ACCESSDENIED);
    std::string message = LastError();
    EXPECT_NE(message.find("V-302"), std::string::npos) << message;
    EXPECT_NE(message.find("owner"), std::string::npos) << message;
    EXPECT_TRUE(IsFiled(vessels, mine));
    EXPECT_TRUE(IsFiled(vessels, theirs));
}

TEST_F(FolderServicesTest, RemovingFailsForUnknownObjectsAndFolders) {
    Oid pumps = OidOf("Pumps");
    // An unknown object in the list fails the call, and the known pump stays filed.
    EXPECT_EQ(services->RemoveFromFolder(workspace, pumps, OidArray({OidOf("P-101A"), 999999})),
              DB_E_NOTFOUND);
    LastError();
    EXPECT_TRUE(IsFiled(pumps, OidOf("P-101A")));
    // An unknown folder fails as not found.
    EXPECT_EQ(services->RemoveFromFolder(workspace, 999999, OidArray({OidOf("P-101A")})),
              DB_E_NOTFOUND);
    LastError();
}

// --- deleting -------------------------------------------------------------------------

TEST_F(FolderServicesTest, DeletingAFolderTakesWhatIsFiledOnlyInsideIt) {
    Oid area = OidOf("Area 100 Feed");
    Oid outsider = OidOf("Area 200 Reaction");
    // A tree under Area 100 Feed: a sub-folder, drums filed once, deeper, twice inside, and also
    // outside, a folder shared with Area 200, and a pipe holding a flange.
    Oid folder = Make("Folder", "Study", {area});
    Oid sub = Make("Folder", "Study Cases", {folder});
    Oid onlyHere = Make("Drum", "V-901", {folder});
    Oid deep = Make("Drum", "V-902", {sub});
    Oid twiceInside = Make("Drum", "V-903", {folder, sub});
    Oid alsoOutside = Make("Drum", "V-904", {sub, outsider});
    Oid sharedFolder = Make("Folder", "Shared Study", {folder, outsider});
    Oid inSharedFolder = Make("Drum", "V-905", {sharedFolder});
    Oid pipe = Make("Pipe", "900-P-001-100-A1", {sub});
    Oid component = Make("Flange", "FL-9001", {pipe});

    ASSERT_EQ(services->DeleteFolderAndContents(workspace, folder), S_OK) << LastError();
    // Everything filed only inside the deleted tree goes, including V-903 filed twice inside and
    // the flange reached through the pipe.
    for (Oid gone : {folder, sub, onlyHere, deep, twiceInside, pipe, component}) {
        EXPECT_FALSE(Exists(gone)) << gone;
    }
    // Filed somewhere that stays: kept, with whatever is inside.
    for (Oid kept : {alsoOutside, sharedFolder, inSharedFolder}) {
        EXPECT_TRUE(Exists(kept)) << kept;
    }
    // V-904 survives but loses its filing in the deleted sub-folder.
    EXPECT_EQ(Store().Folders().ContainersOf(alsoOutside), std::vector<Oid>{outsider});
    EXPECT_TRUE(IsFiled(sharedFolder, inSharedFolder));
    // The parent of the deleted folder remains.
    EXPECT_TRUE(Exists(area));
}

TEST_F(FolderServicesTest, AnObjectFiledInTwoFoldersSurvivesDeletingOneOfThem) {
    Oid area = OidOf("Area 100 Feed");
    Oid pump = OidOf("P-101A");
    Oid pfd = OidOf("PFD-100 Process Flow Diagram");
    // Deleting a demo area keeps its pump and its drawing, which are filed in other folders too.
    ASSERT_EQ(services->DeleteFolderAndContents(workspace, area), S_OK) << LastError();
    EXPECT_FALSE(Exists(area));
    EXPECT_TRUE(IsFiled(OidOf("Pumps"), pump));
    EXPECT_TRUE(IsFiled(OidOf("Documents"), pfd));
}

TEST_F(FolderServicesTest, TheRootAndTheGeneratedTopFoldersAreNotDeleted) {
    std::int64_t before = Store().Objects().Count();
    // Both 0 and the root's real OID are refused.
    EXPECT_EQ(services->DeleteFolderAndContents(workspace, 0), E_ACCESSDENIED);
    EXPECT_NE(LastError().find("root folder"), std::string::npos);
    EXPECT_EQ(services->DeleteFolderAndContents(workspace, Root()), E_ACCESSDENIED);
    LastError();
    // The two generated top folders are refused, each named in its message.
    for (const char* name : {"Equipment by Type", "Information by Status"}) {
        EXPECT_EQ(services->DeleteFolderAndContents(workspace, OidOf(name)), E_ACCESSDENIED);
        EXPECT_NE(LastError().find(name), std::string::npos);
    }
    // None of the refused deletes removed anything.
    EXPECT_EQ(Store().Objects().Count(), before);
}

TEST_F(FolderServicesTest, DeletingStopsWholeAtAnObjectClaimedByAnotherUser) {
    Oid folder = Make("Folder", "Study", {Root()});
    Oid mine = Make("Drum", "V-901", {folder});
    Oid theirs = Make("Drum", "V-902", {folder});
    // Created by the current user, then claimed by the colleague.
    Store().Objects().Claim(theirs, kDemoColleague);
    // One object claimed by another user stops the whole delete: the folder and the unclaimed drum
    // remain too.
    EXPECT_EQ(services->DeleteFolderAndContents(workspace, folder), E_ACCESSDENIED);
    EXPECT_NE(LastError().find("V-902"), std::string::npos);
    for (Oid kept : {folder, mine, theirs}) {
        EXPECT_TRUE(Exists(kept));
    }
}

TEST_F(FolderServicesTest, DeletingAnUnknownFolderOrAnObjectFails) {
    EXPECT_EQ(services->DeleteFolderAndContents(workspace, 999999), DB_E_NOTFOUND);
    LastError();
    // A non-folder object is an invalid argument and is not deleted.
    EXPECT_EQ(services->DeleteFolderAndContents(workspace, OidOf("P-101A")), E_INVALIDARG);
    LastError();
    EXPECT_TRUE(Exists(OidOf("P-101A")));
}

TEST_F(FolderServicesTest, OnlyTheRootAndTheGeneratedTopFoldersCannotBeDeleted) {
    // A folder sharing a generated folder's name, filed elsewhere; protection goes by the folder
    // itself, not by its name.
    Oid lookalike = Make("Folder", "Equipment by Type", {OidOf("Area 100 Feed")});
    struct Case {
        std::function<Oid()> folder;
        bool canDelete;
    };
    const Case cases[] = {
        {[] { return Oid{0}; }, false},
        {[this] { return Root(); }, false},
        {[this] { return OidOf("Information by Status"); }, false},
        {[this] { return Store().Folders().Members(Root(), "Folder").front().oid; }, false},
        {[this] { return OidOf("Area 100 Feed"); }, true},
        {[this] { return OidOf("Pumps"); }, true},
        {[this] { return OidOf("Documents"); }, true},
        {[lookalike] { return lookalike; }, true},
    };
    for (const Case& c : cases) {
        // Starts opposite to the expected answer, so a call that leaves it unset fails.
        bool canDelete = !c.canDelete;
        ASSERT_EQ(services->CanDeleteFolder(workspace, c.folder(), canDelete), S_OK) << LastError();
        EXPECT_EQ(canDelete, c.canDelete) << c.folder();
    }
    bool canDelete = true;
    // For an unknown folder the answer is set to false along with the not-found code.
    EXPECT_EQ(services->CanDeleteFolder(workspace, 999999, canDelete), DB_E_NOTFOUND);
    EXPECT_FALSE(canDelete);
    LastError();
}

// --- workspace questions and properties -----------------------------------------------

TEST_F(FolderServicesTest, ManagementIsRestrictedOnlyWhenTheWorkspaceSaysSo) {
    struct Case {
        const char* value;
        bool restricted;
    };
    bool restricted = true;
    // With no property set, management is not restricted.
    ASSERT_EQ(services->GetManagementRestricted(workspace, restricted), S_OK);
    EXPECT_FALSE(restricted);
    // "True", "true" and "1" mean restricted; "False", "0" and unrecognised text mean not
    // restricted.
    for (Case c : {Case{"True", true}, Case{"true", true}, Case{"1", true}, Case{"False", false},
                   Case{"0", false}, Case{"yes please", false}}) {
        Store().SetProperty("ManagementRestricted", c.value);
        ASSERT_EQ(services->GetManagementRestricted(workspace, restricted), S_OK);
        EXPECT_EQ(restricted, c.restricted) << c.value;
    }
}

TEST_F(FolderServicesTest, PropertiesListTheGeneralFieldsOfAnObject) {
    // E-301 in the demo is owned and claimed by the current user and locked by the colleague.
    std::map<std::string, std::string> rows = Properties(OidOf("E-301"));
    EXPECT_EQ(rows["Name"], "E-301");
    EXPECT_EQ(rows["OID"], std::to_string(OidOf("E-301")));
    // Class is the display name and Class Name the class identifier.
    EXPECT_EQ(rows["Class"], "Shell and Tube Exchanger");
    EXPECT_EQ(rows["Class Name"], "ShellAndTubeExchanger");
    EXPECT_EQ(rows["Owner"], CurrentLoginName());
    EXPECT_EQ(rows["Claim Status"], "Claimed");
    EXPECT_EQ(rows["Claimed By"], CurrentLoginName());
    EXPECT_EQ(rows["Locked"], "Yes");
    EXPECT_EQ(rows["Locked By"], kDemoColleague);
    EXPECT_EQ(rows["Governing Case"], "Design");
    EXPECT_EQ(rows["Folders"], "3"); // its area, its type and "Claimed Items"
    // The creation time ends with a UTC suffix.
    EXPECT_TRUE(rows["Created"].ends_with(" UTC"));

    rows = Properties(OidOf("P-102C"));
    // A clone shows its source by name and OID.
    EXPECT_EQ(rows["Clone Of"], "P-102A (OID " + std::to_string(OidOf("P-102A")) + ")");
    EXPECT_EQ(rows["Claim Status"], "Not Claimed");
    EXPECT_EQ(Properties(OidOf("V-201"))["Governing Case"], "Upset");
}

TEST_F(FolderServicesTest, PropertiesComeInTheDialogsOrderAndKeepMarkupInNames) {
    // A name made of markup characters.
    Oid oid = Make("Drum", "V-<9>&\"'", {Root()});
    std::string reply;
    ASSERT_EQ(services->ShowObjectProperties(workspace, oid, reply), S_OK) << LastError();
    pugi::xml_document document;
    Load(reply, document);
    pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "ObjectProperties");
    std::vector<std::string> names;
    for (pugi::xml_node row : root.children("Property")) {
        names.push_back(row.attribute("Name").value());
    }
    // Rows come in this fixed order, each as a Property element.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Name", "OID", "Class", "Class Name", "Owner", "Created", "Modified",
                         "Claim Status", "Claimed By", "Claimed On", "Locked", "Locked By",
                         "Shared", "In Scope", "Clone Of", "Governing Case", "Folders"}));
    // The first row is Name, and its value reads back unchanged after escaping.
    EXPECT_STREQ(root.first_child().attribute("Value").value(), "V-<9>&\"'");

    // The marker shows that a failing call leaves the reply alone.
    reply = "untouched";
    EXPECT_EQ(services->ShowObjectProperties(workspace, 999999, reply), DB_E_NOTFOUND);
    LastError();
    EXPECT_EQ(reply, "untouched");
}

// --- a closed workspace ------------------------------

TEST_F(FolderServicesTest, EveryOperationFailsOnAClosedWorkspace) {
    Oid pump = OidOf("P-101A");
    Oid pumps = OidOf("Pumps");
    // Closes the workspace beneath the services object, which keeps its reference to it.
    ASSERT_EQ(embedded->Close(), S_OK);
    using Call = std::function<HRESULT()>;
    std::string reply;
    std::int32_t oid = 0;
    bool answer = false;
    // PasteObjects gets a request without target or type; a malformed request otherwise gives
    // E_INVALIDARG, so E_FAIL here means the closed workspace is checked first.
    const std::pair<const char*, Call> calls[] = {
        {"GetSubFolders", [&] { return services->GetSubFolders(workspace, 0, 2, reply); }},
        {"GetFolderContents",
         [&] { return services->GetFolderContents(workspace, 0, "", "", reply); }},
        {"NewFolder", [&] { return services->NewFolder("Folder", "F", 0, workspace, oid); }},
        {"PasteObjects", [&] { return services->PasteObjects("<PasteObjects/>", workspace); }},
        {"ShowObjectProperties",
         [&] { return services->ShowObjectProperties(workspace, pump, reply); }},
        {"AddObjectsToFolder",
         [&] { return services->AddObjectsToFolder(workspace, pumps, OidArray({pump})); }},
        {"RemoveFromFolder",
         [&] { return services->RemoveFromFolder(workspace, pumps, OidArray({pump})); }},
        {"DeleteFolderAndContents",
         [&] { return services->DeleteFolderAndContents(workspace, pumps); }},
        {"CanDeleteFolder", [&] { return services->CanDeleteFolder(workspace, pumps, answer); }},
        {"GetManagementRestricted",
         [&] { return services->GetManagementRestricted(workspace, answer); }},
    };
    for (const auto& [name, call] : calls) {
        // Every call must fail with E_FAIL and a message saying the workspace is not open.
        EXPECT_EQ(call(), E_FAIL) << name;
        EXPECT_NE(LastError().find("not open"), std::string::npos) << name;
    }
}

} // namespace
