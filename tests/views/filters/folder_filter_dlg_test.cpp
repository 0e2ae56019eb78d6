/*
 * Drives the filter management page CFolderFilterDlg as a user would. The page lists the stored
 * filters of one view kind in a two-column tree, and its add, edit and delete buttons open
 * CAddEditFilter or change the store. Widgets are found by object name, OnNextDialog scripts the
 * next add/edit dialog, and DialogsShownBy counts modal dialogs by polling with a timer. Results
 * are checked both in the listed rows and in the settings, through FilterStore and KeyExists, with
 * shown errors read from the fixture.
 */
#include "tests/support/dialog_script.h"
#include "tests/views/filters/filter_settings_fixture.h"
#include "views/folder/row_filters/add_edit_filter.h"
#include "views/folder/row_filters/folder_filter_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace test_support;
using namespace rule_types;

// Column names handed to the page; the add test picks Class from them in the dialog's column box.
const std::vector<std::string> kColumns = {"Name", "Class", "OID"};

class FolderFilterDlgTest : public FilterSettingsFixture {
protected:
    std::unique_ptr<CFolderFilterDlg> OpenPage(bool pipe = false) {
        // The page is sized and shown so its layout runs, because the column-width test depends on
        // a real viewport width.
        auto page = std::make_unique<CFolderFilterDlg>(pipe, kColumns);
        page->resize(600, 300);
        page->show();
        return page;
    }
    static QTreeWidget* List(CFolderFilterDlg& page) {
        return page.findChild<QTreeWidget*>("filters");
    }
    static QPushButton* Button(CFolderFilterDlg& page, const char* name) {
        auto* button = page.findChild<QPushButton*>(name);
        // A missing button is recorded as a test failure, but nullptr is still returned.
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    static std::vector<std::pair<std::string, std::string>> Listed(CFolderFilterDlg& page) {
        std::vector<std::pair<std::string, std::string>> items;
        QTreeWidget* list = List(page);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // Each row gives its name from column 0 and its description from column 1.
            items.emplace_back(list->topLevelItem(i)->text(0).toStdString(),
                               list->topLevelItem(i)->text(1).toStdString());
        }
        return items;
    }
    static void Select(CFolderFilterDlg& page, int row) {
        List(page)->setCurrentItem(List(page)->topLevelItem(row));
    }
    // Presses a button and counts the dialogs that come up; any is cancelled.
    static int DialogsShownBy(QPushButton* button) {
        int shown = 0;
        QTimer watcher;
        // While mouseClick is inside a modal dialog's own event loop, the 10 ms timer still fires
        // there, finds the dialog and rejects it, which returns control. If no dialog appears, the
        // 50 ms wait lets a few ticks pass before counting ends.
        QObject::connect(&watcher, &QTimer::timeout, [&shown] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++shown;
                dialog->reject();
            }
        });
        watcher.start(10);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(50);
        return shown;
    }
    static void ClickOk(QDialog& dialog) {
        // Expects the dialog to hold a QDialogButtonBox with an OK button.
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    }
};

TEST_F(FolderFilterDlgTest, ListsTheStoredFiltersWithTheirDescriptions) {
    StoreFilters(false, {NamedFilter("Pumps", "P-"), NamedFilter("Tanks", "T-")});
    StoreFilters(true, {NamedFilter("Lines", "L-")});
    auto page = OpenPage();
    QTreeWidget* list = List(*page);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->headerItem()->text(0), "Filter Name");
    EXPECT_EQ(list->headerItem()->text(1), "Description");
    EXPECT_EQ(Listed(*page), (std::vector<std::pair<std::string, std::string>>{
                                 {"Pumps", "Pumps description"}, {"Tanks", "Tanks description"}}));
    // The pipe page lists only the pipe filters, not the folder ones stored above.
    EXPECT_EQ(Listed(*OpenPage(true)),
              (std::vector<std::pair<std::string, std::string>>{{"Lines", "Lines description"}}));
}

