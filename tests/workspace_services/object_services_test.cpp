/*
 * Exercises the object services interface over the demo workspace: creating, cloning, copying and
 * deleting objects, reading enumerations and names, and claiming objects. After each service call
 * the tests read the store directly to see what changed. They also count objects before and after
 * failing calls to prove that a refusal leaves nothing behind. Output arguments are preset to
 * stale values so a test also proves that a failing call resets them. The last object test checks
 * that every operation rejects a null workspace and then, once the workspace is closed, an
 * unopened one.
 */
#include "tests/support/workspace_fixture.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/services/core/embedded_auxiliary_services.h"
#include "workspace_server/services/objects/embedded_object_services.h"
#include "workspace_server/storage/storage_error.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

using namespace workspace_server;

namespace {

// Appends the items in order to an array constructed with the argument 1; an empty list gives an
// empty array.
platform::VariantArray OidArray(std::initializer_list<platform::Variant> items) {
    platform::VariantArray array(1);
    for (const platform::Variant& item : items) {
        array.Append(item);
    }
    return array;
}

// Wraps the array in a shared_ptr inside a Variant, the form DeleteObjects takes as a list of
// OIDs; a Variant holding a null pointer instead is refused as neither an OID nor an array.
platform::Variant ArrayVariant(std::initializer_list<platform::Variant> items) {
    return platform::Variant(std::make_shared<platform::VariantArray>(OidArray(items)));
}

class ObjectServicesTest : public test_support::DemoWorkspaceFixture {
protected:
    // Each helper reads the store afresh, so a record fetched after a service call reflects that
    // call.
    ObjectRecord Object(Oid oid) { return Store().Objects().Get(oid); }
    std::int64_t ObjectCount() { return Store().Objects().Count(); }
    CaseId CaseOf(const char* name) { return Store().Cases().Get(name).id; }

