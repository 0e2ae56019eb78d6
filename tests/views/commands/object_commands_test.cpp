/*
 * Tests the object command handlers of CFolderViewCommands: delete, remove, copy, clone, create,
 * claim, paste, add file, new folder, and commands forwarded to the frame. Each test sets the
 * view's shown folder and selected rows and queues the user's answers: message results, file
 * paths, or a dialog script that presses a button. It then dispatches the command and checks the
 * store and what the recording explorer frame and the user stub captured. The tests use a shown
 * folder of -2 as a result list, which changes the delete question and stops every command that
 * needs a target folder. NewObjectsOf compares oids before and after a command to find what it
 * created.
 */
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "tests/support/scripted_selectors.h"
#include "tests/views/commands/object_commands_fixture.h"
#include "views/common/view_command_ids.h"
#include "workspace_server/ui/claim_dialog.h"
#include "workspace_server/ui/unclaim_dialog.h"

#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace ids = view_command_ids;
using platform::MessageResult;
using test_support::ObjectCommandsTest;

// The exact prompt for deleting in a folder view. It is compared whole against the recorded
// message text, line breaks and the space before the question mark included.
constexpr const char* kDeleteInFolderQuestion =
    "This action will permanently delete the selected objects from the workspace.\n"
    "The contents of any folders selected will also be destroyed.\n"
    "Do you want to continue ?";
// The shorter prompt for a result list, which drops the sentence about folder contents.
constexpr const char* kDeleteInListQuestion =
    "This action will permanently delete the selected objects from the workspace.\n"
    "Do you want to continue ?";
// The one message each filing command shows when the view has no folder to file into.
constexpr const char* kNoTargetFolder =
    "A Folder is not currently selected.  Please select a folder.";

class ObjectCommandHandlersTest : public ObjectCommandsTest {
protected:
    // The OIDs of a class's objects that were not there before.
    std::vector<std::int32_t> NewObjectsOf(const std::string& className,
                                           const std::vector<std::int32_t>& before) {
        // Collects the class's objects whose oid is not in before, in the store's order. With an
        // empty before list every object of the class is returned, which is how ObjectsOf works.
        std::vector<std::int32_t> made;
        for (const auto& object : Store().Objects().OfClass(className)) {
            if (std::find(before.begin(), before.end(), object.oid) == before.end()) {
                made.push_back(object.oid);
            }
        }
        return made;
    }
    std::vector<std::int32_t> ObjectsOf(const std::string& className) {
        return NewObjectsOf(className, {});
    }
};

// With no row selected, delete acts on the shown folder itself. The single Yes answer is consumed
// by the YesNo question, and at least one refresh follows.
TEST_F(ObjectCommandHandlersTest, DeleteWithNothingSelectedDeletesTheShownFolderAndItsContents) {
    ShowAndSelect("Files", {});
    user.answers = {MessageResult::Yes};
    ASSERT_TRUE(Run(ids::kDelete));
    ASSERT_EQ(Messages(), (std::vector<std::string>{kDeleteInFolderQuestion}));
    EXPECT_EQ(user.messages.front().buttons, platform::MessageButtons::YesNo);
    EXPECT_FALSE(Exists("Files"));
    EXPECT_FALSE(Exists("Line List.xlsx")); // filed nowhere else
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_GE(frame->refreshes, 1);
}

