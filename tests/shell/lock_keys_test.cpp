/*
 * Tests the lock-key helpers: reading the keys yields nothing offscreen, and each pane's text
 * depends only on its own flag.
 */
#include "shell/lock_keys.h"

#include <gtest/gtest.h>
#include <string>

TEST(LockKeys, TheOffscreenPlatformReportsNoLockKeys) {
    // Only X11's keyboard extension tells the lock keys; the panes then stay empty.
    EXPECT_FALSE(ReadLockKeys().has_value());
}

TEST(LockKeys, EachPaneShowsItsKeyOnlyWhileItIsOn) {
    struct Case {
        LockKeys keys;
        std::string caps, num, scroll;
    };
    // One key on at a time shows that each text function ignores the other two flags.
    const Case cases[] = {
        {{false, false, false}, "", "", ""},        {{true, false, false}, "CAP", "", ""},
        {{false, true, false}, "", "NUM", ""},      {{false, false, true}, "", "", "SCRL"},
        {{true, true, true}, "CAP", "NUM", "SCRL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CapsLockText(c.keys), c.caps);
        EXPECT_EQ(NumLockText(c.keys), c.num);
        EXPECT_EQ(ScrollLockText(c.keys), c.scroll);
    }
}
