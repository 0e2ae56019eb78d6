/*
 * Tests how OpenObject routes a folder row by its class. A folder is shown and selected in the
 * tree, and a pipe opens a pipe view. Diagrams and datasheets go to the client tools as rendered
 * documents, a drawing template goes to the drawing editor, and the other objects tried here open
 * an attributes view. The fixture's fake frame, explorer and user record each outcome, so every
 * test checks which of those records changed. The last two tests run the diagram comparison
 * commands and check that the compared versions come from the folder selected in the tree.
 */
#include "tests/views/commands/object_commands_fixture.h"
#include "views/common/view_command_ids.h"

#include <chrono>

namespace {

namespace ids = view_command_ids;
using test_support::ObjectCommandsTest;

class OpenObjectTest : public ObjectCommandsTest {
protected:
    // The base setup runs first, so the zero settle time written here overrides whatever that
    // setup left in the frame's document.
    void SetUp() override {
        ObjectCommandsTest::SetUp();
        frame->document.diagramSettleTime = std::chrono::milliseconds(0);
    }

    // The names of the documents the client tools opened, without their folders.
    std::vector<std::string> OpenedDocuments() const {
        std::vector<std::string> names;
        // Only the last path component is kept, so a recorded path ending in "PID-100-01
        // (Current).svg" becomes just that name.
        for (const std::string& path : user.openedDocuments) {
            names.push_back(std::filesystem::path(path).filename().string());
        }
        return names;
    }
};

// A folder row moves both the frame's shown folder and the tree selection to its OID, and no view
// opens.
TEST_F(OpenObjectTest, AFolderIsShownAndSelectedInTheTree) {
    FolderRow row = Row("Lines", "Folder");
    objectCommands->OpenObject(row);
    EXPECT_EQ(frame->shownFolders, (std::vector<std::int32_t>{row.oid}));
    EXPECT_EQ(explorer.selectedTreeFolders, (std::vector<std::int32_t>{row.oid}));
    EXPECT_TRUE(explorer.openedViews.empty());
}

TEST_F(OpenObjectTest, APipeOpensAPipeView) {
    FolderRow row = Row("100-P-001-150-A1");
    row.className = "PIPE"; // the class compares without regard to case
    objectCommands->OpenObject(row);
    // Exactly one view opens: a pipe view keyed by the row's OID.
    EXPECT_EQ(explorer.openedViews,
              (std::vector<std::pair<ViewKind, std::int32_t>>{{kPipeViewKind, row.oid}}));
}

TEST_F(OpenObjectTest, ADiagramOpensInTheStateItsMetadataNames) {
    struct Case {
        const char* diagram;
        const char* version;
    };
    // The demo brings the diagrams of areas 100, 200 and 300 to submitted, checked and
    // issued; the first P&ID of area 100 stays current.
    for (const Case& c :
         {Case{"PID-100-01", "Current"}, Case{"PFD-100 Process Flow Diagram", "Submitted"},
          Case{"PFD-200 Process Flow Diagram", "Checked"},
          Case{"PFD-300 Process Flow Diagram", "Issued"}}) {
        // The list is cleared for each case so that the check sees only this diagram's file. That
        // name is the diagram name followed by its state in parentheses, for example "PFD-200
        // Process Flow Diagram (Checked).svg".
        user.openedDocuments.clear();
        objectCommands->OpenObject(Row(c.diagram, "PFD"));
        EXPECT_EQ(OpenedDocuments(),
                  (std::vector<std::string>{std::string(c.diagram) + " (" + c.version + ").svg"}))
            << c.diagram << ShownErrors();
    }
    // Every diagram went out as a document, so the explorer opened no view across the whole loop.
    EXPECT_TRUE(explorer.openedViews.empty());
}

TEST_F(OpenObjectTest, ADrawingTemplateGoesToTheDrawingEditor) {
    objectCommands->OpenObject(Row("A1 Process Flow Sheet"));
    EXPECT_TRUE(explorer.openedViews.empty());
    // The drawing editor is asked for it by its OID; the demo's editor opens diagrams only
    // and says so.
    EXPECT_NE(ShownErrors().find("Src=\"ClientTools::Spawn\""), std::string::npos) << ShownErrors();
}

TEST_F(OpenObjectTest, ADatasheetOpensInTheDatasheetEditor) {
    // The datasheet is taken from the store's "Current" folder rather than named, and the ASSERT
    // stops the test if that folder holds none.
    auto datasheets = Store().Folders().Members(OidOf("Current"), "Datasheet");
    ASSERT_FALSE(datasheets.empty());
    objectCommands->OpenObject(Row(datasheets.front().name, "Datasheet"));
    EXPECT_TRUE(explorer.openedViews.empty());
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    // gtest evaluates the streamed Messages().front() only when the check fails, which is exactly
    // when the list is non-empty, so front() is valid there.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    const std::string name = datasheets.front().name;
    // One datasheet yields two documents, HTML first and then CSV, both in the Current state.
    EXPECT_EQ(OpenedDocuments(),
              (std::vector<std::string>{name + " (Current).html", name + " (Current).csv"}));
}

TEST_F(OpenObjectTest, AnythingElseOpensItsAttributesView) {
    // For each name, only that name's open is recorded, and it must be an attributes view on the
    // row's own OID.
    for (const char* name : {"P-101A", "Project Globals", "Line List.xlsx"}) {
        explorer.openedViews.clear();
        FolderRow row = Row(name);
        objectCommands->OpenObject(row);
        EXPECT_EQ(explorer.openedViews,
                  (std::vector<std::pair<ViewKind, std::int32_t>>{{kAttributesViewKind, row.oid}}))
            << name;
    }
}

TEST_F(OpenObjectTest, ComparisonsNeedAFolderSelectedInTheTree) {
    view->shownFolder = OidOf("Documents");
    view->rows = {Row("PFD-100 Process Flow Diagram", "PFD")};
    view->SelectAll();
    // With no tree folder, the select command still runs and returns true but reports the missing
    // folder, and the compare command stays disabled.
    explorer.treeFolder.reset();
    ASSERT_TRUE(Run(ids::kSelectDiagramToCompare));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot find the selected folder"}));
    EXPECT_FALSE(Enabled(ids::kCompareDiagrams));
}

TEST_F(OpenObjectTest, ComparedVersionsComeFromTheFolderSelectedInTheTree) {
    // Two diagrams chosen while the tree shows the submitted documents: only current
    // schematics of two diagrams compare.
    explorer.treeFolder = Tree("Submitted", "Information by Status");
    view->shownFolder = OidOf("Submitted");
    view->rows = {Row("PFD-100 Process Flow Diagram", "PFD"),
                  Row("PFD-200 Process Flow Diagram", "PFD")};
    // Row 0 is selected when the select command runs, which marks the first diagram. Switching the
    // selection to row 1 supplies the second, which enables the compare.
    view->selection = {0};
    ASSERT_TRUE(Run(ids::kSelectDiagramToCompare));
    view->selection = {1};
    ASSERT_TRUE(Enabled(ids::kCompareDiagrams));
    ASSERT_TRUE(Run(ids::kCompareDiagrams));
    // Both versions come from the Submitted tree folder, not the current one, so the compare is
    // refused with the current-schematics message.
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "You can only compare the current schematics of the two diagrams"}))
        << ShownErrors();
}

} // namespace
