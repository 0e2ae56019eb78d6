/*
 * Tests CFolderTreeModel on its own: it is filled from the two-level reply that GetSubFolders
 * gives for the root, and no view drives any fetch. The base fixture checks lazy fetching, a
 * failed fetch, the empty workspace and the roles that data answers. The derived fixture runs its
 * tests under QAbstractItemModelTester and adds checks of the OID index, sibling order, renames,
 * removals, reconciling with the server, server events and the single mark. Most tests end by
 * expecting no shown errors, which TreeFixture counts.
 */
#include "platform/text.h"
#include "tests/views/trees/tree_fixture.h"
#include "views/common/kind_icons.h"
#include "views/folder/tree/folder_tree_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <functional>
#include <memory>

namespace {

using test_support::TreeFixture;
using workspace_server::Oid;

// The model alone, filled as the opening of the workspace fills it: no view fetches.
class FolderTreeModelTest : public TreeFixture {
protected:
    // Reads the root's sub-folders two levels deep, as opening the workspace does, and fills a new
    // model from that reply. A failed read or unparsable XML stops the test before its body runs.
    void SetUp() override {
        TreeFixture::SetUp();
        std::string text;
        ASSERT_EQ(Doc().GetSubFolders(0, 2, text), S_OK) << ShownErrors();
        // The parsed reply is kept in the fixture so that tests can call Fill again from the same
        // root element.
        ASSERT_TRUE(platform::LoadXml(text, opening));
        model = std::make_unique<CFolderTreeModel>(Doc());
        model->Fill(opening.document_element());
    }
    // The model is released before the fixture's own teardown, so it never outlives the document
    // it was built over.
    void TearDown() override {
        model.reset();
        TreeFixture::TearDown();
    }

    // These shorthands look a folder up through the model's OID index rather than by its position
    // in the tree.
    QModelIndex IndexOf(Oid oid) const { return model->IndexOf(oid); }
    QString Label(Oid oid) const { return IndexOf(oid).data().toString(); }
    QStringList LabelsBelow(Oid oid) const { return ChildLabels(IndexOf(oid)); }

