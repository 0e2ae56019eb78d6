/*
 * Tests how the main frame fills popup menus and runs commands, over the demo frame fixture that
 * supplies the frame, the catalog, the settings folder and a display recording shown messages.
 * Menus are built by hand with command ids in their data and then passed to OnShowPopupMenu, which
 * adds, drops or decorates entries. Commands then run through the folder pane, through RunCommand
 * or through key presses on the active view.
 */
#include "dialogs/cases/create_case_dlg.h"
#include "foundation/settings_store.h"
#include "platform/component_registry.h"
#include "platform/settings_backend.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "tests/shell/demo_frame_test.h"
#include "views/common/explorer_view.h"
#include "views/folder/tree/folder_bar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace ids = command_ids;

class MainFrameCommandsTest : public test_support::DemoFrameTest {
protected:
    // Reads a folder's member count fresh from the catalog, so members created by a command are
    // counted.
    std::size_t MembersOf(std::int32_t folder) {
        return catalog->Open("Demo Plant")->Folders().MemberOids(folder).size();
    }
};

TEST_F(MainFrameCommandsTest, APlantBreakdownEntryChosenInTheFolderMenuCreatesOneContainer) {
    const std::int32_t site = OidOf("Northfield Site");
    frame->SelectTreeFolder(site);
    QMenu menu;
    menu.addAction("&Folder")->setData(ids::kNewFolder);
    frame->OnShowPopupMenu(&menu);
    // The selected site's template adds one plant breakdown entry after "&Folder".
    ASSERT_EQ(menu.actions().size(), 2);
    const std::size_t before = MembersOf(site);

    // What the folder pane does with the entry its context menu returns.
    QAction* chosen = menu.actions()[1];
    // Triggering the entry and then dispatching its id to the folder pane is how the pane acts on
    // its menu's choice. The site gains one member and no error is shown.
    chosen->trigger();
    frame->FolderBar().Commands().Dispatch(chosen->data().toInt());
    EXPECT_EQ(MembersOf(site), before + 1);
    EXPECT_TRUE(display->shown->empty());
}

TEST_F(MainFrameCommandsTest, MenusWorkWithSettingsThatCannotBeWritten) {
    // A stored value makes the settings file exist. Resetting the default backend before and after
    // making the file read-only leaves the frame with settings it can read but not write.
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings", "FixedColumnScrolling", "1"), S_OK);
    platform::SettingsBackend::ResetDefault();
    std::filesystem::permissions(dir / "settings.db", std::filesystem::perms::owner_read);
    platform::SettingsBackend::ResetDefault();

    frame->SelectTreeFolder(OidOf("Northfield Site"));
    QMenu menu;
    menu.addAction("&Folder")->setData(ids::kNewFolder);
    QAction* release = menu.addAction("Re&lease");
    release->setData(ids::kRelease);
    frame->OnShowPopupMenu(&menu);
    EXPECT_TRUE(display->shown->empty()) << display->shown->front();
    EXPECT_EQ(menu.actions().size(), 2) << "the template entry after \"&Folder\"";
    std::filesystem::permissions(dir / "settings.db", std::filesystem::perms::owner_all);
}

// The Files folder's template lacks the item for this id, so the frame shows exactly one message
// naming item 52.
TEST_F(MainFrameCommandsTest, APlantBreakdownFailureOfTheFrameIsShown) {
    frame->SelectTreeFolder(OidOf("Files"));
    frame->RunCommand(ids::kLastPlantBreakdownItem);
    ASSERT_EQ(display->shown->size(), 1u);
    EXPECT_NE(display->shown->front().find("The folder's template has no item 52"),
              std::string::npos);
}

// The frame is shown, made active and focused on the view so key clicks reach the view's
// shortcuts.
TEST_F(MainFrameCommandsTest, KeysRunTheirCommandsWithTheMenusEnabling) {
    frame->OpenView(kFolderViewKind, 0);
    CExplorerView* view = frame->ActiveView();
    ASSERT_TRUE(view);
    frame->show();
    QApplication::setActiveWindow(frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    view->setFocus();

    struct Case {
        int id;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {ids::kCopy, Qt::Key_C, Qt::ControlModifier},
        {ids::kPaste, Qt::Key_V, Qt::ControlModifier},
        {ids::kDelete, Qt::Key_Delete, Qt::NoModifier},
        {ids::kRename, Qt::Key_F2, Qt::NoModifier},
        {ids::kRefreshWorkspace, Qt::Key_F5, Qt::NoModifier},
        {view_command_ids::kFilterBar, Qt::Key_F, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        // Each command is registered once enabled and once disabled, each time with a fresh
        // counter. The key must run the handler only in the enabled pass.
        for (bool enabled : {true, false}) {
            int runs = 0;
            view->Commands().Add(
                c.id, [&] { ++runs; },
                [&] {
                    return CommandState{enabled, false};
                });
            QTest::keyClick(view, c.key, c.modifiers);
            EXPECT_EQ(runs, enabled ? 1 : 0) << c.id << (enabled ? " enabled" : " disabled");
        }
    }
}

// OnShowPopupMenu sets each entry's shortcut from its command id and leaves its text alone;
// kRemove has no key, so its shortcut stays empty.
TEST_F(MainFrameCommandsTest, MenusShowTheKeysOfTheirEntries) {
    QMenu menu;
    menu.addAction("&Copy")->setData(ids::kCopy);
    menu.addAction("&Refresh Workspace")->setData(ids::kRefreshWorkspace);
    menu.addAction("&Remove")->setData(ids::kRemove);
    frame->OnShowPopupMenu(&menu);
    EXPECT_EQ(menu.actions()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(menu.actions()[1]->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(menu.actions()[2]->shortcut().isEmpty());
    EXPECT_EQ(menu.actions()[0]->text(), "&Copy") << "the entry's text stays as it is";
}

TEST_F(MainFrameCommandsTest, ACreatedCaseIsReportedInTheStatusBar) {
    // RunCommand blocks in the modal dialog, so the answer is queued on a zero timer. It then runs
    // inside the dialog's event loop, fills the name and presses OK.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CreateCaseDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->NameEdit()->setText("Turndown");
        dialog->OkButton()->click();
    });
    frame->RunCommand(ids::kCaseGlobal);
    EXPECT_EQ(frame->StatusPane(0)->text(), "Case \"Turndown\" created.");
    EXPECT_TRUE(display->shown->empty());
}

} // namespace
