/*
 * Tests the document commands of the folder view against the demo workspace that
 * ObjectCommandsTest opens. Each test points the test view at a demo folder with ShowAndSelect and
 * scripts any selector, dialog or file answer the command will ask for. It then dispatches the
 * command id through the command table and checks the store, the recorded user messages, the
 * opened files or the frame's replies. The oid_selection test needs no fixture at all. ShownErrors
 * is streamed into failing assertions so that a failure also shows what the server reported.
 */
#include "tests/support/dialog_script.h"
#include "tests/support/scripted_selectors.h"
#include "tests/views/commands/object_commands_fixture.h"
#include "views/common/view_command_ids.h"
#include "views/folder/commands/oid_selection.h"
#include "workspace_server/ui/choice_dialog.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace ids = view_command_ids;
using test_support::ObjectCommandsTest;

// Adds two lookups on top of the shared fixture: the name of a document by status folder, and the
// names of the files the user stub was asked to open.
class DocumentCommandsTest : public ObjectCommandsTest {
protected:
    void SetUp() override {
        ObjectCommandsTest::SetUp();
        // The settle time is set after the base SetUp has opened the demo, so every test below
        // runs with a zero diagram settle time.
        frame->document.diagramSettleTime = std::chrono::milliseconds(0);
    }
    // Returns the name of the first member of the class filed in the status folder (for example
    // "Current"), or an empty string when the folder holds none of that class.
    std::string DocumentIn(const std::string& statusFolder, const std::string& className) {
        auto members = Store().Folders().Members(OidOf(statusFolder), className);
        return members.empty() ? std::string() : members.front().name;
    }
    // Keeps only the file name of each opened path, so the expectations do not depend on the
    // temporary directory the fixture uses.
    std::vector<std::string> OpenedDocuments() const {
        std::vector<std::string> names;
        for (const std::string& path : user.openedDocuments) {
            names.push_back(std::filesystem::path(path).filename().string());
        }
        return names;
    }
};

// The selection text wraps each oid in an Option element in the given order, negative oids
// included. The oid array is 1-based, so Get(2) reads the second element, 9, typed as a 32-bit
// integer.
TEST(OidSelection, WritesTheSelectionTextAndTheOidArray) {
    EXPECT_EQ(oid_selection::SelectionText({57}), "<Select><Option Value=\"57\" /></Select>");
    EXPECT_EQ(oid_selection::SelectionText({3, -2, 12}),
              "<Select><Option Value=\"3\" /><Option Value=\"-2\" /><Option Value=\"12\" />"
              "</Select>");
    auto array = oid_selection::OidArray({8, 9});
    EXPECT_EQ(array->LowerBound(), 1);
    ASSERT_EQ(array->Count(), 2u);
    platform::Variant second;
    ASSERT_EQ(array->Get(2, second), S_OK);
    EXPECT_EQ(second.Type(), platform::VarType::Int32);
    EXPECT_EQ(second.Int(), 9);
}

// The scripted selector returns P-201A, and its call log pins the arguments the command sets
// before showing it. The tree folder gives the command its target folder.
TEST_F(DocumentCommandsTest, AddObjectFilesTheChosenObjectsIntoTheTargetFolder) {
    test_support::Scripted<test_support::ScriptedObjectSelector> selector{
        component_names::kObjectSelector};
    selector->chosen = {OidOf("P-201A")};
    ShowAndSelect("Area 100 Feed", {});
    explorer.treeFolder = Tree("Area 100 Feed", "Area 100 Feed");
    ASSERT_TRUE(Run(ids::kAddObject));
    EXPECT_EQ(selector->calls,
              (std::vector<std::string>{"class FolderItem", "text ", "integer -1",
                                        "second integer 0", "third None", "show"}));
    EXPECT_TRUE(Filed("Area 100 Feed", "P-201A")) << ShownErrors();
}

