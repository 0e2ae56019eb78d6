/*
 * Drives CComponentMgmtDlg through its six toolbar commands and its buttons against the workspace
 * that ReferenceDialogFixture provides. The nested dialogs (text prompt, remove/rename choice,
 * usage results) are scripted with OnNextDialog before the action that opens them, and user
 * messages and shown errors are read from the fixture. Open builds the context from the fixture's
 * workspace, components and enumerations plus two callbacks that log the methods run and count
 * help openings. Stored opens a second dialog to read what the server holds, which is how the
 * tests tell recorded changes from changes that stay in the open dialog's lists.
 */
#include "dialogs/reference/component_lists.h"
#include "dialogs/reference/component_mgmt_dlg.h"
#include "dialogs/reference/remove_rename_dlg.h"
#include "dialogs/reference/text_prompt_dlg.h"
#include "dialogs/reference/usage_results_dlg.h"
#include "tests/dialogs/reference_dialog_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/dialog_script.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using test_support::OnNextDialog;

// Toolbar positions in order, passed to Command as the action's index; the first test checks them
// against the tooltips.
enum Tool { kCreateUO, kCreateDisplay, kCreateMapping, kRemoveMapping, kAutoMap, kSum };

class ComponentMgmtDlgTest : public test_support::ReferenceDialogFixture {
protected:
    // The restricted flag goes into the context as is; the dialog is shown before returning, so
    // the later visibility checks after OK or Close mean the dialog closed.
    std::unique_ptr<CComponentMgmtDlg> Open(bool restricted = false) {
        ComponentMgmtContext context{
            Workspace(),
            components,
            enumerations,
            restricted,
            [this](const std::string& method) { methodsRun.push_back(method); },
            [this] { ++helpOpened; }};
        auto dialog = std::make_unique<CComponentMgmtDlg>(std::move(context));
        dialog->show();
        return dialog;
    }
    // The mapping as the server keeps it, read by a fresh dialog.
    ComponentMappings Stored() {
        auto dialog = Open();
        // Current is copied before Clear empties the lists.
        ComponentMappings stored = dialog->Lists().Current();
        dialog->Lists().Clear(); // a reading dialog records nothing of its own
        return stored;
    }
    // findItems searches only the top-level items of column 0 by default, so this finds display
    // rows and never mapping children. It gives an invalid index when the name is absent.
    static QModelIndex DisplayItem(CComponentMgmtDlg& dialog, const QString& name) {
        auto found = dialog.Lists().DisplayComponents()->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? QModelIndex() : found.front()->index();
    }
    static void SelectDisplay(CComponentMgmtDlg& dialog, const QModelIndex& index) {
        // ClearAndSelect with Rows replaces any earlier selection rather than adding to it.
        dialog.DisplayView()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    }
    // Clears the UO selection first, then selects each named row, so several names build a
    // multi-selection. A missing name fails the test and returns from this helper.
    static void SelectUO(CComponentMgmtDlg& dialog, const std::vector<QString>& names) {
        QItemSelectionModel* selection = dialog.UOView()->selectionModel();
        selection->clearSelection();
        for (const QString& name : names) {
            auto found = dialog.Lists().UOComponents()->findItems(name, Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty()) << name.toStdString();
            selection->select(found.front()->index(), QItemSelectionModel::Select);
        }
    }
    static bool Mapped(const ComponentMappings& mappings, const std::string& uo,
                       const std::string& dp) {
        return std::find(mappings.maps.begin(), mappings.maps.end(), ComponentMap{uo, dp}) !=
               mappings.maps.end();
    }
    // Queues a script for the next TextPromptDlg, so it must come before the command that opens
    // the prompt. The script checks the title and accepts the given name.
    static void Name(const QString& name) {
        OnNextDialog<TextPromptDlg>([name](TextPromptDlg& prompt) {
            EXPECT_EQ(prompt.windowTitle(), "Create New Component");
            prompt.TextEdit()->setText(name);
            prompt.accept();
        });
    }

    // Method names passed to the context's run callback, in call order.
    std::vector<std::string> methodsRun;
    // Incremented by the context's help callback.
    int helpOpened = 0;
};

