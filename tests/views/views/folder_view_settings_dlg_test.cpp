/*
 * Tests the folder settings dialog over the column lists the column store keeps. The dialog is
 * built for the folder list or, given true, for the pipe list; its View page lists the displayed
 * fields, OK saves what remains and Cancel saves nothing. Deleting the last field and then
 * pressing OK or Cancel is the common step, checked against the stored list, each stored entry and
 * the entry past the end.
 */
#include "tests/views/list/folder_list_fixture.h"
#include "views/folder/columns/column_store.h"
#include "views/folder/columns/folder_view_dlg.h"
#include "views/folder/columns/folder_view_settings_dlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using list_tests::FolderListFixture;

class FolderViewSettingsDlgTest : public FolderListFixture {
protected:
    static void PressOk(CFolderViewSettingsDlg& dialog) {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        // Presses OK through the button box as the user would, so the dialog's own accept path
        // runs.
        buttons->button(QDialogButtonBox::Ok)->click();
    }
    // Selects the last entry of the "View" page and deletes it.
    static void DeleteLastField(CFolderViewSettingsDlg& dialog) {
        // The list widget is found by its object name on the View page.
        auto* displayed = dialog.ColumnPage().findChild<QListWidget*>("displayedFields");
        ASSERT_NE(displayed, nullptr);
        // Selects the last row, which OnDelete then removes as the current entry.
        displayed->setCurrentRow(displayed->count() - 1);
        dialog.ColumnPage().OnDelete();
    }
};

class FolderViewSettingsDlgTabs : public FolderViewSettingsDlgTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(FolderViewSettingsDlgTabs, AreViewThenFilter) {
    CFolderViewSettingsDlg dialog(GetParam());
    EXPECT_EQ(dialog.windowTitle(), "Folder Settings");
    ASSERT_EQ(dialog.Tabs().count(), 2);
    EXPECT_EQ(dialog.Tabs().tabText(0), "View");
    EXPECT_EQ(dialog.Tabs().tabText(1), "Filter");
    EXPECT_EQ(dialog.Tabs().currentIndex(), 0);
    // The pipe list has one column more than the folder list: eight against seven.
    std::size_t columns = GetParam() ? 8u : 7u;
    EXPECT_EQ(dialog.ColumnPage().Entries().size(), columns);
}

INSTANTIATE_TEST_SUITE_P(FolderAndPipe, FolderViewSettingsDlgTabs, ::testing::Bool());

class FolderViewSettingsDlgSaves : public FolderViewSettingsDlgTest,
                                   public ::testing::WithParamInterface<ColumnList> {};

TEST_P(FolderViewSettingsDlgSaves, TheRemainingFieldsAndEndsTheListOnOk) {
    const ColumnList list = GetParam();
    // The stored fields before the dialog changes them, which the saved list must equal once the
    // last is popped.
    std::vector<ColumnDefinition> before = CColumnStore(list).Load();
    // n is both the index of the deleted last field and the count left after the delete.
    const int n = static_cast<int>(before.size()) - 1;
    CFolderViewSettingsDlg dialog(list == ColumnList::Pipe);
    dialog.show();
    DeleteLastField(dialog);
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    before.pop_back();
    EXPECT_EQ(CColumnStore(list).Load(), before);
    for (int index = 0; index < n; ++index) {
        EXPECT_EQ(Stored(list, index, "DisplayName"), before[index].displayName) << index;
    }
    // No entry stays at the old last index, so the saved list ends there and the old entry is not
    // left behind.
    EXPECT_FALSE(EntryExists(list, n));
}

INSTANTIATE_TEST_SUITE_P(FolderAndPipe, FolderViewSettingsDlgSaves,
                         ::testing::Values(ColumnList::Folder, ColumnList::Pipe));

TEST_F(FolderViewSettingsDlgTest, AFailedSaveKeepsTheDialogOpen) {
    CColumnStore(ColumnList::Folder).Load(); // the defaults are stored
    // With new settings keys refused, the save on OK fails.
    RefuseNewSettingsKeys();
    CFolderViewSettingsDlg dialog(false);
    dialog.show();
    DeleteLastField(dialog);
    PressOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ErrorsShown(), 1u);
    // The seven stored fields stay intact after the failed save.
    EXPECT_EQ(CColumnStore(ColumnList::Folder).Load().size(), 7u);
    // Closed by reject so no dialog stays open after the test.
    dialog.reject();
}

TEST_F(FolderViewSettingsDlgTest, CancelStoresNothing) {
    CFolderViewSettingsDlg dialog(false);
    dialog.show();
    DeleteLastField(dialog);
    dialog.reject();
    EXPECT_EQ(CColumnStore(ColumnList::Folder).Load().size(), 7u);
    // The seventh entry, index 6, is still stored.
    EXPECT_TRUE(EntryExists(ColumnList::Folder, 6));
}

} // namespace
