/*
 * Checks the Edit menu's reference data commands on a demo frame: which of them are enabled for an
 * open, restricted or closed session, and what the dialogs they open do. Each dialog test scripts
 * the next dialog with OnNextDialog before running the command. It then inspects the frame's error
 * display and, where used, the messages recorded by a ScriptedUiHost.
 */
#include "dialogs/reference/component_mgmt_dlg.h"
#include "dialogs/reference/enumeration_mgmt_dlg.h"
#include "platform/component_registry.h"
#include "platform/scripted_ui_host.h"
#include "server/component_names.h"
#include "shell/command_ids.h"
#include "tests/shell/demo_frame_test.h"
#include "tests/support/case_name.h"
#include "tests/support/dialog_script.h"
#include "workspace_server/ui/server_dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

namespace ids = command_ids;
using test_support::OnNextDialog;

class ReferenceDataCommandsTest : public test_support::DemoFrameTest {};

// One enabling case: whether the workspace stays open, whether management is restricted, and the
// enabled state expected for each command. The name field labels the instance.
struct EnablingCase {
    const char* name;
    bool open;
    bool restricted;
    bool enumerations;
    bool components;
};

class ReferenceDataEnablingTest : public ReferenceDataCommandsTest,
                                  public testing::WithParamInterface<EnablingCase> {};

TEST_P(ReferenceDataEnablingTest, EditMenuCommands) {
    const EnablingCase& test = GetParam();
    if (!test.open) {
        // The workspace is closed before the restriction flag is set, so the closed case is judged
        // with restriction off.
        frame->Session().OnFileCloseWorkspace();
    }
    frame->Session().managementRestricted = test.restricted;
    EXPECT_EQ(frame->CommandStatus(ids::kEnumerationManagement).enabled, test.enumerations);
    EXPECT_EQ(frame->CommandStatus(ids::kComponentManagement).enabled, test.components);
}

// Restriction disables only enumeration management, while closing the session disables both
// commands.
INSTANTIATE_TEST_SUITE_P(Sessions, ReferenceDataEnablingTest,
                         testing::Values(EnablingCase{"Open", true, false, true, true},
                                         EnablingCase{"Restricted", true, true, false, true},
                                         EnablingCase{"Closed", false, false, false, false}),
                         test_support::CaseName());

TEST_F(ReferenceDataCommandsTest, EnumerationManagementOpensOverTheWorkspace) {
    int enumerations = 0;
    // The script runs when the dialog appears. It counts the enumerations the dialog lists and
    // then closes it, so that RunCommand can return.
    OnNextDialog<CEnumerationMgmtDlg>([&](CEnumerationMgmtDlg& dialog) {
        enumerations = dialog.Enumerations()->count();
        dialog.CloseButton()->click();
    });
    EXPECT_TRUE(frame->RunCommand(ids::kEnumerationManagement));
    EXPECT_GT(enumerations, 0);
    EXPECT_TRUE(display->shown->empty()) << display->shown->front();
}

// The totals reach the user once, as information to read and copy, not as a warning.
TEST_F(ReferenceDataCommandsTest, SumMappedComponentsShowsTheTotals) {
    // Registers the server dialogs and installs a ScriptedUiHost, so the message box is recorded
    // in host.messages instead of being shown.
    workspace_server::RegisterServerDialogs();
    platform::ScriptedUiHost host;
    OnNextDialog<CComponentMgmtDlg>([&](CComponentMgmtDlg& dialog) {
        // Triggers the dialog's command 5 and confirms with OK. The result must come back as one
        // information message and never reach the error display.
        dialog.Command(5)->trigger();
        dialog.OkButton()->click();
    });
    EXPECT_TRUE(frame->RunCommand(ids::kComponentManagement));
    EXPECT_TRUE(display->shown->empty()) << display->shown->front();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(host.messages[0].text.starts_with(
        "Component totals over 4 process streams (case Design, kg/h):\nC1: 2920"))
        << host.messages[0].text;
}

TEST_F(ReferenceDataCommandsTest, SumWithoutTheMethodRunnerIsReported) {
    // Registers a factory for the method selector's name that yields null. The dialog's command
    // then cannot get its component and must report the failure on the frame's display, naming the
    // activity.
    platform::ScopedComponentRegistration noRunner{
        component_names::kMethodSelector, []() -> platform::ComponentPtr { return nullptr; }};
    OnNextDialog<CComponentMgmtDlg>([&](CComponentMgmtDlg& dialog) {
        dialog.Command(5)->trigger();
        dialog.OkButton()->click();
    });
    frame->RunCommand(ids::kComponentManagement);
    ASSERT_EQ(display->shown->size(), 1u);
    EXPECT_NE(display->shown->front().find("Failed to generate the Select KB Dialog"),
              std::string::npos);
    EXPECT_NE(display->shown->front().find("Activity=\"CComponentMgmtDlg::OnSumComponents\""),
              std::string::npos)
        << display->shown->front();
}

} // namespace