// The choice dialog is accepted as soon as it opens. The new datasheet is then found as the one
// oid in the after list that is absent from the before list.
TEST_F(DocumentCommandsTest, CreateDatasheetFilesTheNewDatasheetsIntoTheTargetFolder) {
    ShowAndSelect("Documents", {Row("P-101A")});
    auto before = Store().Objects().OfClass("Datasheet");
    test_support::OnNextDialog<workspace_server::ChoiceDialog>(
        [](QDialog& dialog) { dialog.accept(); });
    ASSERT_TRUE(Run(ids::kCreateDatasheet));
    auto after = Store().Objects().OfClass("Datasheet");
    ASSERT_EQ(after.size(), before.size() + 1) << ShownErrors();
    // Stays 0 only if no new oid is found, which the size assertion above already rules out.
    std::int32_t created = 0;
    for (const auto& datasheet : after) {
        bool old = false;
        for (const auto& known : before) {
            old = old || known.oid == datasheet.oid;
        }
        if (!old) {
            created = datasheet.oid;
        }
    }
    EXPECT_TRUE(Store().Folders().Contains(OidOf("Documents"), created));
}

// A Current datasheet can be submitted. Afterwards the same selection can no longer be submitted
// but can be checked, so the command state follows the document's status.
TEST_F(DocumentCommandsTest, SubmitProcessesTheSelectedDatasheets) {
    ShowAndSelect("Documents", {Row(DocumentIn("Current", "Datasheet"), "Datasheet")});
    ASSERT_TRUE(Enabled(ids::kSubmitDocuments));
    ASSERT_TRUE(Run(ids::kSubmitDocuments));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Submitted 1 Datasheet(s)."})) << ShownErrors();
    EXPECT_FALSE(Enabled(ids::kSubmitDocuments));
    EXPECT_TRUE(Enabled(ids::kCheckDocuments));
}

// One Open Current run yields an html and a csv file for the datasheet and an svg file for the
// diagram, in the order the rows were selected.
TEST_F(DocumentCommandsTest, OpenCurrentOpensDatasheetsAndDiagramsAlike) {
    std::string datasheet = DocumentIn("Current", "Datasheet");
    ShowAndSelect("Documents", {Row(datasheet, "Datasheet"), Row("PID-100-01", "PPID")});
    ASSERT_TRUE(Run(ids::kFirstOpenDocument));
    EXPECT_EQ(OpenedDocuments(),
              (std::vector<std::string>{datasheet + " (Current).html", datasheet + " (Current).csv",
                                        "PID-100-01 (Current).svg"}))
        << ShownErrors();
}

// The file answer is the folder the user picks. The file written there must hold the stored file's
// exact bytes.
TEST_F(DocumentCommandsTest, SaveAsWritesTheFileIntoTheChosenFolder) {
    std::filesystem::path target = dir / "saved";
    std::filesystem::create_directories(target);
    ShowAndSelect("Files", {Row("Line List.xlsx", "File")});
    user.fileAnswers = {target.string()};
    ASSERT_TRUE(Run(ids::kFileSaveAs));
    ASSERT_EQ(user.fileRequests.size(), 1u);
    EXPECT_EQ(user.fileRequests.front().caption, "Specify a folder");
    std::ifstream saved(target / "Line List.xlsx");
    std::stringstream content;
    content << saved.rdbuf();
    EXPECT_EQ(content.str(), "PK Northfield line list export") << ShownErrors();
}

// The first undo succeeds. The second finds the file already checked in, and the server's refusal
// is the single error shown.
TEST_F(DocumentCommandsTest, CheckOutAndUndoFollowTheFilesState) {
    ShowAndSelect("Files", {Row("Plot Plan.dwg", "File")});
    ASSERT_TRUE(Run(ids::kFileCheckOut));
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    ASSERT_TRUE(Run(ids::kFileUndoCheckOut));
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    ASSERT_TRUE(Run(ids::kFileUndoCheckOut)); // no longer checked out: the server says so
    EXPECT_EQ(ErrorsShown(), 1u);
}

// The frame gets exactly one drawing reply, and it must name the process flow diagram that shows
// the selected line.
TEST_F(DocumentCommandsTest, FindOnDiagramOffersTheDiagramsOfThePipe) {
    ShowAndSelect("Lines", {Row("100-P-001-150-A1")});
    ASSERT_TRUE(Run(ids::kFindOnDiagram));
    ASSERT_EQ(frame->drawingReplies.size(), 1u) << ShownErrors();
    EXPECT_NE(frame->drawingReplies.front().find("PFD-100 Process Flow Diagram"),
              std::string::npos);
}

} // namespace
