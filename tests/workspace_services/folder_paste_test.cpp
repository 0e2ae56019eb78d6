/*
 * Exercises the folder services' PasteObjects call with copy, move and link pastes against the
 * demo plant workspace, checking both the returned HRESULT and the store afterwards. Each request
 * is built as XML text by PasteRequestText and sent through the fixture's Paste helper, which
 * defaults the source workspace name to the open demo workspace's name. Results are read back
 * directly from the store (folder membership, object records, attribute values, cases and tables)
 * rather than through the service. Failing pastes are expected to leave the object count and
 * folder filing as they were, and LastError is read after expected failures.
 */
#include "platform/text.h"
#include "tests/workspace_services/folder_services_fixture.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace workspace_server;

namespace {

// A paste request as the client's document builds it around the object list's paste data.
std::string PasteRequestText(Oid target, int type, const std::string& workspaceName, Oid fromFolder,
                             std::initializer_list<Oid> objects) {
    // The workspace name is XML-escaped so names holding quotes, angle brackets or ampersands
    // still form one attribute value. The spaces around '=' and before '>' are part of the
    // request, so the service must accept whitespace there.
    std::string data =
        platform::Format("<PasteData FromWorkspace = \"%s\" FromFolderOID = \"%d\" >",
                         platform::EscapeXmlAttribute(workspaceName).c_str(), fromFolder);
    // Objects are listed in the given order, duplicates included; an empty list gives a PasteData
    // element with no children.
    for (Oid oid : objects) {
        data += platform::Format("<Object OID=\"%d\" />", oid);
    }
    data += "</PasteData>";
    // The paste data is wrapped in a PasteObjects element carrying the target folder and the paste
    // type; a target of 0 is used below for the root.
    return platform::Format("<PasteObjects ToFolderOID=\"%d\" PasteType=\"%d\">", target, type) +
           data + "</PasteObjects>";
}

// PasteType codes as sent in the request; they are distinct bits, and the malformed-request test
// expects the combination 3 to be refused.
constexpr int kCopy = 1, kMove = 2, kLink = 4;

// Adds a Paste helper that sends a built request for the fixture's workspace, and a lookup of one
// folder member by name.
class FolderPasteTest : public test_support::FolderServicesFixture {
protected:
    HRESULT Paste(Oid target, int type, Oid fromFolder, std::initializer_list<Oid> objects,
                  const std::string& workspaceName = "Demo Plant") {
        // The HRESULT is returned unchecked so tests can assert failure codes as well as S_OK.
        return services->PasteObjects(
            PasteRequestText(target, type, workspaceName, fromFolder, objects), workspace);
    }

