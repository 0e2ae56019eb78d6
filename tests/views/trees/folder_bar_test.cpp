/*
 * Tests the folder pane, where CVXFolderBar holds a CVXFolderTree. The tests cover which commands
 * each kind of selected folder enables, and what the new folder, rename, remove, delete, add file,
 * attributes, plant breakdown and context menu commands do on the server, in the tree, and in the
 * frame and user records. The fixture shows the bar and sends the opening update so the tree is
 * filled. Select, Enabled and Refresh wrap the tree and command calls that tests repeat. A second
 * fixture reopens on a freshly created workspace to check the root when it stands alone.
 */
#include "tests/views/trees/tree_fixture.h"
#include "views/common/view_command_ids.h"
#include "views/folder/tree/folder_bar.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <fstream>
#include <memory>
#include <set>

namespace {

namespace ids = view_command_ids;
using test_support::TreeFixture;
using workspace_server::Oid;

class FolderBarTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        bar = std::make_unique<CVXFolderBar>(Doc(), explorer);
        bar->resize(400, 600);
        bar->show();
        // Fills the tree before any test looks folders up by oid.
        SendOpening(bar->Tree());
    }
    // The bar goes first, while the document and frame it uses are still alive.
    void TearDown() override {
        bar.reset();
        TreeFixture::TearDown();
    }

    CVXFolderTree& Tree() { return bar->Tree(); }
    // The ASSERT returns from this helper only, so a test calling Select keeps running after a
    // missing oid but fails with the oid in the message.
    void Select(Oid oid) {
        ASSERT_TRUE(Tree().Model().IndexOf(oid).isValid()) << oid;
        Tree().setCurrentIndex(Tree().Model().IndexOf(oid));
    }
    // Reads the state a menu would show for the command, without dispatching it.
    bool Enabled(int id) { return bar->Commands().Update(id).enabled; }
    // Rebuilds the tree from the server; tests call this after changing the server directly.
    void Refresh() { Tree().OnUpdate(update_kinds::kRefresh, UpdateHint{-1, "", {}}); }

    std::unique_ptr<CVXFolderBar> bar;
};

TEST_F(FolderBarTest, IsTheFoldersPaneHoldingTheTree) {
    EXPECT_EQ(bar->windowTitle(), "Folders");
    // The tree is the pane's own widget, not a child of some other widget.
    EXPECT_EQ(bar->widget(), &Tree());
}

// Which commands a selected folder enables.
struct EnablingCase {
    const char* name;
    // Labels are followed from below the root, so {"Equipment by Type", "Pumps"} selects Pumps
    // inside Equipment by Type.
    QStringList path; // from the root; empty for the root itself
    // kEmptyDocumentFolder creates an "Empty Documents" folder and refreshes before selecting.
    // kWorkspaceClosed closes the workspace after selecting.
    enum Setup { kAsIs, kEmptyDocumentFolder, kWorkspaceClosed } setup = kAsIs;
    std::set<int> enabled;
};

// Each of these is compared against a case's enabled set, so a command missing from the set must
// be disabled.
const std::vector<int> kCheckedCommands = {ids::kNewFolder,
                                           ids::kRename,
                                           ids::kRemove,
                                           ids::kDelete,
                                           ids::kAddDiagram,
                                           ids::kAddObject,
                                           ids::kAddDatasheet,
                                           ids::kAddFile,
                                           ids::kSubmit,
                                           ids::kCheck,
                                           ids::kIssue,
                                           ids::kAttributes,
                                           ids::kProperties,
                                           ids::kCopy,
                                           ids::kFirstPlantBreakdownItem,
                                           ids::kLastPlantBreakdownItem};

// Every case, and the no-selection test, expects both of these enabled.
const std::set<int> kPlantBreakdown = {ids::kFirstPlantBreakdownItem, ids::kLastPlantBreakdownItem};

// Adds the two plant breakdown ids to a case's set; for example With({kNewFolder}) yields three
// ids.
std::set<int> With(std::set<int> ids) {
    ids.insert(kPlantBreakdown.begin(), kPlantBreakdown.end());
    return ids;
}

