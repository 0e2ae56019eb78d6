/*
 * Tests the command catalog, which maps command ids to menu text, shortcut keys and a checkable
 * flag, and builds QAction entries from it. AddEntry looks up an id and copies its traits onto a
 * new action in the menu; a caller's text replaces only the text. Register adds entries but never
 * replaces an id that is already present. WithKeys yields the commands whose keys are checked here
 * for clashes.
 */
#include "views/common/command_catalog.h"
#include "views/common/view_command_ids.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

namespace ids = view_command_ids;

TEST(CommandCatalogTest, AnEntryShowsTheCommandsTextKeyAndCheckState) {
    struct Case {
        int id;
        const char* text;
        bool checkable;
        QKeySequence keys;
    };
    // The fourth case sits two past the first print-document id, which checks that ids in that
    // range resolve to their own text.
    const Case cases[] = {
        {ids::kCopy, "&Copy", false, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {ids::kFilterBar, "&Filter Bar", true, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {ids::kRemove, "&Remove", false, QKeySequence()},
        {ids::kFirstPrintDocument + 2, "&Checked", false, QKeySequence()},
        {ids::kHighlightComponent, "Highlight", false, QKeySequence()},
    };
    for (const Case& c : cases) {
        QMenu menu;
        // Each case gets a fresh menu. The entry's data() holds the id as an int, which is how the
        // id is read back.
        QAction* entry = command_catalog::AddEntry(&menu, c.id);
        EXPECT_EQ(entry->text(), c.text) << c.id;
        EXPECT_EQ(entry->data().toInt(), c.id);
        EXPECT_EQ(entry->isCheckable(), c.checkable) << c.id;
        EXPECT_EQ(entry->shortcut(), c.keys) << c.id;
        // The key is only shown: the window's own shortcut takes it.
        EXPECT_EQ(entry->shortcutContext(), Qt::WidgetShortcut);
    }
}

TEST(CommandCatalogTest, ATextFromDataKeepsTheCommandsOtherTraits) {
    QMenu menu;
    // The doubled ampersand is kept exactly as given. The text replaces the catalog's text, but
    // kFilterBar's checkable trait stays.
    QAction* entry = command_catalog::AddEntry(&menu, ids::kFilterBar, "Pumps && Valves");
    EXPECT_EQ(entry->text(), "Pumps && Valves");
    EXPECT_TRUE(entry->isCheckable());
}

TEST(CommandCatalogTest, TheFirstRegistrationOfAnIdStays) {
    // kCopy is already registered, so its "&Copy" survives. 990001 is new and gets added, and
    // 990002 was never registered, so Find returns null for it.
    const CommandInfo again[] = {{ids::kCopy, "Copy it"}, {990001, "&Later Command"}};
    command_catalog::Register(again);
    ASSERT_TRUE(command_catalog::Find(ids::kCopy));
    EXPECT_STREQ(command_catalog::Find(ids::kCopy)->text, "&Copy");
    ASSERT_TRUE(command_catalog::Find(990001));
    EXPECT_STREQ(command_catalog::Find(990001)->text, "&Later Command");
    EXPECT_FALSE(command_catalog::Find(990002));
}

TEST(CommandCatalogTest, EveryKeyIsTakenByOneCommand) {
    std::vector<QKeySequence> keys;
    // Each key is remembered as it is seen, so a second command with the same key finds a count of
    // 1 and fails. The final check stops an empty WithKeys from passing with no checks at all.
    for (const CommandInfo& command : command_catalog::WithKeys()) {
        EXPECT_EQ(std::count(keys.begin(), keys.end(), command.keys), 0)
            << command.keys.toString().toStdString();
        keys.push_back(command.keys);
    }
    EXPECT_FALSE(keys.empty());
}

} // namespace