TEST_F(FolderFilterDlgTest, OffersOnlyPrivateFilters) {
    auto page = OpenPage();
    auto* publicFilters = page->findChild<QCheckBox*>("publicFilters");
    auto* privateFilters = page->findChild<QCheckBox*>("privateFilters");
    ASSERT_TRUE(publicFilters && privateFilters);
    // Public filters stay unchecked and disabled while private ones are checked. The ampersands
    // mark keyboard mnemonics.
    EXPECT_EQ(publicFilters->text(), "Show &public filters");
    EXPECT_FALSE(publicFilters->isChecked());
    EXPECT_FALSE(publicFilters->isEnabled());
    EXPECT_EQ(privateFilters->text(), "Show p&rivate filters");
    EXPECT_TRUE(privateFilters->isChecked());
    EXPECT_EQ(Button(*page, "addFilter")->text(), "&Add Filter...");
    EXPECT_EQ(Button(*page, "editFilter")->text(), "&Edit Filter...");
    EXPECT_EQ(Button(*page, "deleteFilter")->text(), "&Delete Filter");
}

TEST_F(FolderFilterDlgTest, TheColumnsTakeAThirdAndTwoThirdsOfTheWidth) {
    auto page = OpenPage();
    page->resize(900, 300);
    QApplication::processEvents();
    QTreeWidget* list = List(*page);
    int width = list->viewport()->width();
    // Column 0 gets the viewport width divided by three, rounded down, and column 1 gets the rest.
    // For an 899-pixel viewport that gives 299 and 600.
    EXPECT_EQ(list->header()->sectionSize(0), width / 3);
    EXPECT_EQ(list->header()->sectionSize(0) + list->header()->sectionSize(1), width);
}

TEST_F(FolderFilterDlgTest, AddFilterWritesAfterTheListedFilters) {
    StoreFilters(false, {NamedFilter("Pumps", "P-")});
    auto page = OpenPage();
    // OnNextDialog runs this script once CAddEditFilter comes up. It enters a name, picks the
    // Class column and types a value, then presses Add to put the rule in the list and OK to
    // accept. The type is left untouched, and the stored rule comes back as contains.
    OnNextDialog<CAddEditFilter>([](CAddEditFilter& dialog) {
        dialog.findChild<QLineEdit*>("name")->setText("Heaters");
        auto* column = dialog.findChild<QComboBox*>("column");
        column->setCurrentIndex(column->findText("Class"));
        dialog.findChild<QLineEdit*>("value")->setText("heater");
        QTest::mouseClick(dialog.findChild<QPushButton*>("add"), Qt::LeftButton);
        ClickOk(dialog);
    });
    QTest::mouseClick(Button(*page, "addFilter"), Qt::LeftButton);
    EXPECT_EQ(Listed(*page), (std::vector<std::pair<std::string, std::string>>{
                                 {"Pumps", "Pumps description"}, {"Heaters", ""}}));
    // The new filter is written at index 1, right after the one listed filter, with an empty
    // description.
    EXPECT_EQ(FilterStore(false).Read(1)->rules,
              (std::vector<FilterRule>{{"Class", kContains, "heater"}}));
}

// A filter stored without a name ends the list there; adding rewrites that very entry, so
// the filters behind it come back.
TEST_F(FolderFilterDlgTest, AnUnnamedFilterHidesTheRestUntilItsEntryIsRewritten) {
    StoreFilters(false, {NamedFilter("Pumps", "P-"), StoredFilter{"", "lost", {}},
                         NamedFilter("Tanks", "T-")});
    auto page = OpenPage();
    // Only Pumps is listed, since entry 1's empty name ends the list.
    EXPECT_EQ(Listed(*page).size(), 1u);
    OnNextDialog<CAddEditFilter>([](CAddEditFilter& dialog) {
        dialog.findChild<QLineEdit*>("name")->setText("Heaters");
        ClickOk(dialog);
    });
    // The add writes at index 1, the count of listed filters. That overwrites the unnamed entry,
    // so Tanks at entry 2 is reached again.
    QTest::mouseClick(Button(*page, "addFilter"), Qt::LeftButton);
    EXPECT_EQ(Listed(*page),
              (std::vector<std::pair<std::string, std::string>>{{"Pumps", "Pumps description"},
                                                                {"Heaters", ""},
                                                                {"Tanks", "Tanks description"}}));
}

