/*
 * Drives the Customize Tools dialog and its Add Tool dialog through their widgets. The dialog
 * keeps a working list of tools, shows their menu texts in a list, and loads the selected tool
 * into four edit fields. Those edits are written back into the list when the selection changes, a
 * tool is added or moved, or OK is pressed. A ScriptedUiHost answers file requests, OnNextDialog
 * scripts the nested Add dialog, and a zero-delay timer works the popup menu.
 */
#include "platform/scripted_ui_host.h"
#include "shell/tool_add_dlg.h"
#include "shell/tools_dlg.h"
#include "tests/support/dialog_script.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const CTool kEditor{"Editor", "/usr/bin/editor", "$(Moniker)", ""};
const CTool kShell{"Shell", "/bin/sh", "-c true", "/tmp"};
const CTool kViewer{"Viewer", "/usr/bin/viewer", "-r", "/srv"};

std::vector<std::string> ListTexts(const QListWidget& list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.count(); ++row) {
        texts.push_back(list.item(row)->text().toStdString());
    }
    return texts;
}

std::vector<std::string> MenuTexts(const std::vector<CTool>& tools) {
    std::vector<std::string> texts;
    for (const CTool& tool : tools) {
        texts.push_back(tool.menuText);
    }
    return texts;
}

void PressOk(QDialog& dialog) {
    // Finds the dialog's button box and clicks OK, which commits the current field edits into
    // Tools().
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

class ToolsDlgTest : public ::testing::Test {
protected:
    platform::ScriptedUiHost user;
    // Built with three tools; the dialog selects the last one when it opens.
    CToolsDlg dialog{{kEditor, kShell, kViewer}};
};

TEST_F(ToolsDlgTest, OpensWithTheLastToolSelected) {
    EXPECT_EQ(dialog.windowTitle(), "Customize Tools");
    EXPECT_EQ(ListTexts(*dialog.MenuContents()),
              (std::vector<std::string>{"Editor", "Shell", "Viewer"}));
    EXPECT_EQ(dialog.MenuContents()->currentRow(), 2);
    EXPECT_EQ(Text(dialog.MenuTextEdit()), "Viewer");
    EXPECT_EQ(Text(dialog.CommandEdit()), "/usr/bin/viewer");
    EXPECT_EQ(Text(dialog.ArgumentsEdit()), "-r");
    EXPECT_EQ(Text(dialog.DirectoryEdit()), "/srv");
    for (const char* text : {"&Add...", "&Remove", "Move &Up", "Move &Down", ">>"}) {
        bool found = false;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            found = found || button->text() == text;
        }
        EXPECT_TRUE(found) << text;
    }
}

TEST_F(ToolsDlgTest, ChangingTheSelectionKeepsTheEditsOfThePreviousTool) {
    // keyClicks types at the cursor, after the existing command text.
    QTest::keyClicks(dialog.CommandEdit(), " --new");
    dialog.DirectoryEdit()->setText("   /var/plant");
    dialog.MenuContents()->setCurrentRow(0);
    EXPECT_EQ(Text(dialog.CommandEdit()), "/usr/bin/editor");
    PressOk(dialog);
    // Moving to row 0 stored the viewer's edits into entry 2 before the editor was loaded.
    EXPECT_EQ(dialog.Tools()[2].command, "/usr/bin/viewer --new");
    EXPECT_EQ(dialog.Tools()[2].initialDirectory, "/var/plant"); // leading blanks removed
    EXPECT_EQ(dialog.Tools()[0], kEditor);
}

TEST_F(ToolsDlgTest, TypingTheMenuTextRenamesTheEntryAtOnce) {
    dialog.MenuTextEdit()->selectAll();
    QTest::keyClicks(dialog.MenuTextEdit(), "Plant Viewer");
    // The list entry follows each keystroke, before any change of selection or press of OK.
    EXPECT_EQ(dialog.MenuContents()->item(2)->text(), "Plant Viewer");
}

TEST_F(ToolsDlgTest, OkStoresTheFieldsOfTheSelectedToolAndCancelKeepsNothing) {
    dialog.ArgumentsEdit()->setText("-r $(Moniker)");
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Tools()[2].arguments, "-r $(Moniker)");

    CToolsDlg cancelled({kEditor});
    cancelled.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST_F(ToolsDlgTest, AddAppendsAToolNamedAfterTheProgramAndSelectsIt) {
    dialog.ArgumentsEdit()->setText("edited before adding");
    // The script fills in the Add dialog when it appears. FromCommand naming turns pid.viewer into
    // pid. The edits to the selected tool are stored before the new tool is appended and selected.
    test_support::OnNextDialog<CToolAddDlg>([](CToolAddDlg& add) {
        EXPECT_EQ(add.windowTitle(), "Add Tool");
        add.CommandEdit()->setText("/opt/plant/bin/pid.viewer");
        PressOk(add);
    });
    dialog.AddButton()->click();
    ASSERT_EQ(dialog.Tools().size(), 4u);
    EXPECT_EQ(dialog.Tools()[2].arguments, "edited before adding");
    EXPECT_EQ(dialog.Tools()[3], (CTool{"pid", "/opt/plant/bin/pid.viewer", "", ""}));
    EXPECT_EQ(dialog.MenuContents()->currentRow(), 3);
    EXPECT_EQ(Text(dialog.MenuTextEdit()), "pid");
}

