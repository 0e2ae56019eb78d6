/*
 * Tests the case settings dialog against the demo workspace. It checks the listed order and
 * checkmarks, moving rows up and down, the show-all flag, and what is saved per workspace and read
 * back by ReadCaseSettings and GetCaseOrder. Stored settings come first in the list and are
 * followed by the workspace's other cases. Stored cases that no longer exist are dropped.
 * Accepting with no case checked and show-all off, or with an unreadable case list, keeps the
 * dialog open and leaves the stored settings as they were.
 */
#include "dialogs/cases/case_setting_dlg.h"
#include "document/case_order.h"
#include "server/component_names.h"
#include "tests/document/session_fixture.h"
#include "workspace_server/ui/server_dialogs.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class CaseSettingDlgTest : public test_support::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // Server dialogs are registered before the demo opens.
        workspace_server::RegisterServerDialogs();
        OpenDemo();
    }

    std::unique_ptr<CCaseSettingDlg> OpenDialog() {
        auto dialog = std::make_unique<CCaseSettingDlg>(frame->session);
        dialog->show();
        return dialog;
    }
    // Encodes each row as its text plus "+" when checked or "-" when not, so order and checkmarks
    // compare in one vector.
    static std::vector<std::string> Lines(const CCaseSettingDlg& dialog) {
        std::vector<std::string> lines;
        for (int row = 0; row < dialog.CaseList()->count(); ++row) {
            const QListWidgetItem* item = dialog.CaseList()->item(row);
            lines.push_back(item->text().toStdString() +
                            (item->checkState() == Qt::Checked ? "+" : "-"));
        }
        return lines;
    }
    static std::vector<std::string> Names(const StoredCaseSettings& stored) {
        std::vector<std::string> names;
        for (const CaseSetting& entry : stored.entries) {
            names.push_back(entry.name);
        }
        return names;
    }
    std::int32_t CaseId(const std::string& name) {
        return static_cast<std::int32_t>(Store().Cases().Get(name).id);
    }
    StoredCaseSettings Stored() { return ReadCaseSettings("Demo Plant"); }
};

TEST_F(CaseSettingDlgTest, WithNothingStoredEveryCaseIsListedUncheckedInServerOrder) {
    auto dialog = OpenDialog();
    EXPECT_EQ(dialog->windowTitle(), "Case Settings");
    EXPECT_FALSE(dialog->ShowAllCheck()->isChecked());
    EXPECT_EQ(Lines(*dialog),
              (std::vector<std::string>{"Design-", "Operating-", "Start-up-", "Upset-"}));
    std::vector<std::int32_t> ids;
    // With nothing saved, GetCaseOrder returns an empty string and no ids.
    EXPECT_EQ(GetCaseOrder("Demo Plant", ids), "");
    EXPECT_TRUE(ids.empty());
}

TEST_F(CaseSettingDlgTest, ThirdCaseMovedToTheTopIsSavedFirst) {
    auto dialog = OpenDialog();
    ASSERT_EQ(dialog->CaseList()->count(), 4) << ShownErrors();
    // Trace: Design, Operating, Start-up, Upset. Two Up clicks bring Start-up to the top, and the
    // third does nothing. Checking it and moving Design down from row 1 gives Start-up, Operating,
    // Design, Upset.
    dialog->CaseList()->setCurrentRow(2);
    dialog->UpButton()->click();
    dialog->UpButton()->click();
    dialog->UpButton()->click(); // at the top already: stays
    dialog->CaseList()->item(0)->setCheckState(Qt::Checked);
    dialog->CaseList()->setCurrentRow(1);
    dialog->DownButton()->click();
    EXPECT_EQ(Lines(*dialog),
              (std::vector<std::string>{"Start-up+", "Operating-", "Design-", "Upset-"}));
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    const StoredCaseSettings stored = Stored();
    EXPECT_FALSE(stored.showAll);
    ASSERT_EQ(stored.entries.size(), 4u);
    EXPECT_EQ(stored.entries[0].name, "Start-up");
    EXPECT_EQ(stored.entries[0].id, CaseId("Start-up"));
    EXPECT_TRUE(stored.entries[0].shown);
    std::vector<std::int32_t> ids;
    // Without show-all, the returned flag is "0" and the ids hold only checked cases. Here that is
    // Start-up alone, although four entries are stored.
    EXPECT_EQ(GetCaseOrder("Demo Plant", ids), "0");
    EXPECT_EQ(ids, std::vector<std::int32_t>{CaseId("Start-up")});
}

TEST_F(CaseSettingDlgTest, ShowAllIsSavedAndReadBack) {
    {
        auto dialog = OpenDialog();
        dialog->ShowAllCheck()->setChecked(true);
        dialog->accept(); // no case checked, but all are shown
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(Stored().showAll);
    std::vector<std::int32_t> ids;
    // With show-all, the flag is "1" and the ids cover all four stored cases.
    EXPECT_EQ(GetCaseOrder("Demo Plant", ids), "1");
    EXPECT_EQ(ids.size(), 4u) << "every stored case, checked or not";
    auto dialog = OpenDialog();
    EXPECT_TRUE(dialog->ShowAllCheck()->isChecked());
}

TEST_F(CaseSettingDlgTest, DeletedStoredCaseIsDroppedFromListAndNextSave) {
    // "Gone" with id 9999 stands for a stored case the workspace no longer has. It must disappear
    // from the list and from the next save.
    SaveCaseSettings("Demo Plant", false,
                     {{"Operating", CaseId("Operating"), true},
                      {"Gone", 9999, true},
                      {"Design", CaseId("Design"), false}});
    auto dialog = OpenDialog();
    EXPECT_EQ(Lines(*dialog),
              (std::vector<std::string>{"Operating+", "Design-", "Start-up-", "Upset-"}))
        << "stored order first, then the workspace's other cases";
    dialog->accept();
    EXPECT_EQ(Names(Stored()),
              (std::vector<std::string>{"Operating", "Design", "Start-up", "Upset"}));
}

TEST_F(CaseSettingDlgTest, NoCaseCheckedIsRefusedAndNothingSaved) {
    auto dialog = OpenDialog();
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Choose at least one case to show.");
    EXPECT_TRUE(Stored().entries.empty());
}

TEST_F(CaseSettingDlgTest, SettingsBelongToTheirWorkspace) {
    auto dialog = OpenDialog();
    ASSERT_EQ(dialog->CaseList()->count(), 4) << ShownErrors();
    dialog->CaseList()->item(1)->setCheckState(Qt::Checked);
    dialog->accept();
    EXPECT_EQ(Stored().entries.size(), 4u);
    EXPECT_TRUE(ReadCaseSettings("Other Plant").entries.empty());
}

TEST_F(CaseSettingDlgTest, UnreadableCaseListKeepsTheStoredSettings) {
    SaveCaseSettings("Demo Plant", false, {{"Design", CaseId("Design"), true}});
    // The case list component is registered to yield a null pointer, so reading the cases fails
    // and one error is shown.
    platform::ScopedComponentRegistration missing(component_names::kCaseList,
                                                  [] { return platform::ComponentPtr(); });
    auto dialog = OpenDialog();
    EXPECT_EQ(dialog->CaseList()->count(), 0);
    EXPECT_EQ(ErrorsShown(), 1u);
    dialog->ShowAllCheck()->setChecked(true);
    // Even with show-all checked, OK is refused, so the earlier "Design" setting is not
    // overwritten by an empty list.
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible()) << "OK is not taken";
    EXPECT_EQ(Names(Stored()), std::vector<std::string>{"Design"});
}

} // namespace