    // This is the opening reply, read before any test body adds folders on the server.
    pugi::xml_document opening;
    std::unique_ptr<CFolderTreeModel> model;
};

TEST_F(FolderTreeModelTest, FetchingReadsAFolderOnceAndTellsWhichFoldersAreChildless) {
    Oid area = OidOf("Area 300 Separation");
    Oid outer = Doc().NewFolder("Folder", "Outer", area);
    Oid inner = Doc().NewFolder("Folder", "Inner", outer);
    ASSERT_GT(inner, 0) << ShownErrors();
    // The refill uses the reply read before Outer and Inner existed, so those two folders can
    // reach the model only through a fetch of Area 300.
    model->Fill(opening.document_element());
    // Known as a grandchild only: it may have sub-folders, none is read yet.
    Oid unread = OidOf("Pumps");
    EXPECT_TRUE(model->hasChildren(IndexOf(unread)));
    EXPECT_TRUE(model->canFetchMore(IndexOf(unread)));
    EXPECT_FALSE(model->canFetchMore(IndexOf(CFolderTreeModel::kRootOid)))
        << "the opening reply is the root's own fetch";

    ASSERT_TRUE(model->canFetchMore(IndexOf(area)));
    // One fetch of Area 300 reads two levels: its children and each child's children. That is why
    // Inner already appears under Outer.
    model->fetchMore(IndexOf(area));
    EXPECT_FALSE(model->canFetchMore(IndexOf(area)));
    EXPECT_EQ(LabelsBelow(area).count("Outer"), 1);
    EXPECT_EQ(LabelsBelow(outer), QStringList{"Inner"}) << "two levels come with one request";
    EXPECT_TRUE(model->hasChildren(IndexOf(inner))) << "seen as a grandchild: not read";
    EXPECT_TRUE(model->canFetchMore(IndexOf(inner)));
    // Inner's own level is read only now, and it comes back empty. Only after this read does
    // hasChildren turn false.
    model->fetchMore(IndexOf(inner));
    EXPECT_FALSE(model->hasChildren(IndexOf(inner))) << "read, and it has none";
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(FolderTreeModelTest, AFailedFetchIsShownAndLeftToTheNextExpansion) {
    // The test puts a folder in by hand under the root so that its fetch fails and shows exactly
    // one error.
    QModelIndex ghost = model->PutFolder("Ghost", kind_icons::kFolder, kind_icons::kFolderOpen,
                                         987654, IndexOf(CFolderTreeModel::kRootOid));
    model->fetchMore(ghost);
    EXPECT_EQ(ErrorsShown(), 1u);
    EXPECT_EQ(model->rowCount(IndexOf(987654)), 0);
    // The failed folder keeps no rows but stays fetchable, so the next expansion tries the read
    // again.
    EXPECT_TRUE(model->canFetchMore(IndexOf(987654)));
}

TEST_F(FolderTreeModelTest, WithoutAWorkspaceTheModelIsEmpty) {
    // The session closes the workspace first, and then a null node is given to Fill, which leaves
    // the model with no root at all.
    frame->session.OnFileCloseWorkspace();
    model->Fill(pugi::xml_node());
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(model->hasChildren());
    EXPECT_FALSE(IndexOf(CFolderTreeModel::kRootOid).isValid());
    EXPECT_FALSE(model->FolderAt(QModelIndex()));
}

TEST_F(FolderTreeModelTest, DataAnswersItsRolesOnly) {
    QModelIndex pumps = IndexOf(OidOf("Pumps"));
    EXPECT_EQ(pumps.data(Qt::DisplayRole).toString(), "Pumps");
    EXPECT_EQ(pumps.data(Qt::EditRole).toString(), "Pumps");
    EXPECT_EQ(pumps.data(CFolderTreeModel::kOidRole).toInt(), OidOf("Pumps"));
    EXPECT_FALSE(pumps.data(Qt::DecorationRole).value<QIcon>().isNull());
    // A background is given only while a folder holds the mark, as OneFolderAtATimeIsMarked shows,
    // so an unmarked folder answers nothing for it.
    EXPECT_FALSE(pumps.data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(pumps.data(Qt::ToolTipRole).isValid());
    EXPECT_TRUE(pumps.flags().testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(model->columnCount(), 1);
}

// The model under the item model tester: every change keeps the tree consistent, the
// persistent indexes of views among it.
class CheckedFolderTreeModelTest : public FolderTreeModelTest {
protected:
    void SetUp() override {
        FolderTreeModelTest::SetUp();
        // The tester walks the whole tree, fetching every folder as a view expanding it would.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // The tester is dropped before the base teardown resets the model it watches.
    void TearDown() override {
        tester.reset();
        FolderTreeModelTest::TearDown();
    }

    // Every folder below `parent`, with its index checked against the OID index.
    void ExpectIndexed(const QModelIndex& parent, int& folders) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            QModelIndex child = model->index(row, 0, parent);
            // Each child's OID must map back to this same index, so the OID index and the rows
            // agree after every change a test makes.
            EXPECT_EQ(IndexOf(CFolderTreeModel::OidOf(child)), child)
                << child.data().toString().toStdString();
            EXPECT_EQ(child.parent(), parent);
            ++folders;
            // The walk is depth-first, and folders counts every row visited at any depth.
            ExpectIndexed(child, folders);
        }
        QStringList labels = ChildLabels(parent);
        // Sibling labels must already be in the fixture's sorted order, which ignores letter case
        // (see PutFolderUpdatesAKnownOidInsteadOfInsertingIt).
        EXPECT_EQ(labels, Sorted(labels));
    }

    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(CheckedFolderTreeModelTest, EveryFolderIsFoundByItsOidAndSorted) {
    int folders = 0;
    ExpectIndexed(QModelIndex(), folders);
    // This is a lower bound on the folder count, and the tester's walk is what read the folders
    // below the two opening levels.
    EXPECT_GT(folders, 20);
    EXPECT_TRUE(IndexOf(OidOf("Standard Breakdown")).isValid()) << "fetched to the bottom";
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(CheckedFolderTreeModelTest, FolderAtNamesTheRootAndTheTopLevelAncestor) {
    // For the root, FolderAt gives the workspace name and an empty top-level label.
    std::optional<TreeFolder> root = model->FolderAt(IndexOf(0));
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isRoot);
    EXPECT_EQ(root->name, "Demo Plant");
    EXPECT_EQ(root->topLevelLabel, "");
    std::optional<TreeFolder> gasPlant = model->FolderAt(IndexOf(OidOf("Gas Plant")));
    ASSERT_TRUE(gasPlant);
    EXPECT_FALSE(gasPlant->isRoot);
    EXPECT_EQ(gasPlant->oid, OidOf("Gas Plant"));
    // Gas Plant lies below Northfield Site, which sits directly under the root, so that label is
    // its top-level one.
    EXPECT_EQ(gasPlant->topLevelLabel, "Northfield Site");
}

TEST_F(CheckedFolderTreeModelTest, RenamingMovesTheFolderToItsSortedPlace) {
    struct Case {
        const char* name;
        // expectedRow maps the root's row count to the row the renamed folder must reach. A value
        // of -1 skips the row check.
        std::function<int(int rows)> expectedRow;
    };
    const Case cases[] = {
        {"aaa Lines", [](int) { return 0; }},
        {"zzz Lines", [](int rows) { return rows - 1; }},
        {"Lines", [](int) { return -1; }}, // back among the others
    };
    Oid lines = OidOf("Lines");
    // The persistent index stands for a view's hold on the row, and Rename must carry it along to
    // the new row rather than invalidate it.
    const QPersistentModelIndex kept(IndexOf(lines));
    const QModelIndex root = IndexOf(0);
    for (const Case& c : cases) {
        model->Rename(IndexOf(lines), c.name);
        EXPECT_EQ(Store().Objects().Get(lines).name, c.name);
        EXPECT_EQ(kept, IndexOf(lines)) << c.name << ": a view's index follows the move";
        EXPECT_EQ(kept.data().toString(), c.name);
        // For example, with 12 root rows the case "zzz Lines" must end at row 11, the last one.
        if (int row = c.expectedRow(model->rowCount(root)); row >= 0) {
            EXPECT_EQ(kept.row(), row) << c.name;
        }
        QStringList labels = ChildLabels(root);
        EXPECT_EQ(labels, Sorted(labels)) << c.name;
    }
    // An empty name is ignored by both the model and the store.
    model->Rename(IndexOf(lines), "");
    EXPECT_EQ(Label(lines), "Lines") << "an empty name changes nothing";
    EXPECT_EQ(Store().Objects().Get(lines).name, "Lines");
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(CheckedFolderTreeModelTest, RemovingAFolderForgetsItsWholeBranch) {
    Oid types = OidOf("Equipment by Type");
    Oid pumps = OidOf("Pumps");
    // Pumps lies below Equipment by Type, so its persistent index shows that removing a folder
    // also drops its descendants.
    const QPersistentModelIndex pumpsKept(IndexOf(pumps));
    const int before = model->rowCount(IndexOf(0));
    model->RemoveFolder(IndexOf(types));
    EXPECT_EQ(model->rowCount(IndexOf(0)), before - 1);
    EXPECT_FALSE(IndexOf(types).isValid());
    EXPECT_FALSE(IndexOf(pumps).isValid());
    EXPECT_FALSE(pumpsKept.isValid());
    model->RemoveFolder(QModelIndex()); // nothing to remove
    int folders = 0;
    // The rows that remain must still agree with the OID index and stay sorted.
    ExpectIndexed(QModelIndex(), folders);
}

TEST_F(CheckedFolderTreeModelTest, ReconcilingFollowsTheServer) {
    Oid lines = OidOf("Lines");
    Oid feed = OidOf("Area 100 Feed");
    // Without sub-folders: the tester would fetch them in the middle of the insertion's
    // notice (the view test of the refresh reads a new branch).
    Oid added = Doc().NewFolder("Folder", "0 First", feed);
    ASSERT_GT(added, 0) << ShownErrors();
    // The server is changed behind the model's back: Lines is deleted, a folder is added under
    // Area 100 Feed, and Motors is renamed. Reconcile must then drop, add and relabel.
    ASSERT_EQ(Doc().DeleteFoldersOnly(lines), S_OK) << ShownErrors();
    Store().Objects().Rename(OidOf("Motors"), "Drivers", Author());
    // The index is taken before reconciling, while the model still shows Motors. This works
    // because the helper finds the folder by OID, not by label.
    const QPersistentModelIndex motors(IndexOf(OidOf("Drivers")));

    // Reconciling from the root reads the server again and brings the model in line with it
    // without a new Fill.
    model->Reconcile(IndexOf(0));
    EXPECT_FALSE(IndexOf(lines).isValid());
    EXPECT_EQ(IndexOf(added).parent(), IndexOf(feed));
    // The label "0 First" was chosen so that it sorts first among Area 100 Feed's children.
    EXPECT_EQ(IndexOf(added).row(), 0);
    EXPECT_FALSE(model->hasChildren(IndexOf(added)));
    EXPECT_EQ(motors.data().toString(), "Drivers");
    int folders = 0;
    ExpectIndexed(QModelIndex(), folders);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(CheckedFolderTreeModelTest, AServerEventRelabelsAndInsertsInSortedPlaces) {
    Oid lines = OidOf("Lines");
    Oid area = OidOf("Area 200 Reaction");
    pugi::xml_document event;
    // The event relabels Lines, which stays under the root, and adds an OID the model has never
    // seen under Area 200 Reaction.
    ASSERT_TRUE(platform::LoadXml(
        platform::Format("<Event><Folder Name=\"AAA Lines\" ID=\"%d\" ParentID=\"0\"/>"
                         "<Folder Name=\"Loop\" ID=\"90001\" ParentID=\"%d\"/></Event>",
                         lines, area),
        event));
    model->ReadEvent(event.document_element());
    // The new label "AAA Lines" moves the folder to the top of the root's rows.
    EXPECT_EQ(IndexOf(lines).row(), 0);
    EXPECT_EQ(Label(90001), "Loop");
    EXPECT_EQ(IndexOf(90001).parent(), IndexOf(area));
    // A folder that arrives by an event takes the plain folder image.
    EXPECT_EQ(IndexOf(90001).data(CFolderTreeModel::kImageRole).toInt(), kind_icons::kFolder);
    int folders = 0;
    ExpectIndexed(QModelIndex(), folders);
}

TEST_F(CheckedFolderTreeModelTest, OneFolderAtATimeIsMarked) {
    Oid lines = OidOf("Lines");
    Oid pumps = OidOf("Pumps");
    // The spy counts dataChanged, so the test can check how many rows each mark change repaints.
    QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
    const QBrush brush(Qt::yellow);
    model->MarkFolder(lines, brush);
    EXPECT_EQ(IndexOf(lines).data(Qt::BackgroundRole).value<QBrush>(), brush);
    model->MarkFolder(pumps, brush);
    EXPECT_FALSE(IndexOf(lines).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(IndexOf(pumps).data(Qt::BackgroundRole).value<QBrush>(), brush);
    // Passing nullopt clears the mark and sets none.
    model->MarkFolder(std::nullopt, brush);
    EXPECT_FALSE(IndexOf(pumps).data(Qt::BackgroundRole).isValid());
    // Each change repaints the folder that lost the mark and the one that took it.
    EXPECT_EQ(changes.count(), 4);
}

} // namespace
