// Hostile values in the arguments of a tool of the Tools menu, started for real: a script
// written here records the arguments it was given, and markers show whether a shell ran.
#include "platform/component_registry.h"
#include "platform/error_info.h"
#include "shell/qt_ui_host.h"
#include "shell/tool_launcher.h"
#include "tests/hostile_input/hostile_values.h"
#include "tests/support/recording_error_display.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/services/core/embedded_connector.h"
#include "workspace_server/services/core/embedded_workspace.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace hostile_input {
namespace {

namespace fs = std::filesystem;

// The argument text that the splitter reads back as exactly this one argument: single
// quotes around it, each quote of its own written as '\''.
std::string Quoted(const std::string& argument) {
    std::string text = "'";
    for (char c : argument) {
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
}

class ToolArgumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(work);
        std::ofstream script(recorder);
        // Each argument followed by a NUL, renamed into place once complete.
        script << "#!/bin/sh\n"
                  "for argument in \"$@\"; do printf '%s\\000' \"$argument\"; done"
                  " > \"$HOSTILE_ARGV_FILE.part\"\n"
                  "mv \"$HOSTILE_ARGV_FILE.part\" \"$HOSTILE_ARGV_FILE\"\n";
        script.close();
        fs::permissions(recorder, fs::perms::owner_all);
        workspace->Bind(dir / "Plant; touch moniker-marker $(id).vxws", "Plant");
        platform::SetUiHost(&host);
    }
    void TearDown() override {
        platform::SetUiHost(nullptr);
        platform::GetErrorInfo();
    }

    HRESULT Launch(const std::string& command, const std::string& arguments) {
        std::vector<CTool> tools{{"Record", command, arguments, work.string()}};
        return ToolLauncher(tools, connector, workspace).LaunchTool(0, 0);
    }

    // The arguments the recorder wrote, once it has; nothing when it never ran.
    std::optional<std::vector<std::string>> Recorded(std::chrono::milliseconds wait) {
        auto end = std::chrono::steady_clock::now() + wait;
        while (!fs::exists(argvFile) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!fs::exists(argvFile)) {
            return std::nullopt;
        }
        std::ifstream in(argvFile, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        fs::remove(argvFile);
        std::vector<std::string> arguments;
        for (std::size_t start = 0; start < bytes.size();) {
            std::size_t terminator = bytes.find('\0', start);
            arguments.push_back(bytes.substr(start, terminator - start));
            start = terminator + 1;
        }
        return arguments;
    }

    std::string Moniker() const { return fs::absolute(workspace->File()).string(); }

    test_support::TempDir dir;
    fs::path work = dir / "work";
    fs::path recorder = dir / "record";
    fs::path argvFile = dir / "argv";
    test_support::ScopedEnv argvVariable{"HOSTILE_ARGV_FILE", argvFile.string()};
    QtUiHost host;
    std::shared_ptr<test_support::RecordingErrorDisplay> display =
        std::make_shared<test_support::RecordingErrorDisplay>();
    platform::ScopedComponentRegistration displayRegistration{"VXClientTools.Globals.380",
                                                              [shown = display] { return shown; }};
    std::shared_ptr<IVXWorkspaceConnector> connector =
        std::make_shared<workspace_server::EmbeddedConnector>(
            std::make_shared<workspace_server::WorkspaceCatalog>(
                dir.Path(), workspace_server::ChangeAuthor{"tester", "Explorer", "here"}));
    std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace =
        std::make_shared<workspace_server::EmbeddedWorkspace>();
};

// A program is given only text it can be given as it is: a NUL would cut an argument
// short and bytes that are not UTF-8 would arrive changed, so such arguments are refused;
// the system itself refuses one argument longer than 128 KiB.
bool ArrivesUnchanged(const std::string& text) {
    return FitsXmlText(text) && text.size() < 128 * 1024;
}

TEST_F(ToolArgumentsTest, EachQuotedValueArrivesAsOneArgumentAndNoShellRuns) {
    for (const HostileValue& value : HostileValues()) {
        SCOPED_TRACE(Describe(value));
        HRESULT hr = Launch(recorder.string(), "--first " + Quoted(value.text) + " last");
        if (!ArrivesUnchanged(value.text)) {
            EXPECT_TRUE(Failed(hr));
            EXPECT_FALSE(display->shown->empty()) << "refused without a message";
            display->shown->clear();
            EXPECT_FALSE(Recorded(std::chrono::milliseconds(300))) << "the program ran";
            continue;
        }
        ASSERT_EQ(hr, S_OK) << display->Joined();
        auto arguments = Recorded(std::chrono::seconds(10));
        ASSERT_TRUE(arguments) << "the program did not run";
        EXPECT_EQ(*arguments, (std::vector<std::string>{"--first", value.text, "last"}));
    }
    EXPECT_EQ(Tree(work), std::vector<std::string>{}) << "something ran in the tool's folder";
}

TEST_F(ToolArgumentsTest, ShellSyntaxIsOnlyText) {
    struct Case {
        std::string arguments;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a; touch marker", {"a;", "touch", "marker"}},
        {"$(touch marker) `touch marker`", {"$(touch", "marker)", "`touch", "marker`"}},
        {"x && touch marker || touch marker",
         {"x", "&&", "touch", "marker", "||", "touch", "marker"}},
        {"> marker < /etc/passwd | tee marker",
         {">", "marker", "<", "/etc/passwd", "|", "tee", "marker"}},
        {"$HOME ~ * ?", {"$HOME", "~", "*", "?"}},
        {"--db=$(Moniker)", {"--db=" + Moniker()}},
        {"\"$(Moniker)\" ; $(Moniker)", {Moniker(), ";", Moniker()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_EQ(Launch(recorder.string(), c.arguments), S_OK) << display->Joined();
        auto arguments = Recorded(std::chrono::seconds(10));
        ASSERT_TRUE(arguments);
        EXPECT_EQ(*arguments, c.expected);
    }
    EXPECT_EQ(Tree(work), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir / "marker"));
    EXPECT_FALSE(fs::exists(dir / "moniker-marker"));
}

// The program's own name is a path, not a command line: syntax in it finds no program.
TEST_F(ToolArgumentsTest, AProgramNameWithShellSyntaxStartsNothing) {
    const std::string commands[] = {
        recorder.string() + "; touch marker",
        recorder.string() + " && touch marker",
        "$(touch marker)",
        "`touch marker`",
        "sh -c 'touch marker'",
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(Failed(Launch(command, "")));
        ASSERT_FALSE(display->shown->empty());
        EXPECT_NE(display->shown->back().find("Failed to execute"), std::string::npos);
    }
    EXPECT_FALSE(Recorded(std::chrono::milliseconds(300)));
    EXPECT_EQ(Tree(work), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir / "marker"));
}

} // namespace
} // namespace hostile_input
