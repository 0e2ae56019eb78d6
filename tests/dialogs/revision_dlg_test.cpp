/*
 * Exercises the revision dialog, which collects a revision level and an issue reason. OK is
 * enabled only while both line edits hold text. exec fills the edits from the public fields, and
 * only on acceptance copies the edits back into them. Tests that need exec run their steps in
 * OnNextDialog's callback once the dialog shows; the others show it and drive the widgets
 * directly.
 */
#include "dialogs/documents/revision_dlg.h"
#include "tests/support/case_name.h"
#include "tests/support/dialog_script.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList LabelTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

QStringList ButtonTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        texts << button->text();
    }
    return texts;
}

// The first button with exactly this text, or null when none has it.
QPushButton* Button(const QWidget& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// The size is in dialog units: a quarter of the average character width across and an eighth of
// the font height down. With a width of 7 and a height of 16 pixels, 188 by 98 units make 329 by
// 196, using integer division.
TEST(RevisionDlgTest, CaptionLabelsButtonsAndSize) {
    CRevisionDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Corvane Halvorn Explorer V12");
    EXPECT_EQ(LabelTexts(dialog),
              (QStringList{"Enter the revision level:", "Enter the issue reason:"}));
    EXPECT_EQ(ButtonTexts(dialog), (QStringList{"OK", "Cancel"}));

    dialog.show();
    const QFontMetrics metrics(dialog.font());
    EXPECT_EQ(dialog.size(),
              QSize(188 * metrics.averageCharWidth() / 4, 98 * metrics.height() / 8));
}

// What goes into each edit, and whether OK should then be enabled.
struct Typed {
    const char* name;
    QString revisionLevel;
    QString issueReason;
    bool okEnabled;
};

class RevisionDlgOkTest : public ::testing::TestWithParam<Typed> {};

// Both edits start empty, so OK starts disabled. Real key clicks fire the same change signals a
// user's typing would.
TEST_P(RevisionDlgOkTest, OkIsEnabledExactlyWhenBothHoldText) {
    CRevisionDlg dialog;
    dialog.show();
    EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "both start empty";
    QTest::keyClicks(dialog.RevisionLevelEdit(), GetParam().revisionLevel);
    QTest::keyClicks(dialog.IssueReasonEdit(), GetParam().issueReason);
    EXPECT_EQ(dialog.OkButton()->isEnabled(), GetParam().okEnabled);
}

INSTANTIATE_TEST_SUITE_P(Texts, RevisionDlgOkTest,
                         ::testing::Values(Typed{"BothEmpty", "", "", false},
                                           Typed{"ReasonEmpty", "C", "", false},
                                           Typed{"LevelEmpty", "", "Issued for review", false},
                                           Typed{"BothFilled", "C", "Issued for review", true}),
                         test_support::CaseName());

// Enabling follows every edit, both the Backspace that empties the level and clear() on the
// reason.
TEST(RevisionDlgTest, ClearingEitherTextDisablesOkAgain) {
    CRevisionDlg dialog;
    dialog.show();
    QTest::keyClicks(dialog.RevisionLevelEdit(), "B");
    QTest::keyClicks(dialog.IssueReasonEdit(), "As built");
    ASSERT_TRUE(dialog.OkButton()->isEnabled());
    QTest::keyClick(dialog.RevisionLevelEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    QTest::keyClicks(dialog.RevisionLevelEdit(), "C");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    dialog.IssueReasonEdit()->clear();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
}

// exec copies the fields into the edits before showing, which enables OK, and puts focus on the
// revision level.
TEST(RevisionDlgTest, OpensWithTheFieldsAndTheFocusInTheRevisionLevel) {
    CRevisionDlg dialog;
    dialog.revisionLevel = "B";
    dialog.issueReason = "Issued for construction";
    test_support::OnNextDialog<CRevisionDlg>([](CRevisionDlg& shown) {
        EXPECT_EQ(shown.RevisionLevelEdit()->text(), "B");
        EXPECT_EQ(shown.IssueReasonEdit()->text(), "Issued for construction");
        EXPECT_TRUE(shown.OkButton()->isEnabled());
        EXPECT_EQ(shown.focusWidget(), shown.RevisionLevelEdit());
        shown.reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

// OK copies both texts into the fields, including the non-ASCII letter added by insert, with its
// UTF-8 bytes intact.
TEST(RevisionDlgTest, OkCopiesBothTexts) {
    CRevisionDlg dialog;
    test_support::OnNextDialog<CRevisionDlg>([](CRevisionDlg& shown) {
        QTest::keyClicks(shown.RevisionLevelEdit(), "C");
        QTest::keyClicks(shown.IssueReasonEdit(), "Issued for construction ");
        shown.IssueReasonEdit()->insert(QString::fromUtf8("\xC3\xA9")); // not typeable by QTest
        QTest::mouseClick(Button(shown, "OK"), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.revisionLevel, "C");
    EXPECT_EQ(dialog.issueReason, "Issued for construction \xC3\xA9");
}

// Cancel leaves both fields as they were before exec, whatever was typed.
TEST(RevisionDlgTest, CancelCopiesNothing) {
    CRevisionDlg dialog;
    dialog.revisionLevel = "A";
    test_support::OnNextDialog<CRevisionDlg>([](CRevisionDlg& shown) {
        QTest::keyClicks(shown.RevisionLevelEdit(), "B");
        QTest::keyClicks(shown.IssueReasonEdit(), "Changed");
        QTest::mouseClick(Button(shown, "Cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.revisionLevel, "A");
    EXPECT_EQ(dialog.issueReason, "");
}

// Return with the reason empty closes nothing, and even a direct accept() is refused. The dialog
// stays open, its result stays Rejected and no text is copied.
TEST(RevisionDlgTest, EnterWithATextMissingDoesNotClose) {
    CRevisionDlg dialog;
    dialog.show();
    QTest::keyClicks(dialog.RevisionLevelEdit(), "C");
    QTest::keyClick(dialog.RevisionLevelEdit(), Qt::Key_Return);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.revisionLevel, "");
}

} // namespace