class FolderBarEnablingTest : public FolderBarTest,
                              public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(FolderBarEnablingTest, EnablesExactlyTheCommandsOfTheFolder) {
    const EnablingCase& c = GetParam();
    QStringList path = c.path;
    // The demo data has no document folder without documents, so one is made here and a refresh
    // puts it in the tree.
    if (c.setup == EnablingCase::kEmptyDocumentFolder) {
        ASSERT_GT(Doc().NewFolder("DocumentFolder", "Empty Documents", 0), 0) << ShownErrors();
        Refresh();
    }
    // An empty path stands for the root row; otherwise Find follows the labels down from the root.
    QModelIndex item = path.isEmpty() ? Tree().model()->index(0, 0) : Find(Tree(), path);
    ASSERT_TRUE(item.isValid()) << path.join("/").toStdString();
    Tree().setCurrentIndex(item);
    // Closing after selecting keeps the selection, so the case shows what the missing workspace
    // alone disables.
    if (c.setup == EnablingCase::kWorkspaceClosed) {
        frame->session.OnFileCloseWorkspace();
    }
    for (int id : kCheckedCommands) {
        EXPECT_EQ(Enabled(id), c.enabled.count(id) == 1) << c.name << ": command " << id;
    }
    // Release and retrieve need an exchange hub, which the demo has not.
    for (int id : {ids::kRelease, ids::kRetrieve, ids::kAutoRetrieve}) {
        EXPECT_TRUE(bar->Commands().Handles(id)) << id;
        EXPECT_FALSE(Enabled(id)) << c.name << ": command " << id;
    }
}

// Documents in review enable submit, check and issue, which the empty document folder lacks.
// Template, configuration and retrievable folders allow only rename, attributes and properties.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderBarEnablingTest,
    ::testing::Values(
        EnablingCase{"root", {}, EnablingCase::kAsIs, With({ids::kNewFolder})},
        EnablingCase{"ordinary folder",
                     {"Area 100 Feed"},
                     EnablingCase::kAsIs,
                     With({ids::kNewFolder, ids::kRename, ids::kRemove, ids::kDelete,
                           ids::kAddDiagram, ids::kAddObject, ids::kAddDatasheet, ids::kAddFile,
                           ids::kCopy, ids::kAttributes, ids::kProperties})},
        EnablingCase{"generated top folder",
                     {"Equipment by Type"},
                     EnablingCase::kAsIs,
                     With({ids::kNewFolder, ids::kRename, ids::kAttributes, ids::kProperties})},
        EnablingCase{"folder under Equipment by Type",
                     {"Equipment by Type", "Pumps"},
                     EnablingCase::kAsIs,
                     With({ids::kNewFolder, ids::kRename, ids::kAttributes, ids::kProperties})},
        EnablingCase{"folder under Information by Status",
                     {"Information by Status", "Submitted"},
                     EnablingCase::kAsIs,
                     With({ids::kNewFolder, ids::kRename, ids::kAttributes, ids::kProperties})},
        EnablingCase{"document folder with documents in review",
                     {"Documents"},
                     EnablingCase::kAsIs,
                     With({ids::kRename, ids::kRemove, ids::kDelete, ids::kAddDiagram,
                           ids::kAddDatasheet, ids::kSubmit, ids::kCheck, ids::kIssue, ids::kCopy,
                           ids::kAttributes, ids::kProperties})},
        EnablingCase{"document folder without documents",
                     {"Empty Documents"},
                     EnablingCase::kEmptyDocumentFolder,
                     With({ids::kRename, ids::kRemove, ids::kDelete, ids::kAddDiagram,
                           ids::kAddDatasheet, ids::kCopy, ids::kAttributes, ids::kProperties})},
        EnablingCase{
            "plant breakdown container",
            {"Northfield Site"},
            EnablingCase::kAsIs,
            With({ids::kRename, ids::kRemove, ids::kDelete, ids::kAddDiagram, ids::kAddObject,
                  ids::kAddDatasheet, ids::kAddFile, ids::kAttributes, ids::kProperties})},
        EnablingCase{"plant breakdown template container",
                     {"Plant Breakdown Templates", "Standard Breakdown"},
                     EnablingCase::kAsIs,
                     With({ids::kRename, ids::kAttributes, ids::kProperties})},
        EnablingCase{"plant breakdown template configuration",
                     {"Plant Breakdown Templates"},
                     EnablingCase::kAsIs,
                     With({ids::kRename, ids::kAttributes, ids::kProperties})},
        EnablingCase{"retrievable folder",
                     {"Released Documents and Data"},
                     EnablingCase::kAsIs,
                     With({ids::kRename, ids::kAttributes, ids::kProperties})},
        EnablingCase{
            "no workspace", {"Area 100 Feed"}, EnablingCase::kWorkspaceClosed, kPlantBreakdown}),
    [](const ::testing::TestParamInfo<EnablingCase>& test) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'; for example "no workspace" becomes "no_workspace".
        std::string name = test.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

