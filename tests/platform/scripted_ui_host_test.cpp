/*
 * Tests ScriptedUiHost, a UiHost that answers from queues the test fills and records each request.
 * Constructing one makes it CurrentUiHost, and destroying it brings back the previous host, so
 * hosts nest by scope. With empty queues, a message gets its first button and a file dialog is
 * cancelled. WaitCursor objects are counted through the host. Once no scripted host is left, the
 * console host answers, and SetUiHost(nullptr) selects that host directly.
 */
#include "platform/scripted_ui_host.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

using platform::CurrentUiHost;
using platform::MessageButtons;
using platform::MessageRequest;
using platform::MessageResult;
using platform::ScriptedUiHost;

// Ask goes through CurrentUiHost, so it reaches whichever host is installed; the fixed caption and
// icon give the records known values.
MessageResult Ask(const std::string& text, MessageButtons buttons = MessageButtons::Ok) {
    return CurrentUiHost().ShowMessage(
        {text, "Explorer", platform::MessageIcon::Question, buttons});
}

TEST(ScriptedUiHost, AnswersFromTheQueueAndRecordsEachMessage) {
    ScriptedUiHost host;
    host.answers = {MessageResult::No, MessageResult::Cancel};
    // The queue is consumed from the front, No and then Cancel, and is empty afterwards.
    EXPECT_EQ(Ask("Delete P-101A?", MessageButtons::YesNo), MessageResult::No);
    EXPECT_EQ(Ask("Save changes?", MessageButtons::YesNoCancel), MessageResult::Cancel);
    EXPECT_TRUE(host.answers.empty());
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{"Delete P-101A?", "Save changes?"}));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].caption, "Explorer");
    EXPECT_EQ(host.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(host.messages[1].buttons, MessageButtons::YesNoCancel);
}

struct DefaultCase {
    const char* name;
    MessageButtons buttons;
    MessageResult answer;
};