TEST_F(ToolsDlgTest, AddWithoutACommandOrCancelledAddsNothing) {
    // OK with an empty command, and a rejected dialog that has a command, both leave the list at
    // three tools.
    test_support::OnNextDialog<CToolAddDlg>([](CToolAddDlg& add) { PressOk(add); });
    dialog.AddButton()->click();
    test_support::OnNextDialog<CToolAddDlg>([](CToolAddDlg& add) {
        add.CommandEdit()->setText("/bin/true");
        add.reject();
    });
    dialog.AddButton()->click();
    EXPECT_EQ(dialog.Tools().size(), 3u);
    EXPECT_EQ(dialog.MenuContents()->count(), 3);
}

TEST_F(ToolsDlgTest, BrowsePutsTheChosenFileIntoTheCommand) {
    CToolAddDlg add;
    // The first browse is answered with a path. The second finds no queued answer and is treated
    // as cancelled.
    user.fileAnswers.push_back(std::string("/usr/bin/gedit"));
    add.BrowseButton()->click();
    EXPECT_EQ(add.Command(), "/usr/bin/gedit");
    ASSERT_EQ(user.fileRequests.size(), 1u);
    EXPECT_EQ(user.fileRequests[0].caption, "Browse");
    EXPECT_EQ(user.fileRequests[0].filter, CToolAddDlg::kProgramFilter);

    add.BrowseButton()->click(); // cancelled: the command stays
    EXPECT_EQ(add.Command(), "/usr/bin/gedit");
}

TEST_F(ToolsDlgTest, RemoveSelectsTheNextEntryThenTheLastThenFocusesAdd) {
    dialog.show();
    dialog.activateWindow();
    // The window must be active for hasFocus to report the Add button's focus at the end.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.MenuContents()->setCurrentRow(0);
    dialog.RemoveButton()->click();
    EXPECT_EQ(ListTexts(*dialog.MenuContents()), (std::vector<std::string>{"Shell", "Viewer"}));
    EXPECT_EQ(dialog.MenuContents()->currentRow(), 0);
    EXPECT_EQ(Text(dialog.MenuTextEdit()), "Shell");

    dialog.MenuContents()->setCurrentRow(1);
    // Removing the last row selects the new last row, which here is row 0, the shell.
    dialog.RemoveButton()->click();
    EXPECT_EQ(dialog.MenuContents()->currentRow(), 0);
    EXPECT_EQ(Text(dialog.CommandEdit()), "/bin/sh");

    // Removing the only entry empties the list, moves focus to Add and disables the fields. OK
    // then stores an empty list.
    dialog.RemoveButton()->click();
    EXPECT_EQ(dialog.MenuContents()->count(), 0);
    EXPECT_TRUE(dialog.Tools().empty());
    EXPECT_TRUE(dialog.AddButton()->hasFocus());
    EXPECT_FALSE(dialog.CommandEdit()->isEnabled());
    PressOk(dialog);
    EXPECT_TRUE(dialog.Tools().empty());
}

TEST_F(ToolsDlgTest, MoveSwapsWithTheNeighbourAndNothingAtTheEnds) {
    dialog.ArgumentsEdit()->setText("-r --moved");
    // The viewer is already last, so moving it down changes nothing.
    dialog.MoveDownButton()->click(); // at the end already
    EXPECT_EQ(MenuTexts(dialog.Tools()), (std::vector<std::string>{"Editor", "Shell", "Viewer"}));

    dialog.MoveUpButton()->click();
    dialog.MoveUpButton()->click();
    EXPECT_EQ(ListTexts(*dialog.MenuContents()),
              (std::vector<std::string>{"Viewer", "Editor", "Shell"}));
    EXPECT_EQ(dialog.MenuContents()->currentRow(), 0);
    // At the top, Move Up is disabled, and the click on it changes nothing.
    EXPECT_FALSE(dialog.MoveUpButton()->isEnabled());
    dialog.MoveUpButton()->click();

    dialog.MoveDownButton()->click();
    PressOk(dialog);
    // The arguments edited before the first move travel with the viewer.
    EXPECT_EQ(MenuTexts(dialog.Tools()), (std::vector<std::string>{"Editor", "Viewer", "Shell"}));
    EXPECT_EQ(dialog.Tools()[1].arguments, "-r --moved");
    EXPECT_EQ(dialog.Tools()[0], kEditor);
    EXPECT_EQ(dialog.Tools()[2], kShell);
}

TEST_F(ToolsDlgTest, TheMacroMenuAppendsTheMonikerMacro) {
    QString title;
    // The menu runs its own event loop inside click(), so the check is queued on a zero-delay
    // timer. It fires while the popup is open, triggers the menu's single action and closes the
    // menu.
    QTimer::singleShot(0, [&title] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "No popup menu";
            return;
        }
        title = menu->title();
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), "&Workspace Moniker");
        menu->actions()[0]->trigger();
        menu->close();
    });
    dialog.MacroButton()->click();
    EXPECT_EQ(title, "Tools Argument Macros");
    // The macro is appended directly, with no blank before it.
    EXPECT_EQ(Text(dialog.ArgumentsEdit()), "-r$(Moniker)");
}

TEST(ToolsDlgEmptyTest, OpensWithNothingSelectedAndTheFieldsDisabled) {
    // With no tools, nothing is selected and Add is the only usable control checked here.
    CToolsDlg dialog({});
    EXPECT_EQ(dialog.MenuContents()->currentRow(), -1);
    EXPECT_FALSE(dialog.MenuTextEdit()->isEnabled());
    EXPECT_FALSE(dialog.RemoveButton()->isEnabled());
    EXPECT_TRUE(dialog.AddButton()->isEnabled());
}

} // namespace
