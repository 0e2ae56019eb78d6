/*
 * Tests CClipboardManager against an in-memory clipboard and a recording handler. Copy asks the
 * handler for paste data and, when there is some, replaces the clipboard's contents with it under
 * one private format. Paste reads that format back and hands the text to the handler as a copy
 * drop with no point. The fixture installs the memory clipboard before each test and removes it
 * afterwards, so each test starts from its own clipboard.
 */
#include "platform/clipboard.h"
#include "tests/views/dragdrop/recording_handler.h"
#include "views/folder/transfer/clipboard_manager.h"
#include "views/folder/transfer/paste_data.h"

#include <gtest/gtest.h>

namespace {

using dragdrop_tests::RecordingHandler;

class ClipboardManagerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetClipboard(&clipboard); }
    void TearDown() override { platform::SetClipboard(nullptr); }

    platform::MemoryClipboard clipboard;
    RecordingHandler handler;
    // Declared after handler, so the handler already exists when the manager is built around a
    // reference to it.
    CClipboardManager manager{handler};
};

TEST_F(ClipboardManagerTest, CopyPutsThePasteDataAloneUnderThePrivateFormat) {
    // Seeding another format first shows that Copy clears the clipboard rather than adding to it.
    clipboard.SetData({{"VXPackage clipboard Format", {1, 2, 3}}});
    handler.pasteData = PasteData::ForList("Demo Plant", 12, {40, 41});
    ASSERT_TRUE(manager.Copy());
    EXPECT_EQ(handler.writes, 1);
    EXPECT_FALSE(clipboard.HasFormat("VXPackage clipboard Format"));
    // The stored bytes are the ClipboardBytes block of the text, not the raw string.
    EXPECT_EQ(clipboard.GetData("ZOVezazuze clipboard Format"),
              PasteData::ClipboardBytes(handler.pasteData));
    EXPECT_TRUE(manager.HasPasteData());
    EXPECT_EQ(manager.PasteDataText(), handler.pasteData);
}

TEST_F(ClipboardManagerTest, NothingToCopyLeavesTheClipboardAlone) {
    clipboard.SetData({{"VXPackage clipboard Format", {1, 2, 3}}});
    // With no paste data from the handler, Copy returns false, and the seeded format survives.
    EXPECT_FALSE(manager.Copy());
    EXPECT_TRUE(clipboard.HasFormat("VXPackage clipboard Format"));
    EXPECT_FALSE(manager.HasPasteData());
    EXPECT_FALSE(manager.PasteDataText());
}

TEST_F(ClipboardManagerTest, PasteHandsTheTextToTheDropWithCopyAndNoPoint) {
    handler.pasteData = PasteData::ForTreeFolder("Demo Plant", 3, 17);
    manager.Copy();
    ASSERT_TRUE(manager.Paste());
    ASSERT_EQ(handler.drops.size(), 1u);
    EXPECT_EQ(handler.drops[0].pasteData, handler.pasteData);
    // Unlike a drag drop, a paste carries no point, and it uses the Copy effect.
    EXPECT_FALSE(handler.drops[0].point);
    EXPECT_EQ(handler.drops[0].effect, DropEffect::Copy);
}

TEST_F(ClipboardManagerTest, PasteWithoutThePrivateFormatDoesNothing) {
    clipboard.SetData({{"VXPackage clipboard Format", {1, 2, 3}}});
    EXPECT_FALSE(manager.Paste());
    EXPECT_TRUE(handler.drops.empty());
}

TEST_F(ClipboardManagerTest, ListAndTreeShareOneFormat) {
    RecordingHandler treeHandler;
    // A second manager with its own handler reads what the first one copied, because both use the
    // same clipboard format.
    CClipboardManager treeClipboard(treeHandler);
    handler.pasteData = PasteData::ForList("Demo Plant", 12, {40});
    manager.Copy();
    ASSERT_TRUE(treeClipboard.Paste());
    ASSERT_EQ(treeHandler.drops.size(), 1u);
    EXPECT_EQ(treeHandler.drops[0].pasteData, handler.pasteData);
}

} // namespace
