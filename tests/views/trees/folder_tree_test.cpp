/*
 * Tests the CVXFolderTree view together with its model. The tree is shown, filled by SendOpening,
 * and then driven through OnUpdate hints, expansions, label edits, mouse clicks and key presses.
 * The fixtures build on each other: FolderTreeTest builds and opens the tree, NewFolderNoticeTest
 * announces a folder created on the server, LabelEditTest opens the edit box, and KeyRoutingTest
 * places the tree in a window whose actions compete for the editing keys. The checks read the
 * model's OID index, the store behind Doc(), the explorer's opened views, and the frame's shown
 * folders and refresh count.
 */
#include "platform/text.h"
#include "tests/views/trees/tree_fixture.h"
#include "views/common/kind_icons.h"
#include "views/folder/tree/folder_tree_model.h"
#include "views/folder/tree/label_edit_delegate.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

using test_support::StandInView;
using test_support::TreeFixture;
using workspace_server::Oid;

class FolderTreeTest : public TreeFixture {
protected:
    // Builds the tree over the document and the explorer, then sends the opening reply that fills
    // its root and two levels below it.
    void SetUp() override {
        TreeFixture::SetUp();
        tree = std::make_unique<CVXFolderTree>(Doc(), explorer);
        // The tree is sized and shown because visualRect and the mouse clicks in the selection
        // test need real geometry.
        tree->resize(400, 600);
        tree->show();
        SendOpening(*tree);
    }
    void TearDown() override {
        // The tree is released before the fixture's teardown, so it never outlives the document
        // and explorer it was built with.
        tree.reset();
        TreeFixture::TearDown();
    }

    CFolderTreeModel& Model() { return tree->Model(); }
    // Root is row 0 at the top level, which is the workspace item. Item searches by a path of
    // labels, and IndexOf searches by OID.
    QModelIndex Root() { return Model().index(0, 0); }
    QModelIndex Item(const QStringList& path) { return Find(*tree, path); }
    QModelIndex IndexOf(Oid oid) { return Model().IndexOf(oid); }

    // Sends hint 9 as a refresh of every view does.
    void Refresh() { tree->OnUpdate(update_kinds::kRefresh, UpdateHint{-1, "", {}}); }

    std::unique_ptr<CVXFolderTree> tree;
};

TEST_F(FolderTreeTest, OpeningFillsTheRootAndTwoLevelsSortedByLabel) {
    ASSERT_EQ(Model().rowCount(), 1);
    QModelIndex root = Root();
    EXPECT_EQ(root.data().toString(), "Demo Plant");
    EXPECT_EQ(CFolderTreeModel::OidOf(root), 0);
    EXPECT_EQ(root.data(CFolderTreeModel::kImageRole).toInt(), kind_icons::kWorkspace);
    EXPECT_EQ(root.data(CFolderTreeModel::kSelectedImageRole).toInt(), kind_icons::kWorkspace);

    QStringList top = ChildLabels(root);
    EXPECT_TRUE(top.contains("Area 100 Feed"));
    EXPECT_TRUE(top.contains("Equipment by Type"));
    EXPECT_TRUE(top.contains("Documents"));
    EXPECT_EQ(top, Sorted(top));
    // The top-level row count must equal the number of FolderBase members of the store's root
    // folder, so each of them appears exactly once.
    EXPECT_EQ(
        top.size(),
        static_cast<int>(Store().Folders().Members(Store().RootFolder(), "FolderBase").size()));
    // The grandchildren came with the opening reply.
    QStringList types = ChildLabels(Item({"Equipment by Type"}));
    EXPECT_TRUE(types.contains("Pumps"));
    EXPECT_EQ(types, Sorted(types));
    // The OID index and the label-path search must reach the same grandchild index.
    EXPECT_EQ(IndexOf(OidOf("Pumps")), Item({"Equipment by Type", "Pumps"}));
    EXPECT_EQ(IndexOf(0), root);
    EXPECT_TRUE(explorer.openedViews.empty()) << "filling shows no folder";
    EXPECT_TRUE(frame->shownFolders.empty());
}