// With no row selected, dispatching commands must create no object and show no error.
TEST_F(FolderBarTest, WithoutASelectionOnlyThePlantBreakdownCommandsAreEnabled) {
    for (int id : kCheckedCommands) {
        EXPECT_EQ(Enabled(id), kPlantBreakdown.count(id) == 1) << id;
    }
    bar->Commands().Dispatch(ids::kNewFolder);
    bar->Commands().Dispatch(ids::kRemove);
    bar->Commands().Dispatch(ids::kFirstPlantBreakdownItem);
    EXPECT_TRUE(frame->newObjects.empty());
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(FolderBarTest, NewFolderCreatesItOnTheServerAndOpensItsLabel) {
    Oid area = OidOf("Area 200 Reaction");
    Select(area);
    bar->Commands().Dispatch(ids::kNewFolder);

    // Only members of class "Folder" are counted, since the area had none before this test.
    std::vector<workspace_server::ObjectRecord> members = Store().Folders().Members(area, "Folder");
    ASSERT_EQ(members.size(), 1u) << ShownErrors();
    EXPECT_EQ(members[0].name, "New Folder");
    QModelIndex item = Tree().Model().IndexOf(members[0].oid);
    ASSERT_TRUE(item.isValid());
    EXPECT_EQ(item.parent(), Tree().Model().IndexOf(area));
    // The new folder becomes the current row, and its label opens for editing straight away.
    EXPECT_EQ(Tree().currentIndex(), item);
    EXPECT_TRUE(Tree().IsRenaming());
    ASSERT_NE(Tree().LabelEditor(), nullptr);

    // While the label is edited, "&Remove" is the Delete key of the edit box.
    QLineEdit* editor = Tree().LabelEditor();
    editor->setCursorPosition(0);
    editor->deselect();
    EXPECT_TRUE(Enabled(ids::kRemove));
    bar->Commands().Dispatch(ids::kRemove);
    EXPECT_EQ(editor->text(), "ew Folder");
    EXPECT_TRUE(Store().Objects().Exists(members[0].oid));

    // Escape drops the edit, so the row keeps the server's name.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(item.data().toString(), "New Folder");
    EXPECT_FALSE(Tree().IsRenaming());
}

TEST_F(FolderBarTest, RenameOpensTheSelectedLabel) {
    Oid files = OidOf("Files");
    Select(files);
    bar->Commands().Dispatch(ids::kRename);
    ASSERT_NE(Tree().LabelEditor(), nullptr);
    EXPECT_TRUE(Tree().IsRenaming());
    EXPECT_EQ(Tree().LabelEditor()->text(), "Files");
    Tree().LabelEditor()->setText("Vendor Files");
    QTest::keyClick(Tree().LabelEditor(), Qt::Key_Return);
    // The edit box commits from the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(Store().Objects().Get(files).name, "Vendor Files") << ShownErrors();
    EXPECT_EQ(Tree().Model().IndexOf(files).data().toString(), "Vendor Files");
}

TEST_F(FolderBarTest, RemoveTakesTheFolderOutOfTreeAndWorkspace) {
    Oid files = OidOf("Files");
    Select(files);
    // The count is taken first, so the check below proves that the remove triggered a frame
    // refresh.
    const int refreshes = frame->refreshes;
    bar->Commands().Dispatch(ids::kRemove);
    EXPECT_FALSE(Store().Objects().Exists(files));
    EXPECT_FALSE(Tree().Model().IndexOf(files).isValid());
    EXPECT_GT(frame->refreshes, refreshes);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(FolderBarTest, RemoveRefusedByTheServerKeepsTheFolderAndReportsIt) {
    Oid files = OidOf("Files");
    // Claiming the folder for another user makes the server refuse the removal. The folder stays,
    // stays selected, and one error names the claimant.
    Store().Objects().Claim(files, "colleague");
    Select(files);
    bar->Commands().Dispatch(ids::kRemove);
    EXPECT_TRUE(Store().Objects().Exists(files));
    ASSERT_TRUE(Tree().Model().IndexOf(files).isValid());
    EXPECT_EQ(Tree().currentIndex(), Tree().Model().IndexOf(files));
    EXPECT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("claimed by colleague"), std::string::npos) << ShownErrors();
}

TEST_F(FolderBarTest, RemoveOfTheRootDoesNothing) {
    Tree().setCurrentIndex(Tree().model()->index(0, 0));
    EXPECT_FALSE(Enabled(ids::kRemove));
    EXPECT_FALSE(Enabled(ids::kDelete));
    bar->Commands().Dispatch(ids::kRemove);
    bar->Commands().Dispatch(ids::kDelete);
    // The root row is still the tree's single top row, and no question was put to the user.
    EXPECT_EQ(Tree().model()->rowCount(), 1);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(FolderBarTest, DeleteAsksFirstAndDeletesOnlyOnYes) {
    Oid lines = OidOf("Lines");
    Select(lines);
    const int refreshes = frame->refreshes;
    // Queued answers are used in order: the first dispatch gets No, the later one gets Yes.
    user.answers.push_back(platform::MessageResult::No);
    bar->Commands().Dispatch(ids::kDelete);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text,
              "This action will permanently delete the contents of this folder from the "
              "workspace.\nDo you want to continue ?");
    EXPECT_EQ(user.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(Store().Objects().Exists(lines));
    // Answering No changes neither the server nor the refresh count.
    EXPECT_EQ(frame->refreshes, refreshes);

    user.answers.push_back(platform::MessageResult::Yes);
    bar->Commands().Dispatch(ids::kDelete);
    EXPECT_FALSE(Store().Objects().Exists(lines));
    // Answering Yes deletes the folder and refreshes the frame exactly once. The tree is refreshed
    // before its row is checked.
    EXPECT_EQ(frame->refreshes, refreshes + 1);
    Refresh();
    EXPECT_FALSE(Tree().Model().IndexOf(lines).isValid());
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(FolderBarTest, AddFileFilesTheChosenFileInTheFolder) {
    Oid area = OidOf("Area 300 Separation");
    Select(area);
    const std::size_t before = Store().Folders().MemberOids(area).size();
    // dir is the fixture's directory; the file is written so the dialog's answer names a real
    // file.
    std::filesystem::path path = dir / "pump-curve.pdf";
    std::ofstream(path) << "curve";

    // An empty answer acts as a cancelled dialog, so the member count must not change.
    user.fileAnswers.push_back(std::nullopt);
    bar->Commands().Dispatch(ids::kAddFile);
    EXPECT_EQ(Store().Folders().MemberOids(area).size(), before) << "cancelled";

    user.fileAnswers.push_back(path.string());
    bar->Commands().Dispatch(ids::kAddFile);
    // Both dispatches asked for a file. The second request is checked for its caption, filter and
    // blank starting name.
    ASSERT_EQ(user.fileRequests.size(), 2u);
    EXPECT_EQ(user.fileRequests[1].caption, "Select File");
    EXPECT_EQ(user.fileRequests[1].filter, "All Files (*)");
    EXPECT_EQ(user.fileRequests[1].fileName, "");
    std::vector<Oid> members = Store().Folders().MemberOids(area);
    ASSERT_EQ(members.size(), before + 1) << ShownErrors();
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(FolderBarTest, AttributesOpensTheAttributesViewOfTheFolder) {
    Select(OidOf("Documents"));
    explorer.openedViews.clear();
    bar->Commands().Dispatch(ids::kAttributes);
    // Exactly one attributes view is opened, for the selected folder's oid.
    EXPECT_EQ(explorer.openedViews, (std::vector<std::pair<ViewKind, std::int32_t>>{
                                        {kAttributesViewKind, OidOf("Documents")}}));
}

TEST_F(FolderBarTest, PlantBreakdownCommandBuildsTheTemplateItemOfItsIndex) {
    Oid site = OidOf("Northfield Site");
    Select(site);
    bar->Commands().Dispatch(ids::kFirstPlantBreakdownItem);
    ASSERT_EQ(frame->newObjects.size(), 1u) << ShownErrors();
    // The first template item is built once, and its XML holds an info element.
    EXPECT_NE(frame->newObjects[0].second.find("<info"), std::string::npos);

    // An index past the folder's template items is reported.
    bar->Commands().Dispatch(ids::kLastPlantBreakdownItem);
    EXPECT_EQ(frame->newObjects.size(), 1u);
    EXPECT_EQ(ErrorsShown(), 1u);
}

TEST_F(FolderBarTest, ContextMenuHoldsTheEnabledCommandsAndTheNewMenu) {
    Select(OidOf("Area 100 Feed"));
    QMenu* menu = bar->BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->actions().isEmpty());
    // The first entry is the "&New" submenu, whose first action is the New Folder command,
    // enabled.
    QMenu* newMenu = menu->actions().front()->menu();
    ASSERT_NE(newMenu, nullptr);
    EXPECT_EQ(newMenu->title(), "&New");
    ASSERT_FALSE(newMenu->actions().isEmpty());
    EXPECT_EQ(newMenu->actions().front()->data().toInt(), ids::kNewFolder);
    EXPECT_EQ(newMenu->actions().front()->text(), "&Folder");
    EXPECT_TRUE(newMenu->actions().front()->isEnabled());
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << action->text();
    }
    EXPECT_TRUE(texts.contains("&Remove"));
    EXPECT_TRUE(texts.contains("Add &File..."));
    // Only enabled commands are listed; Submit is disabled for an ordinary folder in the enabling
    // table, so it is absent here.
    EXPECT_FALSE(texts.contains("&Submit"));
    EXPECT_TRUE(texts.contains("&Copy"));
    // PreparePopupMenu is expected twice: once for the submenu and once for the whole menu.
    EXPECT_EQ(explorer.preparedPopups, 2) << "the new menu and the whole menu";

    // The root takes new folders, and nothing that would take it away.
    Tree().setCurrentIndex(Tree().model()->index(0, 0));
    menu = bar->BuildContextMenu();
    texts.clear();
    for (QAction* action : menu->actions()) {
        texts << action->text();
    }
    EXPECT_FALSE(texts.contains("&Remove"));
    EXPECT_FALSE(texts.contains("&Copy"));
    EXPECT_TRUE(texts.contains("&New"));
}

// A workspace just created holds its root folder alone; the root must take its first folder.
class EmptyWorkspaceFolderBarTest : public FolderBarTest {
protected:
    // Creates a new workspace, closes the demo workspace, opens the new one and resends the
    // opening update. The tree then holds the root row alone, and the root is selected.
    void SetUp() override {
        FolderBarTest::SetUp();
        catalog->Create("Fresh Plant");
        frame->session.OnFileCloseWorkspace();
        frame->session.OpenAtStartup(std::string("Fresh Plant"));
        ASSERT_EQ(frame->session.workspaceName, "Fresh Plant") << ShownErrors();
        SendOpening(Tree());
        ASSERT_EQ(Tree().model()->rowCount(), 1);
        Tree().setCurrentIndex(Tree().model()->index(0, 0));
    }
};

TEST_F(EmptyWorkspaceFolderBarTest, TheRootOffersNewFolderInItsContextMenu) {
    QMenu* menu = bar->BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    // The menu must hold entries, since a menu without entries is not shown at all.
    ASSERT_FALSE(menu->isEmpty()) << "a menu without entries is not shown at all";
    QMenu* newMenu = menu->actions().front()->menu();
    ASSERT_NE(newMenu, nullptr);
    EXPECT_EQ(newMenu->title(), "&New");
    ASSERT_FALSE(newMenu->actions().isEmpty());
    EXPECT_EQ(newMenu->actions().front()->text(), "&Folder");
    EXPECT_TRUE(newMenu->actions().front()->isEnabled());
}

TEST_F(EmptyWorkspaceFolderBarTest, NewFolderOnTheRootFilesItInTheRoot) {
    ASSERT_TRUE(Enabled(ids::kNewFolder));
    bar->Commands().Dispatch(ids::kNewFolder);
    // Members are read from the store's root folder, which is where the new folder must land.
    std::vector<workspace_server::ObjectRecord> members =
        Store().Folders().Members(Store().RootFolder(), "Folder");
    ASSERT_EQ(members.size(), 1u) << ShownErrors();
    EXPECT_EQ(members[0].name, "New Folder");
    QModelIndex item = Tree().Model().IndexOf(members[0].oid);
    ASSERT_TRUE(item.isValid());
    // The new row sits directly under the root row, and its label opens for editing.
    EXPECT_EQ(item.parent(), Tree().model()->index(0, 0));
    EXPECT_TRUE(Tree().IsRenaming());
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(FolderBarTest, TreeFocusIsReported) {
    // Focus goes to a widget only in an active window, so the test waits until the bar's window is
    // active before setting focus.
    bar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bar.get()));
    Tree().setFocus();
    EXPECT_TRUE(bar->TreeHasFocus());
    Tree().clearFocus();
    EXPECT_FALSE(bar->TreeHasFocus());
}

} // namespace
