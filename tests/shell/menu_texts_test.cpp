/*
 * Checks that an ampersand in a menu text taken from workspace data or typed by the user shows as
 * a literal character; Qt reads a single & as a mnemonic marker, so such texts must come back
 * doubled. One test renames the plant template and reads the New popup, the other adds a tool
 * through the scripted Tools and Add dialogs and reads the Tools menu. Both fill the menus by
 * calling the frame's popup handler directly.
 */
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/tool_add_dlg.h"
#include "shell/tools_dlg.h"
#include "tests/shell/demo_frame_test.h"
#include "tests/support/dialog_script.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace ids = command_ids;

// Menu entries named by workspace data or by the user, in the main window of the demo.
class MenuTextsTest : public test_support::DemoFrameTest {
protected:
    // Texts in action order; separators count too, as empty strings.
    static QStringList Texts(const QMenu& menu) {
        QStringList texts;
        for (QAction* action : menu.actions()) {
            texts << action->text();
        }
        return texts;
    }

    // Clicks Ok like a user, so the dialog's own accept handling runs.
    static void PressOk(QDialog& dialog) {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
};

TEST_F(MenuTextsTest, APlantBreakdownTemplateKeepsItsAmpersandInTheNewMenu) {
    catalog->Open("Demo Plant")
        ->Objects()
        .Rename(OidOf("Plant Template"), "Plant & Utilities",
                test_support::DemoWorkspaceFixture::Author());
    frame->SelectTreeFolder(OidOf("Northfield Site"));
    QMenu menu;
    menu.addAction("&Folder")->setData(ids::kNewFolder);
    // Called as showing the popup would call it, so the frame adds its items after the "&Folder"
    // entry already there.
    frame->OnShowPopupMenu(&menu);
    // The frame's own "&Folder" keeps its mnemonic, while the renamed template comes back with its
    // ampersand doubled.
    EXPECT_EQ(Texts(menu), (QStringList{"&Folder", "Plant && Utilities"}));
}

TEST_F(MenuTextsTest, AToolNamedWithAnAmpersandShowsItInTheToolsMenu) {
    test_support::OnNextDialog<CToolsDlg>([](CToolsDlg& tools) {
        // Registered inside the Tools handler because the Add dialog only opens once the Add
        // button below is clicked.
        test_support::OnNextDialog<CToolAddDlg>([](CToolAddDlg& add) {
            add.CommandEdit()->setText("/opt/plant/bin/pid");
            PressOk(add);
        });
        tools.AddButton()->click();
        // Selecting first makes the typed text replace whatever the Add dialog left in the field.
        tools.MenuTextEdit()->selectAll();
        QTest::keyClicks(tools.MenuTextEdit(), "P&ID Viewer");
        PressOk(tools);
    });
    frame->RunCommand(ids::kToolsCustomize);

    QMenu* menu = frame->TopLevelMenu("&Tools");
    ASSERT_NE(menu, nullptr);
    frame->OnShowPopupMenu(menu);
    ASSERT_FALSE(menu->actions().isEmpty());
    // The new tool is the last entry, and its single typed & is doubled.
    EXPECT_EQ(menu->actions().back()->text(), "P&&ID Viewer");
}

} // namespace