    // The one member of the folder with this name.
    Oid MemberNamed(Oid folder, const std::string& name) {
        // Zero means nothing found yet. A second match fails the test through EXPECT_EQ and no
        // match fails it through EXPECT_NE, but the function still returns so the test goes on.
        Oid found = 0;
        for (const ObjectRecord& member : Store().Folders().Members(folder)) {
            if (member.name == name) {
                EXPECT_EQ(found, 0) << name;
                found = member.oid;
            }
        }
        EXPECT_NE(found, 0) << name;
        return found;
    }
};

// --- copy ---------------------------------------------------------------------------------

TEST_F(FolderPasteTest, ACopyIsANewObjectWithEveryValueFiledInTheTarget) {
    Oid pumps = OidOf("Pumps");
    Oid target = OidOf("Area 300 Separation");
    Oid original = OidOf("P-101A");
    // One pump copied from Pumps into the separation area.
    ASSERT_EQ(Paste(target, kCopy, pumps, {original}), S_OK) << LastError();
    // The pasted copy is named with a "Copy of " prefix.
    Oid copy = MemberNamed(target, "Copy of P-101A");
    EXPECT_NE(copy, original);
    // The copy is appended as the last member of the target.
    EXPECT_EQ(Store().Folders().MemberOids(target).back(), copy);
    // Values are compared as a whole, and the next line requires them to be non-empty so an
    // empty-against-empty match cannot pass.
    EXPECT_EQ(Values(copy), Values(original));
    EXPECT_FALSE(Values(copy).empty());
    ObjectRecord made = Store().Objects().Get(copy);
    EXPECT_EQ(made.className, "CentrifugalPump");
    // The copy belongs to the current login rather than to the original's owner, and its cloneOf
    // of 0 shows it is not recorded as a clone.
    EXPECT_EQ(made.owner, CurrentLoginName());
    EXPECT_EQ(made.cloneOf, 0);
    // The original stays where it was, and nowhere else.
    EXPECT_TRUE(IsFiled(pumps, original));
    EXPECT_FALSE(IsFiled(target, original));
    // The original is also filed in Area 100 Feed, yet the copy is filed only in the target.
    EXPECT_EQ(Store().Folders().ContainersOf(copy), std::vector<Oid>{target});
}

TEST_F(FolderPasteTest, ACopyKeepsTheValuesOfRestrictedCasesAndHasItsOwnTable) {
    Oid original = OidOf("V-201");
    Oid target = OidOf("Area 300 Separation");
    ASSERT_EQ(Paste(target, kCopy, OidOf("Vessels"), {original}), S_OK) << LastError();
    Oid copy = MemberNamed(target, "Copy of V-201");
    // V-201 is governed by the Upset case; the copy must keep that case applying to it.
    CaseId upset = Store().Cases().Get("Upset").id;
    EXPECT_TRUE(Store().Cases().AppliesTo(upset, copy));
    EXPECT_EQ(Store().Cases().GoverningCase(copy).name, "Upset");
    CaseId design = Store().Cases().Get("Design").id;
    // NozzleSchedule holds a reference to a table; the copy must point at a different table that
    // has the same rows under the Design case.
    auto table = Store().Attributes().Get({original, "NozzleSchedule", design});
    auto tableCopy = Store().Attributes().Get({copy, "NozzleSchedule", design});
    ASSERT_TRUE(table && tableCopy);
    EXPECT_NE(tableCopy->reference, table->reference);
    EXPECT_EQ(Store().Tables().Read(tableCopy->reference, design).rows,
              Store().Tables().Read(table->reference, design).rows);
}

TEST_F(FolderPasteTest, ACopiedFolderBringsCopiesOfItsContents) {
    Oid area = OidOf("Area 100 Feed");
    Oid study = Make("Folder", "Study", {area});
    Oid cases = Make("Folder", "Study Cases", {study});
    Oid drum = Make("Drum", "V-901", {study, cases}); // filed twice inside
    Oid pipe = Make("Pipe", "900-P-001-100-A1", {cases});
    Oid flange = Make("Flange", "FL-9001", {pipe});
    Oid target = OidOf("Area 200 Reaction");
    // The count before the paste lets the test check exactly how many objects the copy made.
    std::int64_t before = Store().Objects().Count();

    ASSERT_EQ(Paste(target, kCopy, area, {study}), S_OK) << LastError();
    // Five new objects: Study, Study Cases, V-901 copied once despite being filed twice, the pipe,
    // and the flange filed inside the pipe.
    EXPECT_EQ(Store().Objects().Count(), before + 5);
    Oid studyCopy = MemberNamed(target, "Copy of Study");
    // Only the pasted top object gets the "Copy of" prefix; members of the copied folder keep
    // their own names.
    EXPECT_EQ(MemberNames(studyCopy), (std::vector<std::string>{"Study Cases", "V-901"}));
    Oid casesCopy = MemberNamed(studyCopy, "Study Cases");
    Oid drumCopy = MemberNamed(studyCopy, "V-901");
    EXPECT_EQ(MemberNames(casesCopy), (std::vector<std::string>{"V-901", "900-P-001-100-A1"}));
    EXPECT_EQ(MemberNamed(casesCopy, "V-901"), drumCopy); // one copy, filed in both
    Oid pipeCopy = MemberNamed(casesCopy, "900-P-001-100-A1");
    // Contents of a non-folder object, the flange filed in the pipe, are copied too.
    EXPECT_EQ(MemberNames(pipeCopy), std::vector<std::string>{"FL-9001"});
    // None of the members found in the copied tree may be an original object.
    for (Oid original : {study, cases, drum, pipe}) {
        EXPECT_NE(original, casesCopy);
        EXPECT_NE(original, drumCopy);
        EXPECT_NE(original, pipeCopy);
    }
    EXPECT_NE(MemberNamed(pipeCopy, "FL-9001"), flange);
    // The originals are untouched.
    EXPECT_EQ(MemberNames(study), (std::vector<std::string>{"Study Cases", "V-901"}));
}

TEST_F(FolderPasteTest, CopyingIntoTheSameFolderAddsACopyBesideTheOriginal) {
    Oid pumps = OidOf("Pumps");
    Oid original = OidOf("P-101A");
    // The same OID listed twice in one request.
    ASSERT_EQ(Paste(pumps, kCopy, pumps, {original, original}), S_OK) << LastError();
    MemberNamed(pumps, "Copy of P-101A"); // one copy: the object is named once
    // A second copy into the same folder gets a " (2)" suffix because "Copy of P-101A" is already
    // taken there.
    ASSERT_EQ(Paste(pumps, kCopy, pumps, {original}), S_OK);
    MemberNamed(pumps, "Copy of P-101A (2)");
    EXPECT_TRUE(IsFiled(pumps, original));
}

// --- move and link -----------------------------------------------------------------------

TEST_F(FolderPasteTest, AMoveFilesTheObjectInTheTargetAndTakesItOutOfTheSource) {
    Oid pumps = OidOf("Pumps");
    Oid target = OidOf("Area 300 Separation");
    Oid pump = OidOf("P-101A"), spare = OidOf("P-101B");
    std::int64_t before = Store().Objects().Count();
    // Two pumps moved out of Pumps in one request.
    ASSERT_EQ(Paste(target, kMove, pumps, {pump, spare}), S_OK) << LastError();
    EXPECT_TRUE(IsFiled(target, pump));
    EXPECT_TRUE(IsFiled(target, spare));
    EXPECT_FALSE(IsFiled(pumps, pump));
    EXPECT_FALSE(IsFiled(pumps, spare));
    EXPECT_TRUE(IsFiled(OidOf("Area 100 Feed"), pump)); // other folders stay
    // A move creates no objects.
    EXPECT_EQ(Store().Objects().Count(), before);
}

TEST_F(FolderPasteTest, AMoveOfAFolderTakesItWithItsContents) {
    Oid byType = OidOf("Equipment by Type");
    Oid pumps = OidOf("Pumps");
    Oid target = OidOf("Area 100 Feed");
    ASSERT_EQ(Paste(target, kMove, byType, {pumps}), S_OK) << LastError();
    EXPECT_TRUE(IsFiled(target, pumps));
    EXPECT_FALSE(IsFiled(byType, pumps));
    // The moved folder keeps its members; it is refiled, not rebuilt.
    EXPECT_TRUE(IsFiled(pumps, OidOf("P-101A")));
}

TEST_F(FolderPasteTest, AMoveWithinOneFolderOrFromAFolderThatLacksTheObjectTakesNothingOut) {
    Oid pumps = OidOf("Pumps");
    Oid pump = OidOf("P-101A");
    std::vector<std::string> before = MemberNames(pumps);
    // Moving within Pumps must not take the object out of the folder it is also being filed in, so
    // members and their order stay the same.
    ASSERT_EQ(Paste(pumps, kMove, pumps, {pump}), S_OK) << LastError();
    EXPECT_EQ(MemberNames(pumps), before);

    Oid target = OidOf("Area 300 Separation");
    // Vessels does not hold P-101A: the pump is still filed in the target, and Pumps keeps it
    // because only the named source folder is emptied.
    ASSERT_EQ(Paste(target, kMove, OidOf("Vessels"), {pump}), S_OK) << LastError();
    EXPECT_TRUE(IsFiled(target, pump));
    EXPECT_TRUE(IsFiled(pumps, pump));
}

TEST_F(FolderPasteTest, OnlyTheOwnerMayMoveAnObjectOutOfAFolder) {
    Oid vessels = OidOf("Vessels");
    Oid target = OidOf("Area 100 Feed");
    Oid mine = OidOf("V-101"), theirs = OidOf("V-302");
    // V-101 is owned by the current user and V-302 by another; the whole move is expected to be
    // refused, so neither object leaves Vessels or reaches the target.
    EXPECT_EQ(Paste(target, kMove, vessels, {mine, theirs}), E_ACCESSDENIED);
    // The message names the object that blocked the move.
    EXPECT_NE(LastError().find("V-302"), std::string::npos);
    EXPECT_TRUE(IsFiled(vessels, mine));
    EXPECT_TRUE(IsFiled(vessels, theirs));
    EXPECT_FALSE(IsFiled(target, theirs));

    // Linking or copying it takes it out of nothing: allowed.
    EXPECT_EQ(Paste(target, kLink, vessels, {theirs}), S_OK) << LastError();
    EXPECT_TRUE(IsFiled(target, theirs));
    EXPECT_TRUE(IsFiled(vessels, theirs));
}

TEST_F(FolderPasteTest, ALinkFilesTheSameObjectInTheTargetToo) {
    Oid pumps = OidOf("Pumps");
    Oid target = OidOf("Area 300 Separation");
    Oid pump = OidOf("P-101A");
    std::int64_t before = Store().Objects().Count();
    // A link files the existing object in the target.
    ASSERT_EQ(Paste(target, kLink, pumps, {pump}), S_OK) << LastError();
    EXPECT_TRUE(IsFiled(target, pump));
    EXPECT_TRUE(IsFiled(pumps, pump));
    // A link creates no objects.
    EXPECT_EQ(Store().Objects().Count(), before);

    // A folder linked elsewhere shows the same contents there.
    ASSERT_EQ(Paste(0, kLink, OidOf("Equipment by Type"), {pumps}), S_OK) << LastError();
    EXPECT_TRUE(IsFiled(Root(), pumps));
}

// --- refusals ------------------------------------------------------------------------------

TEST_F(FolderPasteTest, ObjectsFromAnotherWorkspaceAreRefused) {
    Oid target = OidOf("Area 300 Separation");
    std::int64_t before = Store().Objects().Count();
    // Every paste type is refused with E_FAIL when FromWorkspace is not this workspace; the
    // message must name the foreign workspace and mention a package.
    for (int type : {kCopy, kMove, kLink}) {
        EXPECT_EQ(Paste(target, type, OidOf("Pumps"), {OidOf("P-101A")}, "Other Plant"), E_FAIL);
        std::string message = LastError();
        EXPECT_NE(message.find("Other Plant"), std::string::npos) << message;
        EXPECT_NE(message.find("package"), std::string::npos) << message;
    }
    // A name made of markup characters reaches the service intact through attribute escaping and
    // is refused as foreign (E_FAIL), not as malformed XML (E_INVALIDARG).
    EXPECT_EQ(Paste(target, kLink, OidOf("Pumps"), {OidOf("P-101A")}, "'\"<>& Plant"), E_FAIL);
    LastError();
    EXPECT_FALSE(IsFiled(target, OidOf("P-101A")));
    EXPECT_EQ(Store().Objects().Count(), before);

    // The workspace's name in another letter case is another workspace.
    EXPECT_EQ(Paste(target, kLink, OidOf("Pumps"), {OidOf("P-101A")}, "DEMO PLANT"), E_FAIL);
    LastError();
    EXPECT_FALSE(IsFiled(target, OidOf("P-101A")));
    // The exact name succeeds, showing the refusals above came from the name alone.
    EXPECT_EQ(Paste(target, kLink, OidOf("Pumps"), {OidOf("P-101A")}, "Demo Plant"), S_OK)
        << LastError();
}

TEST_F(FolderPasteTest, AFolderIsNotPastedIntoItselfOrAFolderInsideIt) {
    Oid byType = OidOf("Equipment by Type");
    Oid pumps = OidOf("Pumps");
    // A third level, so the check must look past direct children.
    Oid inside = Make("Folder", "Spares", {pumps});
    std::int64_t before = Store().Objects().Count();
    for (int type : {kCopy, kMove, kLink}) {
        for (Oid target : {byType, pumps, inside}) {
            // Pasting Equipment by Type into itself, its child Pumps or the grandchild Spares is
            // refused for every paste type, with the folder named in the message.
            EXPECT_EQ(Paste(target, type, Root(), {byType}), E_INVALIDARG) << type << " " << target;
            EXPECT_NE(LastError().find("Equipment by Type"), std::string::npos);
        }
        // The root pasted into the root, given as target 0, is refused too.
        EXPECT_EQ(Paste(0, type, Root(), {Root()}), E_INVALIDARG) << type;
        LastError();
    }
    EXPECT_EQ(Store().Objects().Count(), before);
    // Equipment by Type stays filed only in the root.
    EXPECT_EQ(Store().Folders().ContainersOf(byType), std::vector<Oid>{Root()});
}

TEST_F(FolderPasteTest, MalformedRequestsAreRefusedAndChangeNothing) {
    Oid pumps = OidOf("Pumps");
    Oid pump = OidOf("P-101A");
    const std::string target = std::to_string(OidOf("Area 300 Separation"));
    const std::string object = "<Object OID=\"" + std::to_string(pump) + "\" />";
    const std::string data = "<PasteData FromWorkspace=\"Demo Plant\" FromFolderOID=\"" +
                             std::to_string(pumps) + "\">" + object + "</PasteData>";
    // In order: empty text, non-XML, an unclosed root, a wrong root name, no target, a non-numeric
    // target, a target beyond 32-bit range, no paste type, paste type 3, no paste data, paste data
    // without attributes, a move without FromFolderOID, an Object without OID, a non-numeric OID,
    // a second root element and a stray ampersand.
    const std::string requests[] = {
        "",
        "not xml",
        "<PasteObjects ToFolderOID=\"" + target + "\" PasteType=\"1\">" + data,
        "<Paste ToFolderOID=\"" + target + "\" PasteType=\"1\">" + data + "</Paste>",
        "<PasteObjects PasteType=\"1\">" + data + "</PasteObjects>",
        "<PasteObjects ToFolderOID=\"12abc\" PasteType=\"1\">" + data + "</PasteObjects>",
        "<PasteObjects ToFolderOID=\"99999999999\" PasteType=\"1\">" + data + "</PasteObjects>",
        "<PasteObjects ToFolderOID=\"" + target + "\">" + data + "</PasteObjects>",
        "<PasteObjects ToFolderOID=\"" + target + "\" PasteType=\"3\">" + data + "</PasteObjects>",
        "<PasteObjects ToFolderOID=\"" + target + "\" PasteType=\"1\"/>",
        "<PasteObjects ToFolderOID=\"" + target + "\" PasteType=\"1\"><PasteData>" + object +
            "</PasteData></PasteObjects>",
        "<PasteObjects ToFolderOID=\"" + target +
            "\" PasteType=\"2\"><PasteData FromWorkspace=\"Demo Plant\">" + object +
            "</PasteData></PasteObjects>",
        "<PasteObjects ToFolderOID=\"" + target +
            "\" PasteType=\"1\"><PasteData FromWorkspace=\"Demo Plant\"><Object />"
            "</PasteData></PasteObjects>",
        "<PasteObjects ToFolderOID=\"" + target +
            "\" PasteType=\"1\"><PasteData FromWorkspace=\"Demo Plant\"><Object OID=\"x\" />"
            "</PasteData></PasteObjects>",
        "<PasteObjects ToFolderOID=\"" + target + "\" PasteType=\"1\">" + data +
            "</PasteObjects><PasteObjects/>",
        "<PasteObjects ToFolderOID=\"" + target + "\" PasteType=\"1\">" + data + "&</PasteObjects>",
    };
    std::int64_t before = Store().Objects().Count();
    for (const std::string& request : requests) {
        // Each must be refused as an invalid argument with a message, not as a missing object.
        EXPECT_EQ(services->PasteObjects(request, workspace), E_INVALIDARG) << request;
        EXPECT_FALSE(LastError().empty());
    }
    // No request created anything.
    EXPECT_EQ(Store().Objects().Count(), before);
}

TEST_F(FolderPasteTest, UnknownTargetsAndObjectsFailWhole) {
    Oid pumps = OidOf("Pumps");
    Oid target = OidOf("Area 300 Separation");
    std::int64_t before = Store().Objects().Count();
    // An unknown target fails as not found, and the message names the OID.
    EXPECT_EQ(Paste(999999, kLink, pumps, {OidOf("P-101A")}), DB_E_NOTFOUND);
    EXPECT_NE(LastError().find("999999"), std::string::npos);
    // One unknown object among known ones fails the whole copy; the count check below shows the
    // known pump was not copied.
    EXPECT_EQ(Paste(target, kCopy, pumps, {OidOf("P-101A"), 999999}), DB_E_NOTFOUND);
    LastError();
    // An unknown source folder fails a move.
    EXPECT_EQ(Paste(target, kMove, 999999, {OidOf("P-101A")}), DB_E_NOTFOUND);
    LastError();
    // A target that exists but is a tank, not a folder, is an invalid argument rather than not
    // found.
    EXPECT_EQ(Paste(OidOf("T-101"), kLink, pumps, {OidOf("P-101A")}), E_INVALIDARG);
    EXPECT_NE(LastError().find("is not a folder"), std::string::npos);
    EXPECT_EQ(Store().Objects().Count(), before);
    EXPECT_FALSE(IsFiled(target, OidOf("P-101A")));
    EXPECT_TRUE(IsFiled(pumps, OidOf("P-101A")));
}

TEST_F(FolderPasteTest, TheFolderTreesPasteDataAndAnEmptyObjectListAreAccepted) {
    Oid byType = OidOf("Equipment by Type");
    Oid pumps = OidOf("Pumps");
    Oid target = OidOf("Area 100 Feed");
    // Unlike PasteRequestText, FromFolderOID here has no spaces around '=' or before '>', while
    // FromWorkspace keeps them; PasteType 4 is a link.
    std::string request =
        platform::Format("<PasteObjects ToFolderOID=\"%d\" PasteType=\"4\">", target) +
        platform::Format("<PasteData FromWorkspace = \"Demo Plant\" FromFolderOID=\"%d\"><Object "
                         "OID=\"%d\" /></PasteData>",
                         byType, pumps) +
        "</PasteObjects>";
    ASSERT_EQ(services->PasteObjects(request, workspace), S_OK) << LastError();
    EXPECT_TRUE(IsFiled(target, pumps));

    std::vector<std::string> before = MemberNames(target);
    // An empty object list succeeds and leaves the target unchanged.
    ASSERT_EQ(Paste(target, kCopy, byType, {}), S_OK) << LastError();
    EXPECT_EQ(MemberNames(target), before);
}

} // namespace