// Each object row is deleted and its attribute view is closed, in row order. The folder row is
// deleted together with its contents and closes no attribute view.
TEST_F(ObjectCommandHandlersTest, DeleteOfObjectsAndAFolderRowDeletesEachTheirWay) {
    // The server gives an ordinary folder the Kind "Folder": its class makes it a folder row.
    ShowAndSelect("Area 100 Feed", {Row("E-101"), Row("Files", "Folder"), Row("V-101")});
    const std::int32_t exchanger = OidOf("E-101");
    const std::int32_t vessel = OidOf("V-101");
    user.answers = {MessageResult::Yes};
    ASSERT_TRUE(Run(ids::kDelete));
    EXPECT_EQ(Messages(), (std::vector<std::string>{kDeleteInFolderQuestion}));
    EXPECT_FALSE(Exists("E-101"));
    EXPECT_FALSE(Exists("V-101"));
    EXPECT_FALSE(Exists("Files"));
    EXPECT_FALSE(Exists("Process Design Basis.pdf")); // deleted with its folder
    EXPECT_EQ(explorer.closedAttributeViews, (std::vector<std::int32_t>{exchanger, vessel}));
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

// Project Globals filed in the root folder is only unfiled by delete: the object survives and no
// attribute view is closed.
TEST_F(ObjectCommandHandlersTest, DeleteOfProjectGlobalsOnlyTakesThemOutOfTheFolder) {
    view->shownFolder = Store().RootFolder();
    view->rows = {Row("Project Globals")};
    view->SelectAll();
    user.answers = {MessageResult::Yes};
    ASSERT_TRUE(Run(ids::kDelete));
    EXPECT_TRUE(Exists("Project Globals"));
    EXPECT_FALSE(Store().Folders().Contains(Store().RootFolder(), OidOf("Project Globals")));
    EXPECT_TRUE(explorer.closedAttributeViews.empty());
}

// In a result list the question leaves out the folder sentence, and a Yes still deletes the
// selected tank.
TEST_F(ObjectCommandHandlersTest, DeleteInAResultListAsksWithoutFolders) {
    view->shownFolder = -2;
    view->rows = {Row("T-101")};
    view->SelectAll();
    user.answers = {MessageResult::Yes};
    ASSERT_TRUE(Run(ids::kDelete));
    EXPECT_EQ(Messages(), (std::vector<std::string>{kDeleteInListQuestion}));
    EXPECT_FALSE(Exists("T-101"));
}

// A No answer stops before anything changes: nothing is deleted, no view is closed and the frame
// is not refreshed.
TEST_F(ObjectCommandHandlersTest, DeleteAnsweredNoDeletesNothing) {
    ShowAndSelect("Area 100 Feed", {Row("E-101"), Row("Files", "Folder")});
    user.answers = {MessageResult::No};
    ASSERT_TRUE(Run(ids::kDelete));
    EXPECT_TRUE(Exists("E-101"));
    EXPECT_TRUE(Exists("Files"));
    EXPECT_TRUE(explorer.closedAttributeViews.empty());
    EXPECT_EQ(frame->refreshes, 0);
}

// V-301 is unfiled and taken out of the view. The owner refusal leaves V-302 and COL-301 filed,
// and it is told once as a message rather than as an error.
TEST_F(ObjectCommandHandlersTest, RemoveRefusedForAnotherOwnersObjectLeavesTheRestAlone) {
    ShowAndSelect("Area 300 Separation", {Row("V-301"), Row("V-302"), Row("COL-301")});
    ASSERT_TRUE(Run(ids::kRemove));
    EXPECT_FALSE(Filed("Area 300 Separation", "V-301"));
    EXPECT_TRUE(Filed("Area 300 Separation", "V-302"));
    EXPECT_TRUE(Filed("Area 300 Separation", "COL-301"));
    EXPECT_EQ(view->removedItems, (std::vector<std::int32_t>{OidOf("V-301")}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Only Owner of Object May Remove Object"}));
    EXPECT_EQ(ErrorsShown(), 0u) << "the refusal is told once: " << ShownErrors();
    EXPECT_TRUE(Exists("V-301")); // removing from a folder deletes nothing
}

TEST_F(ObjectCommandHandlersTest, RemoveFailingForAnotherReasonShowsTheServersErrorOnce) {
    ShowAndSelect("Area 300 Separation", {Row("V-301")});
    // Deleting the shown folder from the store makes the server's remove fail with its own error,
    // which is shown exactly once. No message is shown and no row leaves the view.
    Store().Objects().Delete(OidOf("Area 300 Separation")); // gone under the user's feet
    ASSERT_TRUE(Run(ids::kRemove));
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(ErrorsShown(), 1u) << ShownErrors();
    EXPECT_NE(ShownErrors().find("There is no folder"), std::string::npos) << ShownErrors();
    EXPECT_TRUE(view->removedItems.empty());
}

// Remove with nothing selected deletes the shown folder. Unlike delete, it asks nothing and leaves
// the folder's file in the store.
TEST_F(ObjectCommandHandlersTest, RemoveWithNothingSelectedDeletesOnlyTheShownFolder) {
    ShowAndSelect("Files", {});
    ASSERT_TRUE(Run(ids::kRemove));
    EXPECT_FALSE(Exists("Files"));
    EXPECT_TRUE(Exists("Line List.xlsx"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_GE(frame->refreshes, 1);
}

// The loop runs twice, first with the list's label being edited and then the tree's. Each time the
// delete key goes to that editor, so E-101 stays filed and each counter ends at one.
TEST_F(ObjectCommandHandlersTest, RemoveWhileALabelIsEditedPassesTheDeleteKeyOn) {
    for (bool inList : {true, false}) {
        ShowAndSelect("Area 100 Feed", {Row("E-101")});
        view->labelEditing = inList;
        explorer.treeLabelEditing = !inList;
        ASSERT_TRUE(Run(ids::kRemove));
        EXPECT_TRUE(Filed("Area 100 Feed", "E-101"));
    }
    EXPECT_EQ(view->deleteKeysToLabel, 1);
    EXPECT_EQ(explorer.deleteKeysToTree, 1);
}

// Copy in a result list makes one pump that is filed nowhere. It sends a single view update with
// hint 9 and the text "Refresh".
TEST_F(ObjectCommandHandlersTest, CopyInAResultListFilesNothingAndRefreshesTheViews) {
    view->shownFolder = -2;
    view->rows = {Row("P-101A")};
    view->SelectAll();
    std::vector<std::int32_t> pumps = ObjectsOf("CentrifugalPump");
    ASSERT_TRUE(Run(ids::kObjectCopy));
    std::vector<std::int32_t> copies = NewObjectsOf("CentrifugalPump", pumps);
    ASSERT_EQ(copies.size(), 1u) << ShownErrors();
    EXPECT_TRUE(Store().Folders().ContainersOf(copies.front()).empty());
    ASSERT_EQ(explorer.viewUpdates.size(), 1u);
    EXPECT_EQ(explorer.viewUpdates.front().hint, 9);
    EXPECT_EQ(explorer.viewUpdates.front().text, "Refresh");
}

// Both commands run on a pump and an exchanger, but only the pump class is counted. Its one new
// object must land in the shown folder, once per command.
TEST_F(ObjectCommandHandlersTest, CopyAndCloneFileEachNewObjectIntoTheShownFolder) {
    for (int id : {ids::kObjectCopy, ids::kObjectClone}) {
        ShowAndSelect("Area 100 Feed", {Row("P-101A"), Row("E-101")});
        std::vector<std::int32_t> pumps = ObjectsOf("CentrifugalPump");
        ASSERT_TRUE(Run(id));
        std::vector<std::int32_t> copies = NewObjectsOf("CentrifugalPump", pumps);
        ASSERT_EQ(copies.size(), 1u) << ShownErrors();
        EXPECT_TRUE(Store().Folders().Contains(OidOf("Area 100 Feed"), copies.front()));
    }
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

// The class selector is scripted to choose Drum. With a Folder row selected, the new drum is filed
// into Lines rather than into the shown folder.
TEST_F(ObjectCommandHandlersTest, CreateWithAFolderRowSelectedFilesIntoThatFolder) {
    test_support::Scripted<test_support::ScriptedClassSelector> selector{
        component_names::kClassSelector, test_support::ScriptedClassSelector::Choosing("Drum")};
    ShowAndSelect("Area 100 Feed", {Row("Lines", "Folder")});
    std::vector<std::int32_t> drums = ObjectsOf("Drum");
    ASSERT_TRUE(Run(ids::kObjectCreate));
    std::vector<std::int32_t> created = NewObjectsOf("Drum", drums);
    ASSERT_EQ(created.size(), 1u) << ShownErrors();
    EXPECT_TRUE(Store().Folders().Contains(OidOf("Lines"), created.front()));
    EXPECT_FALSE(Store().Folders().Contains(OidOf("Area 100 Feed"), created.front()));
}

TEST_F(ObjectCommandHandlersTest, CommandsThatFileSayWhenThereIsNoTargetFolder) {
    // In a result list, each filing command shows only the no-target message and leaves the object
    // count unchanged. Messages are cleared for each id, so every check sees just its own.
    for (int id : {ids::kObjectCreate, ids::kCreateDatasheet, ids::kAddObject, ids::kAddDiagram,
                   ids::kAddDatasheet, ids::kAddFile, ids::kNewFolder, ids::kImportPackage}) {
        user.messages.clear();
        view->shownFolder = -2;
        view->rows = {Row("P-101A")};
        view->SelectAll();
        std::int64_t objects = Store().Objects().Count();
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(Messages(), (std::vector<std::string>{kNoTargetFolder})) << id;
        EXPECT_EQ(Store().Objects().Count(), objects) << id;
    }
}

// New Folder creates a Folder named "New Folder" in the shown folder. It sends the tree a single
// update that carries the new oid, hint 11 and an info element with the class and label.
TEST_F(ObjectCommandHandlersTest, NewFolderTellsTheFolderTreeWithTheInfoElement) {
    ShowAndSelect("Area 100 Feed", {});
    ASSERT_TRUE(Run(ids::kNewFolder));
    std::vector<std::int32_t> folders = ObjectsOf("Folder");
    ASSERT_EQ(explorer.treeUpdates.size(), 1u) << ShownErrors();
    const auto& update = explorer.treeUpdates.front();
    EXPECT_EQ(update.hint, 11);
    EXPECT_EQ(update.xml, "<info class=\"Folder\" label=\"New Folder\"/>");
    ASSERT_TRUE(Store().Objects().Exists(update.oid));
    EXPECT_EQ(Store().Objects().Get(update.oid).name, "New Folder");
    EXPECT_EQ(Store().Objects().ClassName(update.oid), "Folder");
    EXPECT_TRUE(Store().Folders().Contains(OidOf("Area 100 Feed"), update.oid));
}

// The claim dialog's object button sets claimedBy to the demo author and sends one refresh. The
// unclaim dialog's release button clears it and sends a second refresh.
TEST_F(ObjectCommandHandlersTest, ClaimAndUnClaimTheObjectItself) {
    ShowAndSelect("Area 100 Feed", {Row("P-101A")});
    const std::int32_t pump = OidOf("P-101A");
    test_support::OnNextDialog<workspace_server::ClaimDialog>(
        [](auto& dialog) { test_support::Press(dialog.ClaimObjectButton(), Qt::Key_Return); });
    ASSERT_TRUE(Run(ids::kObjectClaim));
    EXPECT_EQ(Store().Objects().Get(pump).claimedBy,
              test_support::DemoWorkspaceFixture::Author().user);
    ASSERT_EQ(explorer.viewUpdates.size(), 1u);
    EXPECT_EQ(explorer.viewUpdates.back().text, "Refresh");

    test_support::OnNextDialog<workspace_server::UnclaimDialog>(
        [](auto& dialog) { dialog.ReleaseButton()->click(); });
    ASSERT_TRUE(Run(ids::kObjectUnClaim));
    EXPECT_EQ(Store().Objects().Get(pump).claimedBy, "");
    EXPECT_EQ(explorer.viewUpdates.size(), 2u);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

// The loop claims a copy of V-201 twice. On the first pass the view keeps Area 200 Reaction and
// the copy is filed there. On the second pass the shown folder is -2, so the copy is filed nowhere
// and only that pass sends the single filter-view refresh.
TEST_F(ObjectCommandHandlersTest, ClaimingACopyFilesTheCopyOrRefreshesTheFilterViews) {
    for (std::int32_t shown : {1, -2}) {
        ShowAndSelect("Area 200 Reaction", {Row("V-201")}); // held by a colleague
        if (shown < 0) {
            view->shownFolder = -2;
        }
        std::string className = Store().Objects().ClassName(OidOf("V-201"));
        std::vector<std::int32_t> before = ObjectsOf(className);
        test_support::OnNextDialog<workspace_server::ClaimDialog>(
            [](auto& dialog) { test_support::Press(dialog.ClaimCopyButton(), Qt::Key_Return); });
        ASSERT_TRUE(Run(ids::kObjectClaim));
        std::vector<std::int32_t> copies = NewObjectsOf(className, before);
        ASSERT_EQ(copies.size(), 1u) << ShownErrors();
        EXPECT_EQ(Store().Folders().Contains(OidOf("Area 200 Reaction"), copies.front()),
                  shown > 0);
    }
    ASSERT_EQ(explorer.kindUpdates.size(), 1u);
    EXPECT_EQ(explorer.kindUpdates.front().first, kFilterViewKind);
    EXPECT_EQ(explorer.kindUpdates.front().second.hint, 9);
    EXPECT_EQ(explorer.kindUpdates.front().second.text, "Refresh");
}

// The list's own paste runs only when exactly one row is selected; two rows or none go to the
// tree. That gives one list paste and two tree pastes, while Copy goes to the view.
TEST_F(ObjectCommandHandlersTest, PasteGoesToTheListWithOneRowAndToTheTreeOtherwise) {
    ShowAndSelect("Area 100 Feed", {Row("E-101")});
    ASSERT_TRUE(Run(ids::kPaste));
    ShowAndSelect("Area 100 Feed", {Row("E-101"), Row("V-101")});
    ASSERT_TRUE(Run(ids::kPaste));
    ShowAndSelect("Area 100 Feed", {});
    ASSERT_TRUE(Run(ids::kPaste));
    EXPECT_EQ(view->pastes, 1);
    EXPECT_EQ(explorer.treePastes, 2);
    ASSERT_TRUE(Run(ids::kCopy));
    EXPECT_EQ(view->copies, 1);
}

// The file request is checked for its caption, its filter and an empty initial name. The chosen
// file then appears filed in Files under its file name.
TEST_F(ObjectCommandHandlersTest, AddFileAsksForAFileAndFilesTheNewFileObject) {
    std::filesystem::path path = dir / "Pump Curve.txt";
    std::ofstream(path) << "curve";
    ShowAndSelect("Files", {});
    user.fileAnswers = {path.string()};
    ASSERT_TRUE(Run(ids::kAddFile));
    ASSERT_EQ(user.fileRequests.size(), 1u);
    EXPECT_EQ(user.fileRequests.front().caption, "Select File");
    EXPECT_EQ(user.fileRequests.front().filter, "All Files (*)");
    EXPECT_EQ(user.fileRequests.front().fileName, ""); // "*.*" would hide files without a dot
    EXPECT_TRUE(Filed("Files", "Pump Curve.txt")) << ShownErrors();
}

// These two ids end up in the frame's command log in the order they were run.
TEST_F(ObjectCommandHandlersTest, PlantBreakdownCommandsGoToTheFrame) {
    ShowAndSelect("Area 100 Feed", {});
    ASSERT_TRUE(Run(32925));
    ASSERT_TRUE(Run(32976));
    EXPECT_EQ(explorer.frameCommands, (std::vector<int>{32925, 32976}));
}

} // namespace