    // Typed as the interface, so every call below goes through the interface's virtual methods.
    std::shared_ptr<IVXObjectServices> services = std::make_shared<EmbeddedObjectServices>();
    // The login name that the checks below expect as owner, claimant and author of history
    // entries.
    const std::string user = CurrentLoginName();
};

// --- creating -----------------------------------------------------------------------

TEST_F(ObjectServicesTest, ACreatedObjectIsNamedAfterItsClassAndNumberedToStayUnique) {
    // The class name is split into words after the prefix New. The second call uses a lower-case
    // class name and still resolves to CentrifugalPump. It counts against the same name, so the
    // suffixes run (2) and then (3).
    std::int32_t first = 0, second = 0, third = 0;
    ASSERT_EQ(services->ObjectCreate(workspace, "CentrifugalPump", "", first), S_OK) << LastError();
    ASSERT_EQ(services->ObjectCreate(workspace, "centrifugalpump", "", second), S_OK);
    ASSERT_EQ(services->ObjectCreate(workspace, "CentrifugalPump", "", third), S_OK);
    EXPECT_EQ(Object(first).name, "New Centrifugal Pump");
    EXPECT_EQ(Object(second).name, "New Centrifugal Pump (2)");
    EXPECT_EQ(Object(third).name, "New Centrifugal Pump (3)");
    EXPECT_EQ(Object(first).className, "CentrifugalPump");
    EXPECT_EQ(Object(first).owner, user);
    EXPECT_FALSE(Object(first).IsClaimed());
    EXPECT_EQ(Object(first).cloneOf, 0);
    // The caller files it: the server files it nowhere.
    EXPECT_TRUE(Store().Folders().ContainersOf(first).empty());
    // Creation also leaves a history entry recording the new DisplayName.
    EXPECT_EQ(Store().History().Latest({first, "DisplayName"})->newValue, "New Centrifugal Pump");
}

TEST_F(ObjectServicesTest, FoldersAndEveryConcreteItemClassCanBeCreated) {
    // Each class here must be creatable with empty text.
    for (const char* className : {"Folder", "DocumentFolder", "Datasheet", "PPID", "File", "Pipe",
                                  "GateValve", "PbsV2TemplateItem"}) {
        std::int32_t oid = 0;
        EXPECT_EQ(services->ObjectCreate(workspace, className, "", oid), S_OK)
            << className << ": " << LastError();
        // IsDerived rather than equality lets the stored class be the named class or one derived
        // from it.
        EXPECT_TRUE(Store().Classes().IsDerived(Object(oid).className, className));
    }
}

TEST_F(ObjectServicesTest, TheTextNamesTheObjectVerbatim) {
    // Names with quotes, markup characters, statement-like text and bytes beyond ASCII must come
    // back from GetObjectName byte for byte.
    for (const std::string name :
         {"P-901", "'); DROP TABLE objects; --", "<Name Data=\"x\"/> & \"quoted\" 'single'",
          "Pumpe Ü-1 泵 \xF0\x9F\x94\xA7", "Robert'); DELETE FROM cases;--"}) {
        std::int32_t oid = 0;
        ASSERT_EQ(services->ObjectCreate(workspace, "Motor", name, oid), S_OK) << LastError();
        std::string stored;
        ASSERT_EQ(services->GetObjectName(workspace, oid, stored), S_OK);
        EXPECT_EQ(stored, name);
    }
    // The demo's four cases are still there after the statement-like names are stored.
    EXPECT_EQ(Store().Cases().List().size(), 4u);
}

TEST_F(ObjectServicesTest, CreationIsRefusedForClassesUsersDoNotMakeAndForBadNames) {
    // Each row gives the class, the text and a fragment the error message must contain. The rows
    // cover unknown and empty class names, abstract classes, classes made only as part of another
    // object, blank text, a line break, 256 characters and bytes that are not valid text.
    const struct {
        const char* className;
        std::string text;
        const char* why;
    } cases[] = {
        {"NoSuchClass", "", "There is no class named"},
        {"", "", "There is no class named"},
        {"ProcessPlantEquipment", "", "abstract"},
        {"FolderItem", "", "abstract"},
        {"NozzleSchedule", "", "are not created on their own"},
        {"Table", "", "are not created on their own"},
        {"Motor", "   ", "is empty"},
        {"Motor", "M-1\nM-2", "control character"},
        {"Motor", std::string(256, 'M'), "longer than 255"},
        {"Motor", "M-\xFF", "not valid text"},
    };
    std::int64_t before = ObjectCount();
    for (const auto& test : cases) {
        // Preset to -1 so the check below proves that a refused call writes 0.
        std::int32_t oid = -1;
        EXPECT_EQ(services->ObjectCreate(workspace, test.className, test.text, oid), E_INVALIDARG)
            << test.className;
        EXPECT_NE(LastError().find(test.why), std::string::npos) << test.className;
        EXPECT_EQ(oid, 0);
    }
    // No refused call created an object.
    EXPECT_EQ(ObjectCount(), before);
    std::int32_t oid = 0;
    // 255 characters is the longest name accepted; one more is refused above.
    EXPECT_EQ(services->ObjectCreate(workspace, "Motor", std::string(255, 'M'), oid), S_OK);
}

// --- cloning and copying ------------------------------------------------------------

TEST_F(ObjectServicesTest, ACloneHasEveryValueInEveryCaseAndALinkToItsOriginal) {
    // A clone takes the prefix Clone of, keeps the class and governing case, and links back
    // through cloneOf. It is owned by the calling user and unclaimed.
    Oid original = OidOf("P-101A");
    std::int32_t clone = 0;
    ASSERT_EQ(services->ObjectClone(workspace, original, clone), S_OK) << LastError();
    ASSERT_NE(clone, original);
    ObjectRecord record = Object(clone);
    EXPECT_EQ(record.name, "Clone of P-101A");
    EXPECT_EQ(record.className, "CentrifugalPump");
    EXPECT_EQ(record.cloneOf, original);
    EXPECT_EQ(record.owner, user);
    EXPECT_FALSE(record.IsClaimed());
    EXPECT_EQ(record.governingCase, Object(original).governingCase);
    // Values gives tuples whose second element is the case, so equal lists mean every value in
    // every case was copied.
    auto values = Values(original);
    EXPECT_EQ(Values(clone), values);
    std::set<CaseId> cases;
    for (const auto& value : values) {
        cases.insert(std::get<1>(value));
    }
    EXPECT_EQ(cases.size(), 3u) << "P-101A has values in Design, Operating and Start-up";
    // The copied values are the user's changes of the clone.
    auto history = Store().History().Latest({clone, "FlowRate", CaseOf("Start-up")});
    ASSERT_TRUE(history);
    EXPECT_EQ(history->user, user);

    // A second clone of the same original is numbered (2), as creation numbers repeated names.
    std::int32_t second = 0;
    ASSERT_EQ(services->ObjectClone(workspace, original, second), S_OK);
    EXPECT_EQ(Object(second).name, "Clone of P-101A (2)");
}

TEST_F(ObjectServicesTest, ACopyHasNoCloneLinkAndTakesTheRestrictedCasesAndOwnTables) {
    Oid original = OidOf("V-201"); // in the restricted case Upset, claimed by a colleague
    std::int32_t copy = 0;
    // Unlike a clone, a copy has no cloneOf link and is unclaimed while the original stays
    // claimed. It keeps the restricted case Upset, which also becomes its governing case, along
    // with its value there.
    ASSERT_EQ(services->ObjectCopy(workspace, original, copy), S_OK) << LastError();
    ObjectRecord record = Object(copy);
    EXPECT_EQ(record.name, "Copy of V-201");
    EXPECT_EQ(record.cloneOf, 0);
    EXPECT_FALSE(record.IsClaimed());
    EXPECT_TRUE(Object(original).IsClaimed());
    CaseId upset = CaseOf("Upset");
    EXPECT_TRUE(Store().Cases().AppliesTo(upset, copy));
    EXPECT_EQ(record.governingCase, std::optional<CaseId>(upset));
    EXPECT_EQ(Store().Attributes().Get({copy, "OperatingPressure", upset}),
              Store().Attributes().Get({original, "OperatingPressure", upset}));

    // The nozzle schedule is the vessel's own: the copy holds a copy of it.
    CaseId design = CaseOf("Design");
    // In the copy, the table reference points at a new table object named after the copy, holding
    // the same rows.
    Oid table = Store().Attributes().Get({original, "NozzleSchedule", design})->reference;
    Oid tableCopy = Store().Attributes().Get({copy, "NozzleSchedule", design})->reference;
    ASSERT_NE(tableCopy, 0);
    EXPECT_NE(tableCopy, table);
    EXPECT_EQ(Object(tableCopy).name, "Copy of V-201 Nozzle Schedule");
    EXPECT_EQ(Store().Tables().Read(tableCopy, design).rows,
              Store().Tables().Read(table, design).rows);
    // Removing a row from the copied table leaves the original's row count unchanged, so the two
    // tables do not share rows.
    Store().Tables().RemoveRow(tableCopy, design, 0, Author());
    EXPECT_NE(Store().Tables().RowCount(tableCopy, design),
              Store().Tables().RowCount(table, design));
    // Other references point at the same objects as before.
    Oid pump = OidOf("P-201A");
    std::int32_t pumpCopy = 0;
    ASSERT_EQ(services->ObjectCopy(workspace, pump, pumpCopy), S_OK);
    EXPECT_EQ(Store().Attributes().Get({pumpCopy, "DrivenBy", design})->reference, OidOf("M-201A"));

    std::int32_t second = 0;
    // Copying V-201 again gives (2), since the first copy already holds the name Copy of V-201.
    ASSERT_EQ(services->ObjectCopy(workspace, original, second), S_OK);
    EXPECT_EQ(Object(second).name, "Copy of V-201 (2)");
}

TEST_F(ObjectServicesTest, CloningOrCopyingAnUnknownObjectFailsAndMakesNothing) {
    std::int64_t before = ObjectCount();
    // Zero, a negative OID and an unused large one are all not found. made is preset to -1 each
    // time to prove that both calls reset it to 0.
    for (std::int32_t oid : {0, -2, 999999}) {
        std::int32_t made = -1;
        EXPECT_EQ(services->ObjectClone(workspace, oid, made), DB_E_NOTFOUND);
        EXPECT_EQ(made, 0);
        made = -1;
        EXPECT_EQ(services->ObjectCopy(workspace, oid, made), DB_E_NOTFOUND);
        EXPECT_EQ(made, 0);
    }
    EXPECT_EQ(ObjectCount(), before);
}

TEST_F(ObjectServicesTest, ACopyOfAnObjectWithAnInjectedNameKeepsTheNameVerbatim) {
    std::int32_t oid = 0, copy = 0;
    // Quotes, an element tag and statement-like text must survive being prefixed by Copy of.
    const std::string name = "x\"/><Object OID=\"1\"/>'; DROP TABLE objects;--";
    ASSERT_EQ(services->ObjectCreate(workspace, "Motor", name, oid), S_OK);
    ASSERT_EQ(services->ObjectCopy(workspace, oid, copy), S_OK) << LastError();
    EXPECT_EQ(Object(copy).name, "Copy of " + name);
}

// --- deleting -----------------------------------------------------------------------

TEST_F(ObjectServicesTest, DeletingOneObjectRemovesItFromItsFolders) {
    Oid drum = OidOf("V-101");
    // Captured before deletion so each former container can be checked afterwards.
    std::vector<Oid> folders = Store().Folders().ContainersOf(drum);
    ASSERT_FALSE(folders.empty());
    ASSERT_EQ(services->DeleteObjects(workspace, platform::Variant(drum)), S_OK) << LastError();
    EXPECT_FALSE(Store().Objects().Exists(drum));
    for (Oid folder : folders) {
        EXPECT_FALSE(Store().Folders().Contains(folder, drum));
    }
}

TEST_F(ObjectServicesTest, DeletingAnArrayDeletesEachOnce) {
    Oid a = OidOf("P-101B"), b = OidOf("V-302"); // V-302 is a colleague's, claimed by nobody
    Oid own = OidOf("P-301A");                   // claimed by the user
    // a appears twice and is deleted once without error. Deletion is allowed for a colleague's
    // unclaimed object and for one the user claims.
    ASSERT_EQ(services->DeleteObjects(workspace, ArrayVariant({a, b, a, own})), S_OK)
        << LastError();
    for (Oid oid : {a, b, own}) {
        EXPECT_FALSE(Store().Objects().Exists(oid));
    }
    // An empty array deletes nothing and succeeds.
    EXPECT_EQ(services->DeleteObjects(workspace, ArrayVariant({})), S_OK);
}

TEST_F(ObjectServicesTest, DeletingAFolderKeepsItsContents) {
    Oid folder = OidOf("Pumps");
    std::vector<Oid> members = Store().Folders().MemberOids(folder);
    ASSERT_FALSE(members.empty());
    // The members captured beforehand must all still exist afterwards.
    ASSERT_EQ(services->DeleteObjects(workspace, platform::Variant(folder)), S_OK);
    EXPECT_FALSE(Store().Objects().Exists(folder));
    for (Oid member : members) {
        EXPECT_TRUE(Store().Objects().Exists(member));
    }
}

TEST_F(ObjectServicesTest, ADeletionThatCannotBeDoneWholeDeletesNothing) {
    Oid free = OidOf("P-101B");
    Oid held = OidOf("V-201"); // claimed by a colleague, though the user owns it
    ASSERT_EQ(Object(held).owner, user);
    // Each row must fail with its code and a message fragment. A colleague's claim blocks deletion
    // even for the owner, one bad entry fails a whole array, and the root folder cannot be
    // deleted. Single values and array entries must be integer OIDs, so the numeric string 12, an
    // empty Variant, a double and a null array pointer are all refused.
    const struct {
        platform::Variant oids;
        HRESULT code;
        const char* why;
    } cases[] = {
        {platform::Variant(held), E_ACCESSDENIED, kDemoColleague},
        {ArrayVariant({free, held}), E_ACCESSDENIED, kDemoColleague},
        {ArrayVariant({free, 999999}), DB_E_NOTFOUND, "999999"},
        {platform::Variant(0), DB_E_NOTFOUND, "There is no object 0"},
        {ArrayVariant({free, Store().RootFolder()}), E_ACCESSDENIED, "root folder"},
        {ArrayVariant({free, "abc"}), E_INVALIDARG, "not an OID"},
        {platform::Variant("12"), E_INVALIDARG, "neither an OID nor an array"},
        {platform::Variant(), E_INVALIDARG, "neither an OID nor an array"},
        {platform::Variant(2.5), E_INVALIDARG, "neither an OID nor an array"},
        {platform::Variant(std::shared_ptr<platform::VariantArray>()), E_INVALIDARG,
         "neither an OID nor an array"},
    };
    std::int64_t before = ObjectCount();
    for (const auto& test : cases) {
        EXPECT_EQ(services->DeleteObjects(workspace, test.oids), test.code) << test.why;
        EXPECT_NE(LastError().find(test.why), std::string::npos) << test.why;
    }
    // free comes first in several failing arrays and must survive, and the count is unchanged, so
    // each failing call deleted nothing.
    EXPECT_EQ(ObjectCount(), before);
    EXPECT_TRUE(Store().Objects().Exists(free));
}

// --- enumerations, names, classes ---------------------------------------------------

TEST_F(ObjectServicesTest, EnumerationOptionsComeInOrderWithTheClosedFlag) {
    // Lookup ignores case, as fluidcode shows. The expected lists are not sorted, so options come
    // back in stored order, with a lower bound of 1.
    const struct {
        const char* name;
        bool closed;
        std::vector<std::string> options;
    } cases[] = {
        {"Material", true, {"CS", "SS304", "SS316", "Duplex", "Inconel"}},
        {"fluidcode", false, {"P", "W", "S", "N", "HC", "FG", "HO"}},
        {"Orientation", true, {"Vertical", "Horizontal"}},
    };
    for (const auto& test : cases) {
        // Preset to the opposite value so the check proves that the call sets the flag.
        bool closed = !test.closed;
        platform::VariantArray options;
        ASSERT_EQ(services->EnumerationOptions(workspace, test.name, closed, options), S_OK)
            << LastError();
        EXPECT_EQ(closed, test.closed) << test.name;
        std::vector<std::string> texts;
        for (const platform::Variant& option : options.Items()) {
            texts.push_back(option.Text());
        }
        EXPECT_EQ(texts, test.options);
        EXPECT_EQ(options.LowerBound(), 1);
    }
    // An enumeration defined with no options and not closed yields an empty array and closed
    // false.
    Store().Enumerations().Define("Empty", {}, false);
    bool closed = true;
    platform::VariantArray options;
    ASSERT_EQ(services->EnumerationOptions(workspace, "Empty", closed, options), S_OK);
    EXPECT_EQ(options.Count(), 0u);
    EXPECT_FALSE(closed);
}

TEST_F(ObjectServicesTest, AnUnknownEnumerationIsAFailure) {
    // Includes an empty name and a quoted text, each of which must match no enumeration.
    for (const char* name : {"NoSuchList", "", "Material' OR '1'='1"}) {
        bool closed = true;
        // Preloaded with two items so the checks prove that a failure empties the array; closed is
        // also cleared to false.
        platform::VariantArray options = OidArray({1, 2});
        EXPECT_EQ(services->EnumerationOptions(workspace, name, closed, options), DB_E_NOTFOUND);
        EXPECT_NE(LastError().find("There is no enumeration named"), std::string::npos);
        EXPECT_EQ(options.Count(), 0u);
        EXPECT_FALSE(closed);
    }
}

TEST_F(ObjectServicesTest, ClassAndObjectNamesOfKnownObjects) {
    std::string text;
    ASSERT_EQ(services->GetClassName(workspace, OidOf("P-201A"), text), S_OK);
    EXPECT_EQ(text, "ReciprocatingPump");
    // The root folder answers like any object: its class is Folder.
    ASSERT_EQ(services->GetClassName(workspace, Store().RootFolder(), text), S_OK);
    EXPECT_EQ(text, "Folder");
    ASSERT_EQ(services->GetObjectName(workspace, OidOf("COL-301"), text), S_OK);
    EXPECT_EQ(text, "COL-301");
    // For unknown OIDs both calls fail and clear the stale text to empty.
    for (std::int32_t oid : {0, -1, 999999}) {
        text = "stale";
        EXPECT_EQ(services->GetClassName(workspace, oid, text), DB_E_NOTFOUND);
        EXPECT_EQ(text, "");
        text = "stale";
        EXPECT_EQ(services->GetObjectName(workspace, oid, text), DB_E_NOTFOUND);
        EXPECT_EQ(text, "");
    }
}

TEST_F(ObjectServicesTest, TheServerHasNoEngineeringFramework) {
    std::int32_t mode = 0;
    ASSERT_EQ(services->GetIntegrationMode(workspace, mode), S_OK);
    EXPECT_EQ(mode, 1);
}

// --- claims ---------------------------------------------------------------------------

TEST_F(ObjectServicesTest, ClaimingAFreeObjectClaimsItself) {
    Oid pump = OidOf("P-101A");
    std::int32_t result = 0;
    // Claiming without copying returns the object's own OID and records the user as holder. A
    // repeat claim by the same user succeeds the same way.
    ASSERT_EQ(services->ClaimObject(workspace, pump, false, result), S_OK) << LastError();
    EXPECT_EQ(result, pump);
    std::string holder;
    ASSERT_EQ(services->GetClaimedBy(workspace, pump, holder), S_OK);
    EXPECT_EQ(holder, user);
    // Claiming what the user holds already changes nothing.
    ASSERT_EQ(services->ClaimObject(workspace, pump, false, result), S_OK);
    EXPECT_EQ(result, pump);

    // Unclaiming clears the holder to the empty string. A second unclaim fails because nothing is
    // claimed.
    ASSERT_EQ(services->UnclaimObject(workspace, pump), S_OK) << LastError();
    ASSERT_EQ(services->GetClaimedBy(workspace, pump, holder), S_OK);
    EXPECT_EQ(holder, "");
    EXPECT_EQ(services->UnclaimObject(workspace, pump), E_FAIL);
    EXPECT_NE(LastError().find("is not claimed"), std::string::npos);
}

TEST_F(ObjectServicesTest, ClaimingAsCopyGivesANewObjectTheUserHolds) {
    Oid held = OidOf("V-201"); // a colleague holds it
    std::int32_t result = 0;
    // Claiming as copy gets past the colleague's claim. The result is a new OID for a copy the
    // user owns and holds, with as many values as the original, and the original's claim is left
    // untouched.
    ASSERT_EQ(services->ClaimObject(workspace, held, true, result), S_OK) << LastError();
    ASSERT_NE(result, held);
    ASSERT_GT(result, 0);
    ObjectRecord copy = Object(result);
    EXPECT_EQ(copy.claimedBy, user);
    EXPECT_EQ(copy.owner, user);
    EXPECT_EQ(copy.name, "Copy of V-201");
    EXPECT_EQ(Values(result).size(), Values(held).size());
    EXPECT_EQ(Object(held).claimedBy, kDemoColleague);
}

TEST_F(ObjectServicesTest, AnotherUsersClaimIsNeitherTakenNorReleased) {
    Oid held = OidOf("V-201");
    std::int32_t result = -1;
    // Without copying, the colleague's claim causes the claim to be refused with a message naming
    // the colleague, and result is reset from -1 to 0. Unclaiming another user's claim is refused
    // too, and the holder stays the same.
    EXPECT_EQ(services->ClaimObject(workspace, held, false, result), E_ACCESSDENIED);
    EXPECT_NE(LastError().find(std::string("claimed by ") + kDemoColleague), std::string::npos);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(services->UnclaimObject(workspace, held), E_ACCESSDENIED);
    EXPECT_NE(LastError().find(kDemoColleague), std::string::npos);
    std::string holder;
    ASSERT_EQ(services->GetClaimedBy(workspace, held, holder), S_OK);
    EXPECT_EQ(holder, kDemoColleague);
}

TEST_F(ObjectServicesTest, ClaimsOfUnknownObjectsFail) {
    std::int32_t result = -1;
    // Unknown OIDs fail whether or not a copy is asked for, and the holder text is cleared from
    // its stale value.
    EXPECT_EQ(services->ClaimObject(workspace, 999999, false, result), DB_E_NOTFOUND);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(services->ClaimObject(workspace, 999999, true, result), DB_E_NOTFOUND);
    EXPECT_EQ(services->UnclaimObject(workspace, 999999), DB_E_NOTFOUND);
    std::string holder = "stale";
    EXPECT_EQ(services->GetClaimedBy(workspace, 999999, holder), DB_E_NOTFOUND);
    EXPECT_EQ(holder, "");
}

// --- every operation needs an open workspace of this server ---------------------------

TEST_F(ObjectServicesTest, EveryOperationFailsOnAClosedOrForeignWorkspace) {
    Oid pump = OidOf("P-101A");
    std::int32_t number = 0;
    bool flag = false;
    std::string text;
    platform::VariantArray options;
    // Each entry pairs an operation's name with a call that takes the workspace. The lambdas
    // capture the output variables by reference and share them.
    const std::vector<std::pair<const char*, std::function<HRESULT(const WorkspacePtr&)>>>
        operations = {
            {"ObjectCreate",
             [&](const WorkspacePtr& w) { return services->ObjectCreate(w, "Motor", "", number); }},
            {"DeleteObjects",
             [&](const WorkspacePtr& w) {
                 return services->DeleteObjects(w, platform::Variant(pump));
             }},
            {"ObjectClone",
             [&](const WorkspacePtr& w) { return services->ObjectClone(w, pump, number); }},
            {"ObjectCopy",
             [&](const WorkspacePtr& w) { return services->ObjectCopy(w, pump, number); }},
            {"EnumerationOptions",
             [&](const WorkspacePtr& w) {
                 return services->EnumerationOptions(w, "Material", flag, options);
             }},
            {"CreateGlobalCase",
             [&](const WorkspacePtr& w) { return services->CreateGlobalCase(w, "X", number); }},
            {"DeleteCase",
             [&](const WorkspacePtr& w) { return services->DeleteCase(w, "Start-up"); }},
            {"RenameCase",
             [&](const WorkspacePtr& w) { return services->RenameCase(w, "Start-up", "X"); }},
            {"SetGlobalDefaultCase",
             [&](const WorkspacePtr& w) { return services->SetGlobalDefaultCase(w, "Operating"); }},
            {"CreateLocalCase",
             [&](const WorkspacePtr& w) {
                 return services->CreateLocalCase(w, "X", OidArray({pump}), number);
             }},
            {"ObjectCaseCopy",
             [&](const WorkspacePtr& w) {
                 return services->ObjectCaseCopy(w, pump, "", "Design", "Operating");
             }},
            {"ObjectCaseRemove",
             [&](const WorkspacePtr& w) {
                 return services->ObjectCaseRemove(w, pump, "Operating");
             }},
            {"GetClassName",
             [&](const WorkspacePtr& w) { return services->GetClassName(w, pump, text); }},
            {"SetGoverningCase",
             [&](const WorkspacePtr& w) {
                 return services->SetGoverningCase(w, "Design", OidArray({pump}));
             }},
            {"ResetGoverningCase",
             [&](const WorkspacePtr& w) {
                 return services->ResetGoverningCase(w, OidArray({pump}));
             }},
            {"GetIntegrationMode",
             [&](const WorkspacePtr& w) { return services->GetIntegrationMode(w, number); }},
            {"GetObjectName",
             [&](const WorkspacePtr& w) { return services->GetObjectName(w, pump, text); }},
            {"ClaimObject",
             [&](const WorkspacePtr& w) { return services->ClaimObject(w, pump, false, number); }},
            {"UnclaimObject",
             [&](const WorkspacePtr& w) { return services->UnclaimObject(w, pump); }},
            {"GetClaimedBy",
             [&](const WorkspacePtr& w) { return services->GetClaimedBy(w, pump, text); }},
        };
    for (const auto& [name, operation] : operations) {
        // A null workspace is refused first, while the fixture's workspace is still open. The
        // message must name ObjectServices:: together with the operation.
        EXPECT_EQ(operation(WorkspacePtr()), E_INVALIDARG) << name;
        EXPECT_NE(LastError().find(std::string("ObjectServices::") + name), std::string::npos)
            << name;
    }
    // Closing the fixture's embedded workspace makes every call on the same handle report that it
    // is not open.
    embedded->Close();
    for (const auto& [name, operation] : operations) {
        EXPECT_EQ(operation(workspace), E_FAIL) << name;
        EXPECT_NE(LastError().find("The workspace is not open"), std::string::npos) << name;
    }
}

TEST(AuxiliaryServicesTest, RemembersTheWorkspaceItIsHanded) {
    // A fresh auxiliary service holds no workspace until SetWorkspace hands it one, and then
    // returns that same pointer.
    auto workspace = std::make_shared<EmbeddedWorkspace>();
    EmbeddedAuxiliaryServices services;
    EXPECT_EQ(services.Workspace(), nullptr);
    EXPECT_EQ(services.SetWorkspace(workspace), S_OK);
    EXPECT_EQ(services.Workspace(), workspace);
}

} // namespace
