/*
 * Checks how CommandLine::Parse reads an argument list. It looks for a registration switch and for
 * the first argument that names a workspace, and a switch means the program ends without a window.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace {

struct SwitchCase {
    std::vector<std::string> arguments;
    RegistrationSwitch registration;
};

class RegistrationSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

// A switch counts after "-" or "/" in any case, and EndsWithoutWindow holds only when one was
// found.
TEST_P(RegistrationSwitchTest, IsRecognisedInAnyCaseAfterEitherPrefix) {
    const CommandLine line = CommandLine::Parse(GetParam().arguments);
    EXPECT_EQ(line.registration, GetParam().registration);
    EXPECT_EQ(line.EndsWithoutWindow(), GetParam().registration != RegistrationSwitch::None);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, RegistrationSwitchTest,
    ::testing::Values(SwitchCase{{"-RegServer"}, RegistrationSwitch::RegServer},
                      SwitchCase{{"/RegServer"}, RegistrationSwitch::RegServer},
                      SwitchCase{{"-regserver"}, RegistrationSwitch::RegServer},
                      SwitchCase{{"/REGSERVER"}, RegistrationSwitch::RegServer},
                      SwitchCase{{"-UnregServer"}, RegistrationSwitch::UnregServer},
                      SwitchCase{{"/unregserver"}, RegistrationSwitch::UnregServer},
                      SwitchCase{{"-UNREGSERVER"}, RegistrationSwitch::UnregServer},
                      // Among other arguments, and the first of the two wins.
                      SwitchCase{{"Demo Plant", "/RegServer"}, RegistrationSwitch::RegServer},
                      SwitchCase{{"-UnregServer", "-RegServer"}, RegistrationSwitch::UnregServer},
                      SwitchCase{{"-other", "/RegServer"}, RegistrationSwitch::RegServer},
                      // Not the switches: no prefix, a longer word, a doubled prefix.
                      SwitchCase{{"RegServer"}, RegistrationSwitch::None},
                      SwitchCase{{"-RegServers"}, RegistrationSwitch::None},
                      SwitchCase{{"--RegServer"}, RegistrationSwitch::None},
                      SwitchCase{{"-"}, RegistrationSwitch::None},
                      SwitchCase{{}, RegistrationSwitch::None}));

TEST(CommandLineTest, TheFirstArgumentThatIsNoSwitchNamesTheWorkspace) {
    // "-nologo" is skipped as a switch, "Demo Plant" is the first other argument, and the later
    // "Other" is ignored.
    const CommandLine line = CommandLine::Parse({"-nologo", "Demo Plant", "Other"});
    ASSERT_TRUE(line.workspaceName.has_value());
    EXPECT_EQ(*line.workspaceName, "Demo Plant");
    EXPECT_FALSE(line.EndsWithoutWindow());
}

TEST(CommandLineTest, WithoutArgumentsThereIsNoWorkspaceName) {
    EXPECT_FALSE(CommandLine::Parse({}).workspaceName.has_value());
    // A registration switch alone gives no workspace name, just as an empty list does.
    EXPECT_FALSE(CommandLine::Parse({"/RegServer"}).workspaceName.has_value());
}

TEST(CommandLineTest, AWorkspaceNameIsKeptAsWritten) {
    // A name with blanks and a non-ASCII letter comes back unchanged.
    const CommandLine line = CommandLine::Parse({"Anlage Süd 2"});
    ASSERT_TRUE(line.workspaceName.has_value());
    EXPECT_EQ(*line.workspaceName, "Anlage Süd 2");
}

} // namespace
