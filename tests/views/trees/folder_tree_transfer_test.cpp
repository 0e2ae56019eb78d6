/*
 * Exercises copy, paste and file drops on the folder tree of a folder bar built over the demo
 * workspace. Each test selects tree items through the fixture's label path lookup, then drives the
 * bar's command table or its transfer object and checks the paste data text, the clipboard, the
 * store's folder members or the messages shown to the user. The in-memory clipboard is installed
 * before the bar is made and removed after the bar is destroyed.
 */
#include "platform/clipboard.h"
#include "tests/views/trees/tree_fixture.h"
#include "views/common/view_command_ids.h"
#include "views/folder/transfer/paste_data.h"
#include "views/folder/tree/folder_bar.h"
#include "views/folder/tree/folder_tree_transfer.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace test_support;
namespace ids = view_command_ids;

class FolderTreeTransferTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        // Installed before the bar is made, so the bar's clipboard reads and writes from its first
        // moment go to this in-memory clipboard.
        platform::SetClipboard(&clipboard);
        bar = std::make_unique<CVXFolderBar>(Doc(), explorer);
        // Fills the tree with the root's sub-folders two levels deep, as opening the workspace
        // does, so the folders the tests select can be found.
        SendOpening(bar->Tree());
    }
    void TearDown() override {
        // The bar goes first, the reverse of SetUp, so the clipboard is still set while the bar is
        // destroyed.
        bar.reset();
        platform::SetClipboard(nullptr);
        TreeFixture::TearDown();
    }

    void Select(const QStringList& path) {
        QModelIndex item = Find(bar->Tree(), path);
        // A failure returns from Select only, not from the calling test, which then goes on with
        // the previous selection.
        ASSERT_TRUE(item.isValid()) << path.join("/").toStdString();
        bar->Tree().setCurrentIndex(item);
    }
    // Asks the command table for the command's state, as a menu update would, without running it.
    bool Enabled(int id) { return bar->Commands().Update(id).enabled; }

    platform::MemoryClipboard clipboard;
    RecordingExplorerFrame explorer;
    std::unique_ptr<CVXFolderBar> bar;
};

TEST_F(FolderTreeTransferTest, CopyWritesTheFolderUnderItsParent) {
    Select({"Area 100 Feed"});
    bar->Commands().Dispatch(ids::kCopy);
    // Reads the paste data the transfer object writes for the current tree item.
    std::string text = bar->Transfer().WritePasteData();
    std::optional<PasteData> data = PasteData::Read(text);
    ASSERT_TRUE(data);
    // The paste data names the workspace the folder came from, which the paste check compares with
    // the open one.
    EXPECT_EQ(data->fromWorkspace, "Demo Plant");
    EXPECT_EQ(data->fromFolderOid, 0); // the root holds it
    EXPECT_TRUE(clipboard.HasFormat(kPasteDataClipboardFormat));
}

TEST_F(FolderTreeTransferTest, TheRootIsNeverWritten) {
    // Row 0 under the model's invisible root is the tree's root item, where Find also starts.
    bar->Tree().setCurrentIndex(bar->Tree().model()->index(0, 0));
    EXPECT_TRUE(bar->Transfer().WritePasteData().empty());
    EXPECT_FALSE(Enabled(ids::kCopy));
}

TEST_F(FolderTreeTransferTest, PasteCopiesTheFolderIntoTheSelectedOne) {
    Select({"Area 100 Feed"});
    bar->Commands().Dispatch(ids::kCopy);
    Select({"Area 200 Reaction"});
    // Enabled because the clipboard holds paste data of this same workspace and the selection is
    // an ordinary folder.
    ASSERT_TRUE(Enabled(ids::kPaste));
    const auto target = OidOf("Area 200 Reaction");
    // Counting the members first makes the check one more member, whatever the demo data holds.
    const std::size_t before = Store().Folders().MemberOids(target).size();
    bar->Commands().Dispatch(ids::kPaste);
    EXPECT_EQ(Store().Folders().MemberOids(target).size(), before + 1) << ShownErrors();
}

TEST_F(FolderTreeTransferTest, PasteDataOfAnotherWorkspaceIsNotOffered) {
    // Paste data built by hand that differs from a copy made here only in its workspace name.
    std::string foreign = PasteData::ForTreeFolder("Other Plant", 0, OidOf("Area 100 Feed"));
    // Put straight onto the clipboard under the paste data format, without the copy command.
    clipboard.SetData({{kPasteDataClipboardFormat, PasteData::ClipboardBytes(foreign)}});
    Select({"Area 200 Reaction"});
    EXPECT_FALSE(Enabled(ids::kPaste));
}

TEST_F(FolderTreeTransferTest, FilesDroppedOnTheRootAreRefused) {
    bar->resize(300, 400);
    // Sized and shown so the tree lays its items out and visualRect gives a point that lies on the
    // item.
    bar->show();
    QModelIndex root = bar->Tree().model()->index(0, 0);
    QPoint onRoot = bar->Tree().visualRect(root).center();
    // The drop position, not the current selection, picks the target folder.
    bar->Transfer().FilesDropped({"/etc/hostname"}, onRoot);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages.front().text,
              "You are currently trying to drag a file into the root folder.\nPlease select a "
              "valid folder");
}

TEST_F(FolderTreeTransferTest, FilesDroppedOnAFolderBecomeItsFileObjects) {
    bar->resize(300, 400);
    bar->show();
    TempDir files;
    std::ofstream(files / "pump-curve.txt") << "Q,H\n0,52\n";
    QModelIndex folder = Find(bar->Tree(), {"Area 100 Feed"});
    ASSERT_TRUE(folder.isValid());
    // Scrolls the folder into view so the centre of its rectangle is inside the viewport.
    bar->Tree().scrollTo(folder);
    const auto target = OidOf("Area 100 Feed");
    const std::size_t before = Store().Folders().MemberOids(target).size();
    bar->Transfer().FilesDropped({(files / "pump-curve.txt").string()},
                                 bar->Tree().visualRect(folder).center());
    EXPECT_EQ(Store().Folders().MemberOids(target).size(), before + 1) << ShownErrors();
}

TEST_F(FolderTreeTransferTest, TemplateContainersTakeNoDrop) {
    bar->resize(300, 600);
    bar->show();
    Select({"Area 100 Feed"});
    std::string text = bar->Transfer().WritePasteData();
    QModelIndex templates = Find(bar->Tree(), {"Plant Breakdown Templates"});
    ASSERT_TRUE(templates.isValid());
    // Expanded so the container under it is laid out and has a rectangle to aim at.
    bar->Tree().expand(templates);
    QModelIndex container = Find(bar->Tree(), {"Plant Breakdown Templates", "Standard Breakdown"});
    ASSERT_TRUE(container.isValid());
    bar->Tree().scrollTo(container);
    EXPECT_FALSE(bar->Transfer().MayDrop(text, bar->Tree().visualRect(container).center()));
    // Sends the leave that ends a drag over the tree once the drop check is done.
    bar->Transfer().DragLeft();
}

} // namespace