TEST_F(FolderTreeTest, ClosingTheWorkspaceEmptiesTheTree) {
    Oid pumps = OidOf("Pumps");
    frame->session.OnFileCloseWorkspace();
    // Closing the workspace in the session and then sending the closed hint empties the rows and
    // the OID index alike.
    tree->OnUpdate(update_kinds::kWorkspaceClosed, UpdateHint{});
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_FALSE(IndexOf(0).isValid());
    EXPECT_FALSE(IndexOf(pumps).isValid());
}

TEST_F(FolderTreeTest, ExpandingTwiceDoesNotDuplicateChildren) {
    QModelIndex types = Item({"Equipment by Type"});
    ASSERT_TRUE(types.isValid());
    const QStringList before = ChildLabels(types);
    // The expand, collapse and expand sequence checks that expanding a folder whose children are
    // already read appends no second copy of them.
    tree->expand(types);
    tree->collapse(types);
    tree->expand(types);
    EXPECT_EQ(ChildLabels(types), before);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(FolderTreeTest, ExpandingReadsTheNextLevelLazily) {
    Oid area = OidOf("Area 300 Separation");
    Oid outer = Doc().NewFolder("Folder", "Outer", area);
    Oid inner = Doc().NewFolder("Folder", "Inner", outer);
    Oid innermost = Doc().NewFolder("Folder", "Innermost", inner);
    ASSERT_GT(innermost, 0) << ShownErrors();
    Refresh();
    QModelIndex outerItem = IndexOf(outer);
    ASSERT_TRUE(outerItem.isValid());
    EXPECT_TRUE(IndexOf(innermost).isValid()) << "a refresh reads every folder it reaches";

    // A folder seen only as a grandchild shows an expand mark before its children are read.
    tree->OnUpdate(update_kinds::kWorkspaceChanged, UpdateHint{});
    // A fresh opening after the workspace-changed hint reads just two levels again: Area 300 and
    // its child Outer.
    SendOpening(*tree);
    QModelIndex areaItem = IndexOf(area);
    ASSERT_TRUE(areaItem.isValid());
    EXPECT_FALSE(IndexOf(inner).isValid());
    EXPECT_TRUE(Model().hasChildren(IndexOf(outer)));
    EXPECT_EQ(Model().rowCount(IndexOf(outer)), 0);
    // Expanding Area 300 reads two levels below it. Inner comes in under Outer, but Innermost does
    // not.
    tree->expand(areaItem);
    ASSERT_TRUE(IndexOf(inner).isValid());
    EXPECT_EQ(IndexOf(inner).parent(), IndexOf(outer));
    EXPECT_EQ(Model().rowCount(IndexOf(outer)), 1);
    EXPECT_TRUE(Model().canFetchMore(IndexOf(outer))) << "its own level below is still unread";
    EXPECT_FALSE(IndexOf(innermost).isValid());
    // Expanding Outer reads the level it still lacked, which brings Innermost in under Inner.
    tree->expand(IndexOf(outer));
    ASSERT_TRUE(IndexOf(innermost).isValid());
}

TEST_F(FolderTreeTest, AFolderRenamedOnTheServerShowsItsNewNameAfterItsParentIsRefreshed) {
    Oid pumps = OidOf("Pumps");
    Store().Objects().Rename(pumps, "Rotating Pumps", Author());
    // Renaming in the store alone does not reach the tree.
    EXPECT_EQ(IndexOf(pumps).data().toString(), "Pumps");

    // An object-changed hint for a folder of the tree gives it the new label and re-sorts it among
    // its siblings.
    tree->OnUpdate(update_kinds::kObjectChanged, UpdateHint{pumps, "", {}});
    EXPECT_EQ(IndexOf(pumps).data().toString(), "Rotating Pumps");
    QStringList types = ChildLabels(Item({"Equipment by Type"}));
    EXPECT_EQ(types, Sorted(types));
    EXPECT_EQ(types.count("Rotating Pumps"), 1);

    // An object that is no folder of the tree changes nothing.
    tree->OnUpdate(update_kinds::kObjectChanged, UpdateHint{OidOf("P-101A"), "", {}});
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(FolderTreeTest, RefreshRemovesDeletedFoldersAndAddsNewOnes) {
    Oid lines = OidOf("Lines");
    Oid temporary = Doc().NewFolder("Folder", "Temporary", OidOf("Area 100 Feed"));
    Oid nested = Doc().NewFolder("Folder", "Nested", temporary);
    ASSERT_GT(nested, 0) << ShownErrors();
    Refresh();
    ASSERT_TRUE(IndexOf(temporary).isValid());
    ASSERT_TRUE(IndexOf(nested).isValid());
    EXPECT_EQ(IndexOf(nested).parent(), IndexOf(temporary));

    // The second round deletes Lines and Temporary with its child, adds a new top-level folder
    // that has a child, and renames Motors, all before a single refresh.
    ASSERT_EQ(Doc().DeleteFoldersOnly(lines), S_OK) << ShownErrors();
    ASSERT_EQ(Doc().DeleteFoldersOnly(temporary), S_OK) << ShownErrors();
    Oid utilities = Doc().NewFolder("Folder", "area 400 Utilities", 0);
    Oid water = Doc().NewFolder("Folder", "Cooling Water", utilities);
    ASSERT_GT(water, 0) << ShownErrors();
    Store().Objects().Rename(OidOf("Motors"), "Drivers", Author());
    Refresh();

    EXPECT_FALSE(IndexOf(lines).isValid());
    EXPECT_FALSE(IndexOf(temporary).isValid());
    EXPECT_FALSE(IndexOf(nested).isValid()) << "a deleted branch leaves the index whole";
    EXPECT_FALSE(ChildLabels(Root()).contains("Lines"));
    ASSERT_TRUE(IndexOf(utilities).isValid());
    EXPECT_EQ(IndexOf(utilities).parent(), Root());
    EXPECT_EQ(IndexOf(water).parent(), IndexOf(utilities));
    QStringList top = ChildLabels(Root());
    EXPECT_EQ(top, Sorted(top));
    // The lower-case "area 400 Utilities" lands right after "Area 300 Separation", so the sort
    // ignores letter case.
    EXPECT_EQ(top.indexOf("area 400 Utilities"), top.indexOf("Area 300 Separation") + 1);
    EXPECT_EQ(IndexOf(OidOf("Drivers")).data().toString(), "Drivers");
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(FolderTreeTest, ServerEventRelabelsKnownFoldersAndInsertsUnderKnownParents) {
    Oid lines = OidOf("Lines");
    Oid area = OidOf("Area 200 Reaction");
    // The event holds four folder elements: a known folder to relabel, a new folder under a known
    // parent, one whose parent the tree lacks, and one with no ID.
    std::string text =
        platform::Format("<Event><Folder Name=\"Piping Lines\" ID=\"%d\" ParentID=\"0\"/>"
                         "<Folder Name=\"Reactor Loop\" ID=\"90001\" ParentID=\"%d\"/>"
                         "<Folder Name=\"Orphan\" ID=\"90002\" ParentID=\"90999\"/>"
                         "<Folder Name=\"No identity\"/></Event>",
                         lines, area);
    pugi::xml_document event;
    ASSERT_TRUE(platform::LoadXml(text, event));
    tree->OnUpdate(update_kinds::kServerEvent, UpdateHint{-1, "", event});

    EXPECT_EQ(IndexOf(lines).data().toString(), "Piping Lines");
    QModelIndex loop = IndexOf(90001);
    ASSERT_TRUE(loop.isValid());
    EXPECT_EQ(loop.data().toString(), "Reactor Loop");
    EXPECT_EQ(loop.parent(), IndexOf(area));
    EXPECT_EQ(loop.data(CFolderTreeModel::kImageRole).toInt(), kind_icons::kFolder);
    EXPECT_EQ(loop.data(CFolderTreeModel::kSelectedImageRole).toInt(), kind_icons::kFolderOpen);
    // The orphan is not inserted because its parent is not in the tree.
    EXPECT_FALSE(IndexOf(90002).isValid());
    EXPECT_EQ(Root().data().toString(), "Demo Plant") << "an element without an ID is skipped";
    QStringList top = ChildLabels(Root());
    EXPECT_EQ(top, Sorted(top));
}

// path is a label path from the root, empty for the root item itself, paired with the image and
// selected image it must show.
struct ImageCase {
    QStringList path;
    int image;
    int selectedImage;
};

class FolderImagesTest : public FolderTreeTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(FolderImagesTest, ImagesFollowTheFolderClass) {
    // An empty path selects the root item, since Item takes only labels below it.
    QModelIndex item = GetParam().path.isEmpty() ? Root() : Item(GetParam().path);
    ASSERT_TRUE(item.isValid()) << GetParam().path.join("/").toStdString();
    EXPECT_EQ(item.data(CFolderTreeModel::kImageRole).toInt(), GetParam().image);
    EXPECT_EQ(item.data(CFolderTreeModel::kSelectedImageRole).toInt(), GetParam().selectedImage);
}

// In the two nested cases, the child expects the same pair of images as its top-level parent.
INSTANTIATE_TEST_SUITE_P(
    Classes, FolderImagesTest,
    ::testing::Values(ImageCase{{}, 8, 8}, ImageCase{{"Lines"}, 0, 1},
                      ImageCase{{"Documents"}, 14, 15}, ImageCase{{"Northfield Site"}, 12, 13},
                      ImageCase{{"Northfield Site", "Gas Plant"}, 12, 13},
                      ImageCase{{"Plant Breakdown Templates"}, 10, 11},
                      ImageCase{{"Plant Breakdown Templates", "Standard Breakdown"}, 10, 11},
                      ImageCase{{"Released Documents and Data"}, 0, 1}));

class NewFolderNoticeTest : public FolderTreeTest {
protected:
    // A folder created on the server and announced as the folder view announces it.
    QModelIndex Announce(Oid parent, const char* className = "Folder") {
        // The folder is first created in the store, so the hint announces an OID the server really
        // holds.
        Oid created = Doc().NewFolder(className, "New Folder", parent);
        EXPECT_GT(created, 0) << ShownErrors();
        tree->setCurrentIndex(IndexOf(parent));
        pugi::xml_document notice;
        EXPECT_TRUE(platform::LoadXml(
            platform::Format("<info class=\"%s\" label=\"New Folder\"/>", className), notice));
        // The hint carries the new OID, and the notice carries its class and label, which the tree
        // uses to insert the item and pick its images.
        tree->OnUpdate(update_kinds::kNewFolder, UpdateHint{created, "", notice});
        return IndexOf(created);
    }
};

TEST_F(NewFolderNoticeTest, InsertsInSortedPlaceAndOpensTheLabelForEditing) {
    Oid area = OidOf("Area 100 Feed");
    Doc().NewFolder("Folder", "Alpha", area);
    Doc().NewFolder("Folder", "Zulu", area);
    QModelIndex item = Announce(area);
    ASSERT_TRUE(item.isValid());
    EXPECT_EQ(item.parent(), IndexOf(area));
    EXPECT_EQ(ChildLabels(IndexOf(area)), (QStringList{"Alpha", "New Folder", "Zulu"}));
    // The parent is expanded, and the new item is made current with the edit box open on its
    // label.
    EXPECT_TRUE(tree->isExpanded(IndexOf(area)));
    EXPECT_EQ(tree->currentIndex(), item);
    EXPECT_TRUE(tree->IsRenaming());
    ASSERT_NE(tree->LabelEditor(), nullptr);
    EXPECT_EQ(tree->LabelEditor()->text(), "New Folder");

    // Escape closes the edit box and keeps the announced name, in the tree and in the store alike.
    QTest::keyClick(tree->LabelEditor(), Qt::Key_Escape);
    EXPECT_EQ(tree->LabelEditor(), nullptr);
    EXPECT_FALSE(tree->IsRenaming());
    EXPECT_EQ(item.data().toString(), "New Folder");
    EXPECT_EQ(Store().Objects().Get(CFolderTreeModel::OidOf(item)).name, "New Folder");
}

TEST_F(NewFolderNoticeTest, TakesTheImagesOfTheAnnouncedClass) {
    QModelIndex item = Announce(OidOf("Area 100 Feed"), "DocumentFolder");
    ASSERT_TRUE(item.isValid());
    // The class named in the notice picks the images, so a DocumentFolder shows the document
    // folder image.
    EXPECT_EQ(item.data(CFolderTreeModel::kImageRole).toInt(), kind_icons::kDocumentFolder);
}

class LabelEditTest : public FolderTreeTest {
protected:
    // Selects the item, opens the edit box on its label and returns that box, which is null if
    // none was opened.
    QLineEdit* StartEditing(QModelIndex item) {
        tree->setCurrentIndex(item);
        tree->StartRenaming(item);
        return tree->LabelEditor();
    }
};

TEST_F(LabelEditTest, ConfirmedTextRenamesOnTheServerAndSorts) {
    Oid lines = OidOf("Lines");
    QLineEdit* editor = StartEditing(IndexOf(lines));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(tree->IsRenaming());
    // The refresh count is recorded so the test can check that a committed rename refreshes the
    // views.
    const int refreshesBefore = frame->refreshes;
    editor->setText("Area 150 Piping");
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit box commits from the event loop.
    QCoreApplication::processEvents();

    EXPECT_EQ(IndexOf(lines).data().toString(), "Area 150 Piping");
    EXPECT_EQ(Store().Objects().Get(lines).name, "Area 150 Piping");
    QStringList top = ChildLabels(Root());
    // The label is re-sorted after the commit, which puts "Area 150 Piping" right after "Area 100
    // Feed".
    EXPECT_EQ(top.indexOf("Area 150 Piping"), top.indexOf("Area 100 Feed") + 1);
    EXPECT_FALSE(tree->IsRenaming());
    EXPECT_GT(frame->refreshes, refreshesBefore) << "the rename refreshes the views";
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(LabelEditTest, EmptyOrCancelledTextChangesNothing) {
    Oid lines = OidOf("Lines");
    QLineEdit* editor = StartEditing(IndexOf(lines));
    ASSERT_NE(editor, nullptr);
    // An empty label committed with Return leaves the name unchanged in the tree and the store,
    // and it ends the edit.
    editor->setText("");
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit box commits from the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(IndexOf(lines).data().toString(), "Lines");
    EXPECT_EQ(Store().Objects().Get(lines).name, "Lines");
    EXPECT_FALSE(tree->IsRenaming());

    editor = StartEditing(IndexOf(lines));
    ASSERT_NE(editor, nullptr);
    editor->setText("Something else");
    // Escape drops the edited text without committing it.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(IndexOf(lines).data().toString(), "Lines");
    EXPECT_EQ(Store().Objects().Get(lines).name, "Lines");
    EXPECT_FALSE(tree->IsRenaming());
}

TEST_F(LabelEditTest, DeleteKeyGoesToTheEditBoxOnlyWhileEditing) {
    // Outside of editing there is no edit box, so the Delete key is not passed on.
    EXPECT_FALSE(tree->PassDeleteToLabelEdit());
    QLineEdit* editor = StartEditing(IndexOf(OidOf("Lines")));
    ASSERT_NE(editor, nullptr);
    // With the cursor at the start and nothing selected, the passed Delete removes the first
    // letter, so "Lines" becomes "ines".
    editor->setCursorPosition(0);
    editor->deselect();
    EXPECT_TRUE(tree->PassDeleteToLabelEdit());
    EXPECT_EQ(editor->text(), "ines");
}

// The tree in a window whose shortcuts Copy, Cut, Undo and Escape would take the keys.
class KeyRoutingTest : public LabelEditTest {
protected:
    // Moves the tree into a window whose actions carry the same keys as shortcuts, then waits
    // until that window is active so the shortcuts can fire.
    void SetUp() override {
        LabelEditTest::SetUp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        tree->hide();
        layout->addWidget(tree.get());
        for (QKeySequence key :
             {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_X),
              QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::Key_Escape),
              QKeySequence(Qt::Key_Return)}) {
            auto* action = new QAction(window.get());
            action->setShortcut(key);
            window->addAction(action);
            // Each shortcut that fires increments shortcutsRun, so a count of zero means the edit
            // box took the key.
            QObject::connect(action, &QAction::triggered, [this] { ++shortcutsRun; });
        }
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        // The tree is unparented first, because the window deletes its child widgets and would
        // otherwise delete the tree that the unique_ptr still owns.
        tree->setParent(nullptr);
        window.reset();
        LabelEditTest::TearDown();
    }

    std::unique_ptr<QWidget> window;
    int shortcutsRun = 0;
};

TEST_F(KeyRoutingTest, EditingKeysReachTheEditBoxBeforeShortcuts) {
    QLineEdit* editor = StartEditing(IndexOf(OidOf("Lines")));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());
    editor->selectAll();
    // Cut and undo act on the text in the edit box instead of triggering the window's actions.
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "Lines");
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(shortcutsRun, 0);
    // Escape closes the edit box without triggering the window's Escape action.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(shortcutsRun, 0);
    EXPECT_EQ(tree->LabelEditor(), nullptr);

    // Without an edit box the window's shortcuts take the same keys.
    tree->setFocus();
    // With focus back on the tree, Ctrl+C reaches the window's action, exactly once.
    QTest::keyClick(tree.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(shortcutsRun, 1);
}

TEST(LabelEditKeys, EditBoxKeysAreTheEditingOnes) {
    // Ctrl-modified clipboard keys, Insert, bare modifier keys and keypad Enter count as edit box
    // keys. A plain letter, F5 and Ctrl+A do not.
    EXPECT_TRUE(LabelEditDelegate::IsEditBoxKey(Qt::Key_V, Qt::ControlModifier));
    EXPECT_TRUE(LabelEditDelegate::IsEditBoxKey(Qt::Key_Insert, Qt::NoModifier));
    EXPECT_TRUE(LabelEditDelegate::IsEditBoxKey(Qt::Key_Shift, Qt::ShiftModifier));
    EXPECT_TRUE(LabelEditDelegate::IsEditBoxKey(Qt::Key_Control, Qt::ControlModifier));
    EXPECT_TRUE(LabelEditDelegate::IsEditBoxKey(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_FALSE(LabelEditDelegate::IsEditBoxKey(Qt::Key_V, Qt::NoModifier));
    EXPECT_FALSE(LabelEditDelegate::IsEditBoxKey(Qt::Key_F5, Qt::NoModifier));
    EXPECT_FALSE(LabelEditDelegate::IsEditBoxKey(Qt::Key_A, Qt::ControlModifier));
}

TEST_F(FolderTreeTest, SelectingAFolderShowsItAndOpensAFolderViewWhenNoneIsOpen) {
    Oid lines = OidOf("Lines");
    // With no folder view set, selecting a folder asks the explorer to open one and shows the
    // folder in the frame.
    tree->setCurrentIndex(IndexOf(lines));
    ASSERT_EQ(explorer.openedViews.size(), 1u);
    EXPECT_EQ(explorer.openedViews[0], std::make_pair(kFolderViewKind, 0));
    EXPECT_EQ(frame->shownFolders, (std::vector<std::int32_t>{lines}));

    StandInView view(Doc(), explorer, kFolderViewKind);
    // Once a folder view is set, a new selection shows its folder without opening another view.
    tree->SetFolderView(&view);
    Oid pumps = OidOf("Pumps");
    tree->setCurrentIndex(IndexOf(pumps));
    EXPECT_EQ(explorer.openedViews.size(), 1u);
    EXPECT_EQ(frame->shownFolders, (std::vector<std::int32_t>{lines, pumps}));

    // A click on the selected folder shows it again; a click that selects shows it once.
    QRect pumpsRect = tree->visualRect(IndexOf(pumps));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pumpsRect.center());
    EXPECT_EQ(frame->shownFolders, (std::vector<std::int32_t>{lines, pumps, pumps}));
    QRect linesRect = tree->visualRect(IndexOf(lines));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, linesRect.center());
    EXPECT_EQ(frame->shownFolders, (std::vector<std::int32_t>{lines, pumps, pumps, lines}));
}

TEST_F(FolderTreeTest, ShowFolderHintExpandsAndSelects) {
    Oid types = OidOf("Equipment by Type");
    // The show-folder hint expands the folder, makes it current and shows it once.
    tree->OnUpdate(update_kinds::kShowFolder, UpdateHint{types, "", {}});
    EXPECT_TRUE(tree->isExpanded(IndexOf(types)));
    EXPECT_EQ(tree->currentIndex(), IndexOf(types));
    EXPECT_EQ(frame->shownFolders, (std::vector<std::int32_t>{types}));
    // An OID that the tree lacks leaves the current folder where it was.
    tree->OnUpdate(update_kinds::kShowFolder, UpdateHint{123456, "", {}});
    EXPECT_EQ(tree->currentIndex(), IndexOf(types));
}

TEST_F(FolderTreeTest, SelectedFolderNamesItsTopLevelAncestor) {
    // Nothing is selected yet, so no folder is given.
    EXPECT_FALSE(tree->SelectedFolder());
    tree->setCurrentIndex(IndexOf(OidOf("Pumps")));
    std::optional<TreeFolder> pumps = tree->SelectedFolder();
    ASSERT_TRUE(pumps);
    EXPECT_EQ(pumps->oid, OidOf("Pumps"));
    EXPECT_EQ(pumps->name, "Pumps");
    EXPECT_FALSE(pumps->isRoot);
    EXPECT_EQ(pumps->topLevelLabel, "Equipment by Type");

    tree->setCurrentIndex(IndexOf(OidOf("Lines")));
    // Lines sits directly under the root, so it is its own top-level ancestor.
    EXPECT_EQ(tree->SelectedFolder()->topLevelLabel, "Lines");

    tree->setCurrentIndex(Root());
    std::optional<TreeFolder> root = tree->SelectedFolder();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isRoot);
    EXPECT_EQ(root->oid, 0);
    EXPECT_EQ(root->topLevelLabel, "");
}

TEST_F(FolderTreeTest, PutFolderUpdatesAKnownOidInsteadOfInsertingIt) {
    Oid lines = OidOf("Lines");
    const int before = Model().rowCount(Root());
    // Putting an OID the model already holds relabels that row in place, and the row count stays
    // the same.
    QModelIndex item = Model().PutFolder("Lines Renamed", 0, 1, lines, Root());
    EXPECT_EQ(item, IndexOf(lines));
    EXPECT_EQ(Model().rowCount(Root()), before);
    EXPECT_EQ(item.data().toString(), "Lines Renamed");

    // A new OID is inserted among the root's rows and entered in the OID index.
    QModelIndex added = Model().PutFolder("aaa first", 0, 1, 77777, Root());
    EXPECT_EQ(Model().index(0, 0, Root()), added) << "sorted without regard to letter case";
    EXPECT_EQ(IndexOf(77777), added);
}

} // namespace
