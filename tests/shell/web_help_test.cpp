#include "foundation/com_exception.h"
#include "foundation/settings_store.h"
#include "platform/component_registry.h"
#include "platform/error_document_scanner.h"
#include "platform/error_info.h"
#include "platform/scripted_ui_host.h"
#include "platform/settings_backend.h"
#include "server/component_names.h"
#include "server/desktop_components.h"
#include "shell/task_list_command.h"
#include "shell/web_help.h"
#include "tests/support/recording_error_display.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/services/core/embedded_web_link.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/service_operation.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using platform::SettingsBackend;

// The settings key that holds the page addresses; each case stores its address under its own
// valueName.
const std::string kWebLinks = "ZOVezazuze\\Settings\\WebLinks";

// The attributes of the newest element of an error document.
std::map<std::string, std::string> NewestElement(const std::string& document) {
    // Only attributes reported with element 0 are kept, and the loop stops at the first attribute
    // of any other element; a repeated name overwrites the earlier value.
    std::map<std::string, std::string> attributes;
    platform::ErrorDocumentScanner scanner(document);
    platform::ErrorAttribute attribute;
    while (scanner.Next(attribute) && attribute.element == 0) {
        attributes[std::string(attribute.name)] = std::string(attribute.value);
    }
    return attributes;
}

// The shown failures and the desktop's handler are recorded; settings are temporary.
class ShellComponentCommandTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the ScopedEnv variables that name the temporary files
    // are already set when the backend is reset.
    void SetUp() override { SettingsBackend::ResetDefault(); }
    void TearDown() override {
        SettingsBackend::ResetDefault();
        // Called for its effect of taking the thread's error object, so a failure left by one test
        // does not reach the next.
        platform::GetErrorInfo();
    }

    // Returns an empty text when nothing was shown, so NewestElement and the failure messages
    // never read from an empty list.
    std::string Shown() const { return display->shown->empty() ? "" : display->shown->front(); }

    // Declared before the ScopedEnv members that build paths from it, so it is constructed first
    // and destroyed last.
    test_support::TempDir dir;
    test_support::ScopedEnv userFile{SettingsBackend::kUserFileVariable,
                                     (dir / "settings.db").string()};
    test_support::ScopedEnv machineFile{SettingsBackend::kMachineFileVariable,
                                        (dir / "machine.db").string()};
    platform::ScriptedUiHost desktop;
    std::shared_ptr<test_support::RecordingErrorDisplay> display =
        std::make_shared<test_support::RecordingErrorDisplay>();
    // The factory returns the same recorder every time, so all documents shown during a test land
    // in one list.
    platform::ScopedComponentRegistration displayRegistration{"VXClientTools.Globals.380",
                                                              [shown = display] { return shown; }};
};

// The command id passed to OpenWebHelp, the settings value name under kWebLinks, and the expected
// Desc text of the failure.
struct WebHelpCase {
    int commandId;
    const char* valueName;
    const char* message;
};

class WebHelpTest : public ShellComponentCommandTest,
                    public ::testing::WithParamInterface<WebHelpCase> {
protected:
    platform::ScopedComponentRegistration webLink{
        component_names::kWebLink,
        [] { return std::make_shared<workspace_server::EmbeddedWebLink>(); }};
};

TEST_P(WebHelpTest, AnUnconfiguredPageShowsTheUnavailableMessage) {
    // Nothing is written to settings, so the command fails before reaching the desktop, and
    // exactly one document is shown, owned by window 1.
    EXPECT_EQ(OpenWebHelp(GetParam().commandId), E_FAIL);

    EXPECT_TRUE(desktop.openedDocuments.empty());
    ASSERT_EQ(display->shown->size(), 1u);
    EXPECT_EQ(display->owners, std::vector<std::int32_t>{1});
    auto newest = NewestElement(Shown());
    EXPECT_EQ(newest["Desc"], GetParam().message) << Shown();
    EXPECT_EQ(newest["HR"], VXComException::HResultName(E_FAIL));
}

TEST_P(WebHelpTest, AConfiguredPageOpensWithTheDesktopHandler) {
    // For example, "Support" gives an address ending in "/Support", so each case checks its own
    // value name.
    const std::string address = "https://halvorn.example.com/" + std::string(GetParam().valueName);
    ASSERT_EQ(WriteSetting(kWebLinks, GetParam().valueName, address), S_OK);

    EXPECT_EQ(OpenWebHelp(GetParam().commandId), S_OK);

    EXPECT_EQ(desktop.openedDocuments, std::vector<std::string>{address});
    EXPECT_TRUE(display->shown->empty()) << Shown();
}

TEST_P(WebHelpTest, AnAddressThatIsNoWebPageIsRefusedAsUnavailable) {
    // A file address is stored under the right name, but it must be refused before the desktop is
    // asked to open it.
    ASSERT_EQ(WriteSetting(kWebLinks, GetParam().valueName, "file:///usr/bin/xterm"), S_OK);

    EXPECT_EQ(OpenWebHelp(GetParam().commandId), E_FAIL);

    EXPECT_TRUE(desktop.openedDocuments.empty());
    EXPECT_EQ(NewestElement(Shown())["Desc"], GetParam().message);
}