// With nothing selected, the usage, remove/rename and both mapping commands are disabled. The
// fixture's data supplies Methane→C1 and Nitrogen→Inerts.
TEST_F(ComponentMgmtDlgTest, OpensWithTheListsTheToolBarAndTheButtons) {
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Component Management");
    EXPECT_TRUE(dialog->ModifyComponents());
    const char* prompts[] = {"Create UO Component",        "Create Display Component",
                             "Create Component Mapping",   "Remove Component Mapping",
                             "AutoMap Component Mappings", "Sum Mapped Components"};
    ASSERT_EQ(dialog->ToolBar()->actions().size(), 6);
    for (int position = 0; position < 6; ++position) {
        QAction* command = dialog->Command(position);
        EXPECT_EQ(command->toolTip(), prompts[position]);
        EXPECT_EQ(command->statusTip(), prompts[position]);
        EXPECT_FALSE(command->icon().isNull());
    }
    ComponentMappings shown = dialog->Lists().Current();
    EXPECT_TRUE(Mapped(shown, "Methane", "C1"));
    EXPECT_TRUE(Mapped(shown, "Nitrogen", "Inerts"));
    EXPECT_FALSE(dialog->ShowUsageButton()->isEnabled());
    EXPECT_FALSE(dialog->RemoveRenameButton()->isEnabled());
    EXPECT_FALSE(dialog->Command(kCreateMapping)->isEnabled());
    EXPECT_FALSE(dialog->Command(kRemoveMapping)->isEnabled());
    dialog->HelpButton()->click();
    EXPECT_EQ(helpOpened, 1);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

// C1 alone enables removal but not creation. Adding an Ethane selection enables creation.
// Selecting C1's child row (its Methane mapping) disables creation again, and removing that
// mapping leaves C1 with nothing to remove.
TEST_F(ComponentMgmtDlgTest, MappingCommandsFollowTheSelection) {
    auto dialog = Open();
    QModelIndex c1 = DisplayItem(*dialog, "C1");
    SelectDisplay(*dialog, c1);
    EXPECT_FALSE(dialog->Command(kCreateMapping)->isEnabled()) << "no UO component selected";
    EXPECT_TRUE(dialog->Command(kRemoveMapping)->isEnabled()) << "C1 has a mapping";
    SelectUO(*dialog, {"Ethane"});
    EXPECT_TRUE(dialog->Command(kCreateMapping)->isEnabled());
    SelectDisplay(*dialog, dialog->Lists().DisplayComponents()->index(0, 0, c1));
    EXPECT_FALSE(dialog->Command(kCreateMapping)->isEnabled()) << "a mapping is no target";
    EXPECT_TRUE(dialog->Command(kRemoveMapping)->isEnabled());
    dialog->Command(kRemoveMapping)->trigger();
    EXPECT_FALSE(Mapped(dialog->Lists().Current(), "Methane", "C1"));
    SelectDisplay(*dialog, DisplayItem(*dialog, "C1"));
    EXPECT_FALSE(dialog->Command(kRemoveMapping)->isEnabled()) << "C1 has no mapping left";
}

// With Methane and Ethane selected, creating display component "Light Ends" maps both of them to
// it and expands its row. OK closes the dialog and records, so a fresh dialog reads both maps.
TEST_F(ComponentMgmtDlgTest, ACreatedMappingIsRecordedOnOkAndShownAgain) {
    auto dialog = Open();
    SelectUO(*dialog, {"Methane", "Ethane"});
    Name("Light Ends");
    dialog->Command(kCreateDisplay)->trigger();
    QModelIndex lightEnds = DisplayItem(*dialog, "Light Ends");
    EXPECT_TRUE(dialog->DisplayView()->isExpanded(lightEnds));
    dialog->OkButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    ComponentMappings stored = Stored();
    EXPECT_TRUE(Mapped(stored, "Methane", "Light Ends"));
    EXPECT_TRUE(Mapped(stored, "Ethane", "Light Ends"));
}

// The new UO component Argon is mapped to Inerts in the open dialog only; Stored proves that Close
// alone sent it.
TEST_F(ComponentMgmtDlgTest, CloseStillRecords) {
    auto dialog = Open();
    Name("Argon");
    dialog->Command(kCreateUO)->trigger();
    SelectDisplay(*dialog, DisplayItem(*dialog, "Inerts"));
    SelectUO(*dialog, {"Argon"});
    dialog->Command(kCreateMapping)->trigger();
    dialog->CloseButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Mapped(Stored(), "Argon", "Inerts"));
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

// Creating display component "Ethane" beside the existing UO "Ethane" gives AutoMap exactly one
// equal-name pair, so the count grows by one.
TEST_F(ComponentMgmtDlgTest, AutoMapMapsEqualNames) {
    auto dialog = Open();
    Name("Ethane");
    dialog->Command(kCreateDisplay)->trigger();
    const std::size_t before = dialog->Lists().Current().maps.size();
    dialog->Command(kAutoMap)->trigger();
    EXPECT_TRUE(Mapped(dialog->Lists().Current(), "Ethane", "Ethane"));
    EXPECT_EQ(dialog->Lists().Current().maps.size(), before + 1);
}

// The new Argon reaches the server when Sum runs, before the method name goes to the callback,
// with no OK or Close.
TEST_F(ComponentMgmtDlgTest, SumRecordsFirstThenRunsTheMethod) {
    auto dialog = Open();
    Name("Argon");
    dialog->Command(kCreateUO)->trigger();
    dialog->Command(kSum)->trigger();
    EXPECT_EQ(methodsRun, std::vector<std::string>{"SumComponentsAll"});
    auto stored = Stored().uoComponents;
    EXPECT_NE(std::find(stored.begin(), stored.end(), "Argon"), stored.end());
}

TEST_F(ComponentMgmtDlgTest, ShowUsageReportsTheSelectedComponent) {
    auto dialog = Open();
    SelectUO(*dialog, {"Methane"});
    ASSERT_TRUE(dialog->ShowUsageButton()->isEnabled());
    std::string report;
    OnNextDialog<CUsageResultsDlg>([&](CUsageResultsDlg& results) {
        report = results.Report()->toPlainText().toStdString();
        results.CloseButton()->click();
    });
    dialog->ShowUsageButton()->click();
    // rfind at position 0 equals 0 only when the report starts with this header.
    EXPECT_EQ(report.rfind("Results found for option Methane are:\n", 0), 0u) << report;
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

// Renaming C1 to the existing C2 is refused with a message and the choice dialog stays visible
// after OK. Visibility is read inside the script because reject then hides it, and the stored list
// keeps C1.
TEST_F(ComponentMgmtDlgTest, RenameToAnExistingNameIsRefusedAndSendsNothing) {
    auto dialog = Open();
    SelectDisplay(*dialog, DisplayItem(*dialog, "C1"));
    ASSERT_TRUE(dialog->RemoveRenameButton()->isEnabled());
    bool stayedOpen = false;
    OnNextDialog<CRemoveRenameDlg>([&](CRemoveRenameDlg& choice) {
        EXPECT_EQ(choice.windowTitle(), "Choose Remove/Rename Option For Display Component C1");
        choice.RenameButton()->setChecked(true);
        choice.NewNameEdit()->setText("C2");
        choice.OkButton()->click();
        stayedOpen = choice.isVisible();
        choice.reject();
    });
    dialog->RemoveRenameButton()->click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(user.MessageTexts(), std::vector<std::string>{"This Component name already exists.\n"
                                                            "Please enter a different name"});
    auto stored = Stored().displayComponents;
    EXPECT_NE(std::find(stored.begin(), stored.end(), "C1"), stored.end());
}

// A duplicate row could never be recorded (the server refuses it), so the dialog could not
// close: the prompt refuses a taken name, in any letter case, and stays open.
TEST_F(ComponentMgmtDlgTest, CreatingATakenNameIsRefusedInThePrompt) {
    // "Water" matches exactly, "methane" and "c1" match existing names only when case is ignored.
    // Each case clears the messages and opens its own dialog.
    const struct {
        Tool tool;
        QString name;
    } cases[] = {{kCreateUO, "Water"}, {kCreateUO, "methane"}, {kCreateDisplay, "c1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        user.messages.clear();
        auto dialog = Open();
        const ComponentMappings before = dialog->Lists().Current();
        bool stayedOpen = false;
        OnNextDialog<TextPromptDlg>([&](TextPromptDlg& prompt) {
            prompt.TextEdit()->setText(c.name);
            prompt.accept();
            // accept leaves the prompt visible when the name is refused; reject then closes it so
            // the command returns.
            stayedOpen = prompt.isVisible();
            prompt.reject();
        });
        dialog->Command(c.tool)->trigger();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(user.MessageTexts(),
                  std::vector<std::string>{"This Component name already exists.\n"
                                           "Please enter a different name"});
        // Neither list gains a row from the refused name.
        EXPECT_EQ(dialog->Lists().Current().uoComponents, before.uoComponents);
        EXPECT_EQ(dialog->Lists().Current().displayComponents, before.displayComponents);
        dialog->CloseButton()->click();
        EXPECT_FALSE(dialog->isVisible());
    }
}

// The mapping moves with the renamed display component, and the old name is no longer a top-level
// row.
TEST_F(ComponentMgmtDlgTest, RenameReplacesTheDisplayComponentAndReloads) {
    auto dialog = Open();
    SelectDisplay(*dialog, DisplayItem(*dialog, "Inerts"));
    OnNextDialog<CRemoveRenameDlg>([](CRemoveRenameDlg& choice) {
        choice.RenameButton()->setChecked(true);
        choice.NewNameEdit()->setText("Inert Gases");
        choice.OkButton()->click();
    });
    dialog->RemoveRenameButton()->click();
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_TRUE(Mapped(dialog->Lists().Current(), "Nitrogen", "Inert Gases"));
    EXPECT_FALSE(DisplayItem(*dialog, "Inerts").isValid());
}

// Each queued answer serves one confirmation: No leaves n-Pentane and its mapping in place, Yes
// removes the component.
TEST_F(ComponentMgmtDlgTest, RemovingAUOComponentAsksFirst) {
    auto dialog = Open();
    SelectUO(*dialog, {"n-Pentane"});
    user.answers.push_back(platform::MessageResult::No);
    dialog->RemoveRenameButton()->click();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].caption, "Remove UO Component n-Pentane");
    EXPECT_EQ(user.messages[0].text,
              "This action will permanently delete this component and all associated stream "
              "data.\nDo you want to continue ?");
    EXPECT_TRUE(Mapped(dialog->Lists().Current(), "n-Pentane", "C3+"));
    user.answers.push_back(platform::MessageResult::Yes);
    dialog->RemoveRenameButton()->click();
    auto uo = dialog->Lists().Current().uoComponents;
    EXPECT_EQ(std::find(uo.begin(), uo.end(), "n-Pentane"), uo.end()) << ShownErrors();
}

// The restricted flag alone still allows usage reports and disables remove/rename.
TEST_F(ComponentMgmtDlgTest, RestrictedManagementAllowsNoRemoveRename) {
    auto dialog = Open(true);
    SelectUO(*dialog, {"Methane"});
    EXPECT_TRUE(dialog->ShowUsageButton()->isEnabled());
    EXPECT_FALSE(dialog->RemoveRenameButton()->isEnabled());
}

// Without the right to modify, the lists are read-only and closing sends nothing (the server
// would refuse it, and a refused recording keeps the dialog open).
TEST_F(ComponentMgmtDlgTest, WithoutTheRightTheListsAreReadOnlyAndCloseSendsNothing) {
    // Removing the right before Open makes ModifyComponents false, which disables the five editing
    // commands while Sum and usage stay enabled.
    RestrictManagement();
    auto dialog = Open(true);
    EXPECT_FALSE(dialog->ModifyComponents());
    SelectDisplay(*dialog, DisplayItem(*dialog, "C1"));
    SelectUO(*dialog, {"Ethane"});
    for (Tool tool : {kCreateUO, kCreateDisplay, kCreateMapping, kRemoveMapping, kAutoMap}) {
        EXPECT_FALSE(dialog->Command(tool)->isEnabled()) << tool;
    }
    EXPECT_TRUE(dialog->Command(kSum)->isEnabled());
    EXPECT_TRUE(dialog->ShowUsageButton()->isEnabled());
    EXPECT_FALSE(dialog->RemoveRenameButton()->isEnabled());
    dialog->Command(kSum)->trigger();
    EXPECT_EQ(methodsRun, std::vector<std::string>{"SumComponentsAll"});
    dialog->CloseButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

// A failed recording is shown with the handler's activity, and the dialog stays with its lists.
TEST_F(ComponentMgmtDlgTest, AFailedRecordingKeepsTheDialogOpen) {
    // The right is removed after the edit, so the server refuses both recordings. Each click shows
    // its own error named after its handler, the dialog stays visible, and Argon stays in its
    // lists.
    auto dialog = Open();
    Name("Argon");
    dialog->Command(kCreateUO)->trigger();
    RestrictManagement();
    for (QPushButton* button : {dialog->OkButton(), dialog->CloseButton()}) {
        button->click();
        EXPECT_TRUE(dialog->isVisible());
    }
    ASSERT_EQ(ErrorsShown(), 2u);
    EXPECT_NE(ShownErrors().find("Activity=\"CComponentMgmtDlg::OnOK\""), std::string::npos);
    EXPECT_NE(ShownErrors().find("Activity=\"CComponentMgmtDlg::OnClose\""), std::string::npos);
    auto uo = dialog->Lists().Current().uoComponents;
    EXPECT_NE(std::find(uo.begin(), uo.end(), "Argon"), uo.end());
}

// Lists that never loaded are empty: recording them would wipe the server's.
TEST_F(ComponentMgmtDlgTest, AFailedLoadIsShownAndCloseRecordsNothing) {
    // The fixture's workspace must be an EmbeddedWorkspace for this cast. Closing it before Open
    // makes the load fail with one error under OnInitDialog.
    auto embedded = std::dynamic_pointer_cast<workspace_server::EmbeddedWorkspace>(Workspace());
    embedded->Close();
    auto dialog = Open();
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("Activity=\"CComponentMgmtDlg::OnInitDialog\""),
              std::string::npos);
    EXPECT_TRUE(dialog->Lists().Current().uoComponents.empty());
    // Reopening lets Stored read the server again. The old mapping survives and no second error
    // appears, so Close sent nothing from the empty lists.
    ASSERT_EQ(embedded->Open(), S_OK);
    dialog->CloseButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Mapped(Stored(), "Methane", "C1"));
    EXPECT_EQ(ErrorsShown(), 1u) << ShownErrors();
}

} // namespace
