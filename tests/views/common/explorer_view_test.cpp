/*
 * Tests the kind icon set and FillEnabledEntries. FillEnabledEntries copies into a target menu
 * only the entries whose commands the table reports enabled, keeping their checked state. It drops
 * submenus left empty, and separators left leading, doubled or trailing.
 */
#include "views/common/command_catalog.h"
#include "views/common/explorer_view.h"
#include "views/common/kind_icons.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

TEST(KindIcons, EveryIconIsDrawnAtSmallSize) {
    ASSERT_EQ(kind_icons::All().size(), kind_icons::kCount);
    for (const QIcon& icon : kind_icons::All()) {
        EXPECT_FALSE(icon.isNull());
        EXPECT_FALSE(icon.pixmap(16, 16).isNull());
    }
    // An index outside 0..kCount-1 gives a null icon rather than failing.
    EXPECT_TRUE(kind_icons::At(-1).isNull());
    EXPECT_TRUE(kind_icons::At(kind_icons::kCount).isNull());
}

TEST(FillEnabledEntries, KeepsOnlyEnabledCommandsAndTidySeparators) {
    CommandTable commands;
    // Command 1 has no state function and counts as enabled. Command 2 reports disabled, and
    // command 3 reports enabled and checked.
    commands.Add(1, [] {});
    commands.Add(
        2, [] {},
        [] {
            return CommandState{false, false};
        });
    commands.Add(
        3, [] {},
        [] {
            return CommandState{true, true};
        });
    QMenu source;
    command_catalog::AddEntry(&source, 2, "Two");
    source.addSeparator();
    command_catalog::AddEntry(&source, 1, "One");
    source.addSeparator();
    QMenu* sub = source.addMenu("Sub");
    command_catalog::AddEntry(sub, 2, "Two again");
    source.addSeparator();
    // Id 4 has no entry in the table, so its entry is dropped just like a disabled one.
    command_catalog::AddEntry(&source, 4, "Nobody's");
    command_catalog::AddEntry(&source, 3, "Three")->setCheckable(true);
    source.addSeparator();

    QMenu target;
    FillEnabledEntries(target, source, commands);
    QStringList texts;
    for (QAction* action : target.actions()) {
        texts << (action->isSeparator() ? "-" : action->text());
    }
    // Trace: "Two" goes, and the separator after it would lead, so it goes too. "One" stays. The
    // submenu holds only "Two again" and goes. The two separators around it collapse to one,
    // "Nobody's" goes, "Three" stays, and the trailing separator goes.
    EXPECT_EQ(texts, (QStringList{"One", "-", "Three"}));
    EXPECT_TRUE(target.actions().last()->isChecked());
}
