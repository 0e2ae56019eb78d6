/*
 * Checks which object commands are enabled for a given arrangement of the folder view: the folder
 * it shows, its rows (all selected), and the folder selected in the explorer's tree. Arrange
 * writes these straight into the fixture's view and explorer, and Enabled reads the command
 * table's answer, so nothing is ever dispatched. Each case checks only the commands it lists. The
 * document tests pick real demo documents from status folders, so the state-dependent commands see
 * documents in that state. The last test closes the workspace and checks that no handled command
 * stays enabled.
 */
#include "tests/views/commands/object_commands_fixture.h"
#include "views/common/view_command_ids.h"

#include <map>
#include <optional>

namespace {

namespace ids = view_command_ids;
using test_support::ObjectCommandsTest;

// Where the folder tree's selection stands.
enum class Tree { None, Root, UnderEquipmentByType, UnderInformationByStatus, Ordinary };

// One row to put in the view: the object's name, its kind, and the ebsOrSbs flag passed through to
// Row.
struct RowSpec {
    std::string name;
    std::string kind = "Object";
    bool ebsOrSbs = false;
};

struct EnablingCase {
    const char* title;
    std::string shownFolder; // a folder's name; empty for a result list (-2)
    std::vector<RowSpec> rows;
    Tree tree;
    // The commands to check and their expected states; ids not in the map are not checked for that
    // case.
    std::map<int, bool> expected;
};

class CommandEnablingTest : public ObjectCommandsTest {
protected:
    void Arrange(const EnablingCase& c) {
        view->shownFolder = c.shownFolder.empty() ? -2 : OidOf(c.shownFolder);
        // The rows are rebuilt from scratch, so each case starts with only its own rows.
        view->rows.clear();
        for (const RowSpec& spec : c.rows) {
            view->rows.push_back(Row(spec.name, spec.kind, spec.ebsOrSbs));
        }
        // Every row is selected, so the commands are judged against the whole set.
        view->SelectAll();
        switch (c.tree) {
        case Tree::None:
            explorer.treeFolder.reset();
            break;
        case Tree::Root:
            explorer.treeFolder = TreeFolder{0, "Demo Plant", true, ""};
            break;
        case Tree::UnderEquipmentByType:
            explorer.treeFolder = Tree("Pumps", "Equipment by Type");
            break;
        case Tree::UnderInformationByStatus:
            explorer.treeFolder = Tree("Submitted", "Information by Status");
            break;
        case Tree::Ordinary:
            // A result list has no folder of its own, so the tree then shows Area 100 Feed;
            // otherwise the shown folder is also the tree's folder.
            explorer.treeFolder = Tree(c.shownFolder.empty() ? "Area 100 Feed" : c.shownFolder,
                                       c.shownFolder.empty() ? "Area 100 Feed" : c.shownFolder);
            break;
        }
    }

    // A document of the class filed in a status folder ("Current", "Submitted", ...).
    std::string DocumentIn(const std::string& statusFolder, const std::string& className) {
        // Members of that class filed in the status folder; the first one's name is used.
        auto members = Store().Folders().Members(OidOf(statusFolder), className);
        EXPECT_FALSE(members.empty()) << statusFolder << " " << className;
        // When there are none, the failure is recorded and an empty name is returned.
        return members.empty() ? std::string() : members.front().name;
    }

