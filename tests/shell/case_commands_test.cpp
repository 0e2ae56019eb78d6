/*
 * Runs the frame's case delete and rename commands against the demo workspace, using the server's
 * embedded case picker and rename components. These are registered for the length of each test.
 * Dialog handlers queued before a command act as the user, and queued answers reply to the frame's
 * questions. Each test then reads the case names back from the catalog and counts the messages the
 * display showed.
 */
#include "platform/component_registry.h"
#include "server/component_names.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "tests/shell/demo_frame_test.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "workspace_server/ui/case_rename_dialog.h"
#include "workspace_server/ui/embedded_case_picker.h"
#include "workspace_server/ui/embedded_case_rename.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace ids = command_ids;
using test_support::ChoiceView;
using test_support::OnNextDialog;
using test_support::RowWithText;
using workspace_server::CaseRenameDialog;
using Names = std::vector<std::string>;

// The frame's case commands with the server's own case dialogs, driven as a user would.
class CaseCommandsTest : public test_support::DemoFrameTest {
protected:
    // Lists the cases from the catalog's copy of "Demo Plant", so the result reflects what the
    // command changed in the workspace.
    Names CaseNames() {
        Names names;
        for (const auto& info : catalog->Open("Demo Plant")->Cases().List()) {
            names.push_back(info.name);
        }
        return names;
    }

    // The user picks the case in the picker.
    static void PickCase(const QString& name) {
        // Double-clicks the named row in the next dialog's choice view.
        OnNextDialog([name](QDialog& dialog) {
            QTreeView* view = ChoiceView(dialog);
            test_support::DoubleClickRow(view, RowWithText(*view->model(), name));
        });
    }

    // Both registrations last as long as the fixture, so each test gets the embedded components
    // under the server's names.
    platform::ScopedComponentRegistration picker{
        component_names::kCasePicker,
        [] { return std::make_shared<workspace_server::EmbeddedCasePicker>(); }};
    platform::ScopedComponentRegistration rename{
        component_names::kCaseRename,
        [] { return std::make_shared<workspace_server::EmbeddedCaseRename>(); }};
};

struct DeleteAnswer {
    platform::MessageResult answer;
    Names casesAfter;
};

class CaseDeleteTest : public CaseCommandsTest,
                       public ::testing::WithParamInterface<DeleteAnswer> {};

// Exactly one Yes/No question is asked. Yes removes "Upset" and No keeps it, and neither answer
// shows a message.
TEST_P(CaseDeleteTest, DeletingACaseAsksFirst) {
    PickCase("Upset");
    user.answers.push_back(GetParam().answer);
    frame->RunCommand(ids::kCaseDelete);

    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Delete case 'Upset' and all its values?");
    EXPECT_EQ(user.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(user.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(CaseNames(), GetParam().casesAfter);
    EXPECT_TRUE(display->shown->empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, CaseDeleteTest,
                         ::testing::Values(DeleteAnswer{platform::MessageResult::Yes,
                                                        {"Design", "Operating", "Start-up"}},
                                           DeleteAnswer{
                                               platform::MessageResult::No,
                                               {"Design", "Operating", "Start-up", "Upset"}}));

// The user renames "Start-up" to `typed`; `next` runs once the dialog has closed (the
// user's next step, for the dialog that comes back after a refused name).
class CaseRenameTest : public CaseCommandsTest {
protected:
    static void RenameStartUpTo(const QString& typed, std::function<void()> next = {}) {
        // Selects the "Start-up" row, types the name and presses OK, then runs `next`.
        OnNextDialog<CaseRenameDialog>([typed, next](CaseRenameDialog& dialog) {
            QTreeView* view = ChoiceView(dialog);
            test_support::ClickRow(view, RowWithText(*view->model(), "Start-up"));
            dialog.NewNameEdit()->setText(typed);
            dialog.OkButton()->click();
            if (next) {
                next();
            }
        });
    }
};

// A taken name is refused once. The dialog returns with the refused text, focus on the name field
// and "Start-up" still selected. The second name is accepted, and the renamed case keeps its place
// in the list.
TEST_F(CaseRenameTest, ARefusedNameComesBackAsTyped) {
    QString shownAgain;
    bool focusOnName = false;
    bool startUpChosen = false;
    RenameStartUpTo("Design", [&] { // a name taken
        OnNextDialog<CaseRenameDialog>([&](CaseRenameDialog& dialog) {
            shownAgain = dialog.NewNameEdit()->text();
            focusOnName = dialog.focusWidget() == dialog.NewNameEdit();
            QTreeView* view = ChoiceView(dialog);
            startUpChosen =
                view->selectionModel()->isSelected(RowWithText(*view->model(), "Start-up"));
            dialog.NewNameEdit()->setText("Commissioning");
            dialog.OkButton()->click();
        });
    });
    frame->RunCommand(ids::kCaseRename);

    EXPECT_EQ(shownAgain, "Design");
    EXPECT_TRUE(focusOnName);
    EXPECT_TRUE(startUpChosen);
    EXPECT_EQ(display->shown->size(), 1u) << "the refusal is shown once";
    EXPECT_EQ(CaseNames(), (Names{"Design", "Operating", "Commissioning", "Upset"}));
}

// Rejecting the dialog that comes back after a refusal leaves every name as it was. The refusal
// was still shown once.
TEST_F(CaseRenameTest, CancellingAfterARefusalRenamesNothing) {
    RenameStartUpTo("Operating", [] {
        OnNextDialog<CaseRenameDialog>([](CaseRenameDialog& dialog) { dialog.reject(); });
    });
    frame->RunCommand(ids::kCaseRename);

    EXPECT_EQ(display->shown->size(), 1u);
    EXPECT_EQ(CaseNames(), (Names{"Design", "Operating", "Start-up", "Upset"}));
}

// A name with & and < is stored as typed, and no message is shown.
TEST_F(CaseRenameTest, AnAcceptedNameIsAskedForOnce) {
    RenameStartUpTo("Cold & <Start>");
    frame->RunCommand(ids::kCaseRename);

    EXPECT_TRUE(display->shown->empty());
    EXPECT_EQ(CaseNames(), (Names{"Design", "Operating", "Cold & <Start>", "Upset"}));
}

} // namespace