TEST_P(WebHelpTest, ADesktopThatCannotOpenThePageShowsTheUnavailableMessage) {
    ASSERT_EQ(WriteSetting(kWebLinks, GetParam().valueName, "https://halvorn.example.com"), S_OK);
    // The desktop is still asked once, as the size check below shows, and its refusal is reported
    // as the same unavailable message.
    desktop.openSucceeds = false;

    EXPECT_EQ(OpenWebHelp(GetParam().commandId), E_FAIL);

    EXPECT_EQ(desktop.openedDocuments.size(), 1u);
    EXPECT_EQ(NewestElement(Shown())["Desc"], GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WebHelpTest,
    ::testing::Values(
        WebHelpCase{165, "Support",
                    "The Support Center website is currently not available for Corvane Halvorn."},
        WebHelpCase{164, "Training",
                    "The Training Center website is currently not available for Corvane "
                    "Halvorn."}));

TEST_F(ShellComponentCommandTest, AMissingWebLinkComponentIsShownAsItsFailure) {
    // This fixture registers no web link of its own, so a factory that returns an empty pointer is
    // the only one; the failure is shown with E_FAIL's name.
    platform::ScopedComponentRegistration noWebLink{component_names::kWebLink,
                                                    [] { return platform::ComponentPtr(); }};
    EXPECT_TRUE(Failed(OpenWebHelp(165)));
    ASSERT_EQ(display->shown->size(), 1u);
    EXPECT_EQ(NewestElement(Shown())["HR"], VXComException::HResultName(E_FAIL)) << Shown();
}

TEST_F(ShellComponentCommandTest, OtherCommandsAreNoWebHelp) {
    // 166 is neither 164 nor 165, so the call is rejected as an argument error without showing
    // anything or opening a page.
    EXPECT_EQ(OpenWebHelp(166), E_INVALIDARG);
    EXPECT_TRUE(display->shown->empty());
    EXPECT_TRUE(desktop.openedDocuments.empty());
}

// A task list that records what the command hands it and answers as told.
class RecordingTaskList : public IVXTaskList {
public:
    HRESULT SetWorkspace(const WorkspacePtr& workspace) override {
        handed = workspace;
        return S_OK;
    }
    HRESULT Show(std::int32_t ownerWindow) override {
        // Each Show records its owner window; a failing answer is returned through platform::Fail
        // with an error document that carries the failure text.
        owners.push_back(ownerWindow);
        // The server hands its failures over as an error document, as every server does.
        return Failed(answer) ? platform::Fail(answer, "TaskList::Show",
                                               workspace_server::ErrorDocument(
                                                   failure, "TaskList::Show", answer))
                              : answer;
    }
    WorkspacePtr handed;
    std::vector<std::int32_t> owners;
    HRESULT answer = S_OK;
    std::string failure;
};

class TaskListCommandTest : public ShellComponentCommandTest {
protected:
    std::shared_ptr<RecordingTaskList> taskList = std::make_shared<RecordingTaskList>();
    // The lambda captures the one recording instance, so the command and the test see the same
    // object.
    platform::ScopedComponentRegistration registration{component_names::kTaskList,
                                                       [list = taskList] { return list; }};
    WorkspacePtr workspace = std::make_shared<workspace_server::EmbeddedWorkspace>();
};

TEST_F(TaskListCommandTest, HandsTheWorkspaceToTheTaskListAndShowsItForTheMainWindow) {
    EXPECT_EQ(ShowTaskList(workspace), S_OK);
    EXPECT_EQ(taskList->handed, workspace);
    // The task list is shown for window 1, the same owner that the web help failures use.
    EXPECT_EQ(taskList->owners, std::vector<std::int32_t>{1});
    EXPECT_TRUE(display->shown->empty());
}

TEST_F(TaskListCommandTest, AFailureOfTheTaskListIsDisplayed) {
    taskList->answer = E_FAIL;
    taskList->failure = "The workspace is not open";
    EXPECT_EQ(ShowTaskList(workspace), E_FAIL);
    ASSERT_EQ(display->shown->size(), 1u);
    // Only checks that the task list's failure text appears somewhere in the shown document.
    EXPECT_NE(Shown().find("The workspace is not open"), std::string::npos) << Shown();
}

TEST_F(TaskListCommandTest, AnUnregisteredTaskListIsDisplayed) {
    // Removes the fixture's registration, so Show is never reached and the lookup failure itself
    // is the one document shown.
    platform::ComponentRegistry::Instance().Unregister(component_names::kTaskList);
    EXPECT_EQ(ShowTaskList(workspace), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(display->shown->size(), 1u);
    EXPECT_TRUE(taskList->owners.empty());
}

} // namespace