    void Check(const EnablingCase& c) {
        Arrange(c);
        // Each failure names the case title and the command id.
        for (auto [id, enabled] : c.expected) {
            EXPECT_EQ(Enabled(id), enabled) << c.title << ": command " << id;
        }
    }
};

TEST_F(CommandEnablingTest, FollowsTheRulesOfEachCommand) {
    const std::string site = "Northfield Site";
    // The whole array is built before any case is arranged, so the DocumentIn lookup in the last
    // case runs once, up front.
    const EnablingCase cases[] = {
        {"no rows, ordinary tree folder",
         "Area 100 Feed",
         {},
         Tree::Ordinary,
         {{ids::kObjectCreate, true},
          {ids::kCreateDatasheet, true},
          {ids::kRemove, true},
          {ids::kDelete, true},
          {ids::kObjectClaim, false},
          {ids::kObjectUnClaim, false},
          {ids::kObjectCopy, false},
          {ids::kObjectClone, false},
          {ids::kCopy, true}, // the shown folder itself
          {ids::kAddObject, true},
          {ids::kAddFile, true},
          {ids::kAddDiagram, true},
          {ids::kAddDatasheet, true},
          {ids::kNewFolder, true},
          {ids::kExportFolderPackage, true},
          {ids::kExportObjectPackage, false},
          {ids::kAttributes, false},
          {ids::kSubmitDocuments, false},
          {ids::kFirstOpenDocument, false},
          {ids::kFindOnDiagram, false},
          {32925, true}}},
        {"no rows, the root selected in the tree",
         "Area 100 Feed",
         {},
         Tree::Root,
         {{ids::kObjectCreate, true},
          {ids::kCreateDatasheet, true},
          {ids::kRemove, false},
          {ids::kDelete, false},
          {ids::kAddObject, false},
          {ids::kAddDiagram, false},
          {ids::kNewFolder, true}}}, // the root takes new folders
        {"no rows, a folder under Equipment by Type",
         "Pumps",
         {},
         Tree::UnderEquipmentByType,
         {{ids::kObjectCreate, false},
          {ids::kCreateDatasheet, false},
          {ids::kRemove, false},
          {ids::kDelete, false},
          {ids::kAddObject, false},
          {ids::kAddFile, false},
          {ids::kAddDiagram, false},
          {ids::kNewFolder, true}}},
        {"no rows, a folder under Information by Status",
         "Submitted",
         {},
         Tree::UnderInformationByStatus,
         {{ids::kObjectCreate, false}, {ids::kDelete, false}, {ids::kAddDatasheet, false}}},
        {"no rows, nothing selected in the tree",
         "Area 100 Feed",
         {},
         Tree::None,
         {{ids::kObjectCreate, false},
          {ids::kCreateDatasheet, false},
          {ids::kRemove, false},
          {ids::kDelete, false},
          {ids::kAddObject, false},
          {ids::kNewFolder, false}}},
        {"one row outside the plant breakdown, tree under Equipment by Type",
         "Pumps",
         {{"P-101A"}},
         Tree::UnderEquipmentByType,
         {{ids::kObjectCreate, true},
          {ids::kCreateDatasheet, true},
          {ids::kRemove, true},
          {ids::kDelete, true},
          {ids::kObjectClaim, true},
          {ids::kObjectUnClaim, true},
          {ids::kObjectCopy, true},
          {ids::kObjectClone, true},
          {ids::kCopy, true},
          {ids::kCopyAsPackage, true},
          {ids::kExportObjectPackage, true},
          {ids::kAddObject, false},
          {ids::kAttributes, true},
          {ids::kProperties, true},
          {ids::kRestrictedCase, true},
          {ids::kSetObjectGoverningCase, true},
          {ids::kResetObjectGoverningCase, true},
          {ids::kLocalMethod, true},
          {ids::kCopyObjectCase, true},
          {ids::kRemoveObjectCase, true},
          {ids::kFileCheckOut, false},
          {ids::kFindOnDiagram, false},
          {ids::kFirstOpenDocument, false}}},
        {"one plant breakdown row",
         site,
         {{"Gas Plant", "PbsV2Container", true}},
         Tree::Ordinary,
         {{ids::kObjectCreate, false},
          {ids::kCreateDatasheet, false},
          {ids::kObjectClaim, false}, // a folder row
          {ids::kObjectUnClaim, false},
          {ids::kAddObject, false},
          {ids::kAddFile, false},
          {ids::kAddDiagram, true},
          {ids::kObjectCopy, false}}},
        {"one template folder row (Kind FolderBase)",
         "Plant Breakdown Templates",
         {{"Standard Breakdown", "FolderBase", true}},
         Tree::Ordinary,
         {{ids::kObjectClaim, false},
          {ids::kObjectUnClaim, false},
          {ids::kCopy, true}, // a folder goes to the clipboard too
          {ids::kObjectCopy, false},
          {ids::kRemove, false},
          {ids::kDelete, false},
          {ids::kNewFolder, false},
          {ids::kAddObject, false}}},
        {"two objects selected",
         "Area 100 Feed",
         {{"P-101A"}, {"E-101"}},
         Tree::Ordinary,
         {{ids::kObjectClaim, false},
          {ids::kObjectCopy, true},
          {ids::kAttributes, false},
          {ids::kProperties, false},
          {ids::kRestrictedCase, true},
          {ids::kSetObjectGoverningCase, true},
          {ids::kRemoveObjectCase, false},
          {ids::kCopyObjectCase, true},
          {ids::kObjectCreate, true},
          {ids::kDelete, true}}},
        {"a pipe row",
         "Lines",
         {{"100-P-001-150-A1"}},
         Tree::Ordinary,
         {{ids::kFindOnDiagram, true},
          {ids::kFileCheckOut, false},
          {ids::kSubmitDocuments, false},
          {ids::kFirstOpenDocument, false},
          {ids::kSelectDatasheetToCompare, false}}},
        {"a pipe component row is no pipe",
         "Lines",
         {{"FL-0001"}},
         Tree::Ordinary,
         {{ids::kFindOnDiagram, false}}},
        {"one file row",
         "Files",
         {{"Line List.xlsx", "File"}},
         Tree::Ordinary,
         {{ids::kFileCheckOut, true},
          {ids::kFileCheckIn, true},
          {ids::kFileUndoCheckOut, true},
          {ids::kFileSaveAs, true},
          {ids::kFindOnDiagram, false},
          {ids::kFirstOpenDocument, false}}},
        {"two file rows",
         "Files",
         {{"Line List.xlsx", "File"}, {"Plot Plan.dwg", "File"}},
         Tree::Ordinary,
         {{ids::kFileCheckOut, false}, {ids::kFileSaveAs, false}}},
        {"a result list with one row",
         "",
         {{"P-101A"}},
         Tree::Ordinary,
         {{ids::kDelete, true},
          {ids::kRemove, false},
          {ids::kObjectCopy, true},
          {ids::kExportFolderPackage, false},
          {ids::kImportPackage, false}}},
        {"a datasheet in the document folder",
         "Documents",
         {{DocumentIn("Current", "Datasheet"), "Datasheet"}},
         Tree::Ordinary,
         {{ids::kDelete, true},
          {ids::kAddDiagram, true},
          {ids::kAddDatasheet, true},
          {ids::kAddObject, false},
          {ids::kNewFolder, false}}},
    };
    // All cases run in this one test on one fixture. Arrange overwrites the shown folder, rows and
    // tree each time, while clipboardPastes keeps the fixture's value.
    for (const EnablingCase& c : cases) {
        Check(c);
    }
}

TEST_F(CommandEnablingTest, DocumentCommandsFollowTheStateOfTheSelectedDocuments) {
    struct StateCase {
        const char* statusFolder;
        const char* className;
        bool submit, check, issue, withdraw;
        bool openSubmitted, openChecked;
    };
    // For each status folder and class: the four workflow commands expected, and whether the
    // second and third open and print entries are enabled.
    const StateCase cases[] = {
        {"Current", "Datasheet", true, false, false, false, false, false},
        {"Submitted", "Datasheet", false, true, false, true, true, false},
        {"Checked", "Datasheet", false, false, true, true, true, true},
        {"Current", "PPID", true, false, false, false, false, false},
        {"Submitted", "PPID", false, true, false, true, true, false},
    };
    for (const StateCase& c : cases) {
        std::string document = DocumentIn(c.statusFolder, c.className);
        const bool datasheet = std::string(c.className) == "Datasheet";
        // The case title is left empty here; the status folder and class name label the failures
        // instead.
        Arrange(
            {"", "Documents", {{document, datasheet ? "Datasheet" : "PPID"}}, Tree::Ordinary, {}});
        std::string title = std::string(c.statusFolder) + " " + c.className;
        EXPECT_EQ(Enabled(ids::kSubmitDocuments), c.submit) << title;
        EXPECT_EQ(Enabled(ids::kCheckDocuments), c.check) << title;
        EXPECT_EQ(Enabled(ids::kIssueDocuments), c.issue) << title;
        EXPECT_EQ(Enabled(ids::kWithdrawDocuments), c.withdraw) << title;
        // Open and print each have three entries from their first id. The first is always on,
        // first + 1 follows openSubmitted, and first + 2 follows openChecked.
        for (int first : {ids::kFirstOpenDocument, ids::kFirstPrintDocument}) {
            EXPECT_TRUE(Enabled(first)) << title;
            EXPECT_EQ(Enabled(first + 1), c.openSubmitted) << title;
            EXPECT_EQ(Enabled(first + 2), c.openChecked) << title;
        }
        // Only datasheets are saved.
        EXPECT_EQ(Enabled(ids::kFirstSaveDocument), datasheet) << title;
        EXPECT_EQ(Enabled(ids::kSelectDatasheetToCompare), datasheet) << title;
        // The class decides which compare selection is enabled: a datasheet enables the datasheet
        // one, a PPID only the diagram one.
        EXPECT_EQ(Enabled(ids::kSelectDiagramToCompare), !datasheet) << title;
        EXPECT_FALSE(Enabled(ids::kCompareDatasheets)) << title; // no first one chosen
    }
}

TEST_F(CommandEnablingTest, DocumentCommandsNeedOnlyDocumentsSelected) {
    // A datasheet selected together with an ordinary object must turn the document commands off.
    Arrange({"",
             "Documents",
             {{DocumentIn("Current", "Datasheet"), "Datasheet"}, {"P-101A"}},
             Tree::Ordinary,
             {}});
    for (int id : {ids::kSubmitDocuments, ids::kFirstOpenDocument, ids::kFirstPrintDocument,
                   ids::kFirstSaveDocument}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
}

TEST_F(CommandEnablingTest, PasteFollowsTheViewsClipboardCheck) {
    // Paste is expected to follow only the view's own clipboardPastes answer.
    Arrange({"", "Area 100 Feed", {{"P-101A"}}, Tree::Ordinary, {}});
    EXPECT_FALSE(Enabled(ids::kPaste));
    view->clipboardPastes = true;
    EXPECT_TRUE(Enabled(ids::kPaste));
}

TEST_F(CommandEnablingTest, RemoveAndDeleteInAPlantBreakdownContainerFollowTheFramesCheck) {
    Arrange({"", "Northfield Site", {{"P-101A"}}, Tree::Ordinary, {}});
    // The expectation is taken from the document's own check for a PbsV2Container in Northfield
    // Site rather than fixed in the test.
    const bool applies =
        frame->document.PlantBreakdownApplies("PbsV2Container", OidOf("Northfield Site"));
    EXPECT_EQ(Enabled(ids::kDelete), applies);
    EXPECT_EQ(Enabled(ids::kRemove), applies);
}

TEST_F(CommandEnablingTest, NothingIsEnabledWithoutAWorkspace) {
    Arrange({"", "Area 100 Feed", {{"P-101A"}}, Tree::Ordinary, {}});
    // kObjectCreate must be on and clipboardPastes is set before closing, so any command found off
    // below is off because the workspace is closed.
    ASSERT_TRUE(Enabled(ids::kObjectCreate));
    view->clipboardPastes = true;
    frame->session.OnFileCloseWorkspace();
    ASSERT_FALSE(frame->session.HasOpenWorkspace());
    // Every id from 100 to 60000 that the command table handles is checked, except the plant
    // breakdown item range.
    for (int id = 100; id <= 60000; ++id) {
        if (commands.Handles(id) &&
            !(id >= ids::kFirstPlantBreakdownItem && id <= ids::kLastPlantBreakdownItem)) {
            EXPECT_FALSE(Enabled(id)) << id;
        }
    }
}

} // namespace