TEST_F(FolderFilterDlgTest, CancellingTheAddDialogChangesNothing) {
    StoreFilters(false, {NamedFilter("Pumps", "P-")});
    auto page = OpenPage();
    // Cancelling writes nothing, so no entry 1 appears.
    EXPECT_EQ(DialogsShownBy(Button(*page, "addFilter")), 1);
    EXPECT_EQ(Listed(*page).size(), 1u);
    EXPECT_FALSE(KeyExists("ZOVezazuze\\Settings\\FolderFilters\\1"));
}

TEST_F(FolderFilterDlgTest, EditFilterOpensTheSelectedFilter) {
    StoreFilters(false, {NamedFilter("Pumps", "P-"), NamedFilter("Tanks", "T-")});
    auto page = OpenPage();
    // Row 1 is selected, so the dialog opens on Tanks. Only the description changes, and the rule
    // comes back unchanged at index 1.
    Select(*page, 1);
    std::string shownName;
    OnNextDialog<CAddEditFilter>([&shownName](CAddEditFilter& dialog) {
        shownName = dialog.findChild<QLineEdit*>("name")->text().toStdString();
        dialog.findChild<QLineEdit*>("description")->setText("Storage");
        ClickOk(dialog);
    });
    QTest::mouseClick(Button(*page, "editFilter"), Qt::LeftButton);
    EXPECT_EQ(shownName, "Tanks");
    EXPECT_EQ(Listed(*page), (std::vector<std::pair<std::string, std::string>>{
                                 {"Pumps", "Pumps description"}, {"Tanks", "Storage"}}));
    EXPECT_EQ(FilterStore(false).Read(1)->rules,
              (std::vector<FilterRule>{{"Name", kContains, "T-"}}));
}

TEST_F(FolderFilterDlgTest, EditAndDeleteDoNothingWithoutASelection) {
    StoreFilters(false, {NamedFilter("Pumps", "P-")});
    auto page = OpenPage();
    List(*page)->clearSelection();
    // With nothing selected, the edit button opens no dialog and delete removes nothing.
    EXPECT_EQ(DialogsShownBy(Button(*page, "editFilter")), 0);
    QTest::mouseClick(Button(*page, "deleteFilter"), Qt::LeftButton);
    EXPECT_EQ(Listed(*page).size(), 1u);
    EXPECT_EQ(FilterStore(false).ReadAll().size(), 1u);
}

TEST_F(FolderFilterDlgTest, DeleteFilterRenumbersWithoutAsking) {
    StoreFilters(false, {NamedFilter("Pumps", "P-"), NamedFilter("Tanks", "T-"),
                         NamedFilter("Heaters", "E-")});
    auto page = OpenPage();
    Select(*page, 0);
    QTest::mouseClick(Button(*page, "deleteFilter"), Qt::LeftButton);
    // No message asks for confirmation. Heaters moves from entry 2 to entry 1 with its rule.
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(Listed(*page),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Tanks", "Tanks description"}, {"Heaters", "Heaters description"}}));
    EXPECT_EQ(FilterStore(false).Read(1)->rules,
              (std::vector<FilterRule>{{"Name", kContains, "E-"}}));
    EXPECT_EQ(ErrorsShown(), 0u);
}

TEST_F(FolderFilterDlgTest, AFailedDeleteIsReportedAndLosesNothing) {
    StoreFilters(false, {NamedFilter("Pumps", "P-"), NamedFilter("Tanks", "T-"),
                         NamedFilter("Heaters", "E-")});
    // The trigger is set before the page opens. Heaters description is written as Heaters moves
    // from 2 to 1, so the delete fails midway. The page still lists all three filters, and one
    // error naming Pumps is shown.
    FailWritesOfValue("Heaters description");
    auto page = OpenPage();
    Select(*page, 0);
    QTest::mouseClick(Button(*page, "deleteFilter"), Qt::LeftButton);
    EXPECT_EQ(Listed(*page), (std::vector<std::pair<std::string, std::string>>{
                                 {"Pumps", "Pumps description"},
                                 {"Tanks", "Tanks description"},
                                 {"Heaters", "Heaters description"}}));
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("The filter 'Pumps' could not be deleted."), std::string::npos)
        << ShownErrors();
}

} // namespace