void PrintTo(const DefaultCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptedUiHostDefault : public testing::TestWithParam<DefaultCase> {};

TEST_P(ScriptedUiHostDefault, EmptyQueueAnswersTheFirstButton) {
    // The host is never named below, but it must exist so that Ask reaches it; the first button of
    // each set is Ok, Yes or Retry.
    ScriptedUiHost host;
    EXPECT_EQ(Ask("question", GetParam().buttons), GetParam().answer);
    EXPECT_EQ(host.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    ScriptedUiHost, ScriptedUiHostDefault,
    testing::Values(DefaultCase{"Ok", MessageButtons::Ok, MessageResult::Ok},
                    DefaultCase{"OkCancel", MessageButtons::OkCancel, MessageResult::Ok},
                    DefaultCase{"YesNo", MessageButtons::YesNo, MessageResult::Yes},
                    DefaultCase{"YesNoCancel", MessageButtons::YesNoCancel, MessageResult::Yes},
                    DefaultCase{"RetryCancel", MessageButtons::RetryCancel, MessageResult::Retry}),
    test_support::CaseName());

TEST(ScriptedUiHost, FileDialogsAnswerFromTheQueueThenCancel) {
    ScriptedUiHost host;
    // Open, save and folder dialogs draw from one queue in call order, and nullopt stands for a
    // cancel.
    host.fileAnswers = {std::string("/tmp/query.vxq"), std::nullopt, std::string("/tmp/out")};
    platform::FileDialogRequest request{"Open Query", "/tmp", "", "Query files (*.vxq)"};
    EXPECT_EQ(CurrentUiHost().ChooseOpenFile(request), "/tmp/query.vxq");
    EXPECT_EQ(CurrentUiHost().ChooseSaveFile(request), std::nullopt);
    EXPECT_EQ(CurrentUiHost().ChooseFolder("Choose folder", "/home"), "/tmp/out");
    EXPECT_EQ(CurrentUiHost().ChooseOpenFile(request), std::nullopt) << "empty queue cancels";
    // Four requests include the fourth call made on the empty queue, and the folder request is
    // recorded with its caption and directory.
    ASSERT_EQ(host.fileRequests.size(), 4u);
    EXPECT_EQ(host.fileRequests[0].filter, "Query files (*.vxq)");
    EXPECT_EQ(host.fileRequests[2].caption, "Choose folder");
    EXPECT_EQ(host.fileRequests[2].directory, "/home");
}

TEST(ScriptedUiHost, RecordsDocumentsAndPrograms) {
    ScriptedUiHost host;
    EXPECT_TRUE(CurrentUiHost().OpenWithDefaultHandler("/tmp/reply.xml"));
    EXPECT_TRUE(CurrentUiHost().StartProgram("editor", {"-a", "b c"}, "/work"));
    // The results follow these two flags, and attempts that fail are still recorded.
    host.openSucceeds = false;
    host.programStartSucceeds = false;
    EXPECT_FALSE(CurrentUiHost().OpenWithDefaultHandler("/tmp/missing.pdf"));
    EXPECT_FALSE(CurrentUiHost().StartProgram("missing", {}, ""));

    EXPECT_EQ(host.openedDocuments,
              (std::vector<std::string>{"/tmp/reply.xml", "/tmp/missing.pdf"}));
    ASSERT_EQ(host.startedPrograms.size(), 2u);
    EXPECT_EQ(host.startedPrograms[0].program, "editor");
    EXPECT_EQ(host.startedPrograms[0].arguments, (std::vector<std::string>{"-a", "b c"}));
    EXPECT_EQ(host.startedPrograms[0].workingDirectory, "/work");
}

// waitCursorDepth counts WaitCursor objects alive now, while waitCursorShown counts every one ever
// made: outer and inner give 2, and again makes 3.
TEST(ScriptedUiHost, WaitCursorDepthFollowsNesting) {
    ScriptedUiHost host;
    {
        platform::WaitCursor outer;
        EXPECT_EQ(host.waitCursorDepth, 1);
        {
            platform::WaitCursor inner;
            EXPECT_EQ(host.waitCursorDepth, 2);
        }
        EXPECT_EQ(host.waitCursorDepth, 1);
    }
    EXPECT_EQ(host.waitCursorDepth, 0);
    EXPECT_EQ(host.waitCursorShown, 2);
    { platform::WaitCursor again; }
    EXPECT_EQ(host.waitCursorShown, 3);
}

TEST(ScriptedUiHost, InstallsItselfAndRestoresThePreviousHost) {
    platform::UiHost* const original = &CurrentUiHost();
    {
        ScriptedUiHost outer;
        EXPECT_EQ(&CurrentUiHost(), &outer);
        {
            ScriptedUiHost inner;
            EXPECT_EQ(&CurrentUiHost(), &inner);
            Ask("to the inner host");
        }
        EXPECT_EQ(&CurrentUiHost(), &outer) << "the outer host is back";
        Ask("to the outer host");
        EXPECT_EQ(outer.MessageTexts(), std::vector<std::string>{"to the outer host"});
    }
    EXPECT_EQ(&CurrentUiHost(), original);
}

TEST(ScriptedUiHost, ConsoleHostAfterwardsNeverRetries) {
    { ScriptedUiHost host; }
    // The host without a user: yes to questions, cancel to a retry, no files.
    EXPECT_EQ(Ask("question", MessageButtons::YesNo), MessageResult::Yes);
    // A RetryCancel question gets Cancel here, not Retry, the first button that a scripted host
    // with an empty queue would give.
    EXPECT_EQ(Ask("again?", MessageButtons::RetryCancel), MessageResult::Cancel);
    EXPECT_EQ(Ask("note"), MessageResult::Ok);
    EXPECT_EQ(CurrentUiHost().ChooseOpenFile({}), std::nullopt);
    EXPECT_FALSE(CurrentUiHost().OpenWithDefaultHandler("/tmp/x"));
    EXPECT_FALSE(CurrentUiHost().StartProgram("x", {}, ""));
}

TEST(UiHost, SetUiHostNullRestoresTheConsoleHost) {
    platform::UiHost* const console = &CurrentUiHost();
    ScriptedUiHost host;
    // Passing null selects the console host even while a scripted host is alive.
    platform::SetUiHost(nullptr);
    EXPECT_EQ(&CurrentUiHost(), console);
    platform::SetUiHost(&host);
    EXPECT_EQ(&CurrentUiHost(), &host);
}

} // namespace
