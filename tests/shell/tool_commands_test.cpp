/*
 * Pins the mapping between tool commands and ids. Only ids 35000 through 35050 are enabled, 51 in
 * all, while dispatch maps any id from 35000 upward to a tool index limited only by the number of
 * tools.
 */
#include "shell/tool_commands.h"

#include <gtest/gtest.h>

TEST(ToolCommandsTest, EnablesTheFixedRangeOfFiftyOneCommandsOnly) {
    // Checks the boundaries on both sides, then sweeps 34000 to 35999 to prove that no other id is
    // enabled.
    EXPECT_FALSE(IsToolCommandEnabled(34999));
    EXPECT_TRUE(IsToolCommandEnabled(35000));
    EXPECT_TRUE(IsToolCommandEnabled(35050));
    EXPECT_FALSE(IsToolCommandEnabled(35051));
    int enabled = 0;
    for (int id = 34000; id < 36000; ++id) {
        enabled += IsToolCommandEnabled(id) ? 1 : 0;
    }
    EXPECT_EQ(enabled, 51);
}

TEST(ToolCommandsTest, DispatchesEveryToolByNumberEvenBeyondTheEnabledRange) {
    const std::size_t toolCount = 60;
    // The index is the id minus 35000, so with 60 tools, 35059 maps to index 59.
    EXPECT_EQ(ToolIndexOfCommand(35000, toolCount), 0u);
    // The 52nd tool: dispatched, but its menu command is not enabled.
    EXPECT_EQ(ToolIndexOfCommand(35051, toolCount), 51u);
    EXPECT_FALSE(IsToolCommandEnabled(ToolCommandOf(51)));
    EXPECT_EQ(ToolIndexOfCommand(35059, toolCount), 59u);
}

TEST(ToolCommandsTest, OtherCommandsGoOnToTheFramework) {
    // Index 3 with 3 tools, and any index with 0 tools, fall outside the list and give nullopt, as
    // do ids below 35000.
    EXPECT_EQ(ToolIndexOfCommand(34999, 3), std::nullopt);
    EXPECT_EQ(ToolIndexOfCommand(35003, 3), std::nullopt);
    EXPECT_EQ(ToolIndexOfCommand(35000, 0), std::nullopt);
    EXPECT_EQ(ToolIndexOfCommand(135, 3), std::nullopt);
    EXPECT_EQ(ToolCommandOf(2), 35002);
}
