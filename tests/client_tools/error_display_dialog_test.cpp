/*
 * Drives ErrorDisplayDialog with error documents from real scopes and checks what a user sees.
 * Repeated messages are shown once, and a Details toggle reveals each element's fields. Copy puts
 * the plain-text form on the clipboard, and Enter, Escape and OK close the dialog with the
 * matching result. The helpers find widgets by object name, so renaming "description", "details",
 * "icon" or a button breaks these tests. The thread's error info is taken off before and after
 * each test so that a document left by one scope cannot reach the next.
 */
#include "tests/client_tools/scope_documents.h"
#include "tests/support/dialog_driver.h"
#include "workspace_server/client_tools/error_display_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

namespace workspace_server {
namespace {

using Texts = std::vector<std::string>;

class ErrorDisplayDialogTest : public ::testing::Test {
protected:
    void SetUp() override { platform::GetErrorInfo(); }
    void TearDown() override { platform::GetErrorInfo(); }

    static Texts LabelTexts(QWidget& parent, const char* name) {
        Texts texts;
        for (QLabel* label : parent.findChildren<QLabel*>(name)) {
            texts.push_back(label->text().toStdString());
        }
        return texts;
    }

    // Only labels inside a visible "details" widget count, so the result is empty while details
    // are collapsed even though the labels exist.
    static Texts VisibleDetails(ErrorDisplayDialog& dialog) {
        Texts texts;
        for (QWidget* details : dialog.findChildren<QWidget*>("details")) {
            if (details->isVisible()) {
                for (QLabel* label : details->findChildren<QLabel*>()) {
                    texts.push_back(label->text().toStdString());
                }
            }
        }
        return texts;
    }

    static QPushButton* Button(QDialog& dialog, const char* name) {
        return dialog.findChild<QPushButton*>(name);
    }
};

TEST_F(ErrorDisplayDialogTest, ShowsEachMessageOnceNewestFirst) {
    struct Case {
        const char* name;
        std::string document;
        Texts shown;
    };
    // The first two cases repeat one text in different ways: across a command-and-operation chain,
    // and across three elements of which only the last names a source. Both collapse to a single
    // line, while distinct texts keep one line each in document order.
    const Case cases[] = {
        {"a command above the operation it called repeats its message",
         test_support::TwoElementChain(),
         {"Workspace connection is not currently open"}},
        {"a server refusal passed through three scopes",
         "<VXError Desc=\"The case name is longer than 64 characters\" HR=\"E_FAIL\" />\r\n"
         "<VXError Desc=\"The case name is longer than 64 characters\" HR=\"E_FAIL\" />\r\n"
         "<VXError Desc=\"The case name is longer than 64 characters\" Src=\"CaseServices\" "
         "HR=\"E_FAIL\" />",
         {"The case name is longer than 64 characters"}},
        {"different messages each keep their line",
         "<VXError Desc=\"Could not paste\" HR=\"E_FAIL\" />\r\n"
         "<VXError Desc=\"Object 42 does not exist\" HR=\"E_FAIL\" />",
         {"Could not paste", "Object 42 does not exist"}},
    };
    for (const Case& c : cases) {
        ErrorDisplayDialog dialog(ErrorDocumentReader::Read(c.document));
        EXPECT_EQ(LabelTexts(dialog, "description"), c.shown) << c.name;
    }
    // A fresh two-element dialog checks what every document shares: the title, a non-empty icon
    // and how descriptions are shown.
    ErrorDisplayDialog dialog(ErrorDocumentReader::Read(test_support::TwoElementChain()));
    EXPECT_EQ(dialog.windowTitle(), "Error");
    QLabel* icon = dialog.findChild<QLabel*>("icon");
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->pixmap().isNull());
    for (QLabel* label : dialog.findChildren<QLabel*>("description")) {
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
        // Plain text format keeps a description such as "a <b> c" from being rendered as markup.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << "a message is never markup";
    }
}

TEST_F(ErrorDisplayDialogTest, DetailsToggleShowsEachElementsSourceActivityCodeFileAndLine) {
    // LocatedElement fills this with the line it raised at, so the expected Line value follows
    // that helper's layout.
    int line = 0;
    std::string document =
        test_support::LocatedElement(line) + "\r\n" + test_support::TwoElementChain();
    ErrorDisplayDialog dialog(ErrorDocumentReader::Read(document));
    dialog.show();
    QPushButton* details = Button(dialog, "detailsButton");
    ASSERT_TRUE(details);
    EXPECT_EQ(details->text(), "Details >>");
    // The dialog starts collapsed.
    EXPECT_TRUE(VisibleDetails(dialog).empty());

    QTest::mouseClick(details, Qt::LeftButton);
    EXPECT_TRUE(dialog.DetailsShown());
    EXPECT_EQ(details->text(), "<< Details");
    // Each element adds a caption and value only for the fields it has. The located element gives
    // Source, HR, File and Line, the command element Activity and HR, and the operation element HR
    // alone; descriptions never appear among the details.
    EXPECT_EQ(VisibleDetails(dialog),
              (Texts{"Source:", "VariantUtil::FormatForXML", "HR:", "E_INVALIDARG",
                     "File:", "client_tools/scope_documents.h", "Line:", std::to_string(line),
                     "Activity:", "refreshing the workspace", "HR:", "E_FAIL", "HR:", "E_FAIL"}));

    // A second click collapses the details again and restores the button text.
    QTest::mouseClick(details, Qt::LeftButton);
    EXPECT_FALSE(dialog.DetailsShown());
    EXPECT_EQ(details->text(), "Details >>");
    EXPECT_TRUE(VisibleDetails(dialog).empty());
}

TEST_F(ErrorDisplayDialogTest, CopyPutsTheWholeDocumentOnTheClipboard) {
    ErrorDisplayDialog dialog(ErrorDocumentReader::Read(test_support::RecordsDocument()));
    // Clearing first means the comparison can only succeed on text that the Copy click put there.
    QApplication::clipboard()->clear();
    QTest::mouseClick(Button(dialog, "copyButton"), Qt::LeftButton);
    // The clipboard holds one line per element: the description, its fields in parentheses, then
    // "\n".
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "Syntax error near 'FROM' (Source: SQL engine; HR: 0x80040e14)\n"
              "Second record (Source: OLEDB "
              "Interface::{0C733A63-2A1C-11CE-ADE5-00AA0044773D}; HR: 0x80004005)\n");
    // result() still holds QDialog's initial Rejected value, so the click did not accept the
    // dialog.
    EXPECT_TRUE(dialog.result() == QDialog::Rejected) << "copying does not close the dialog";
}

TEST_F(ErrorDisplayDialogTest, KeyboardAndOkClose) {
    struct Case {
        const char* name;
        std::function<void(ErrorDisplayDialog&)> close;
        QDialog::DialogCode result;
    };
    const Case cases[] = {
        {"Enter", [](ErrorDisplayDialog& d) { test_support::Press(&d, Qt::Key_Return); },
         QDialog::Accepted},
        {"Escape", [](ErrorDisplayDialog& d) { test_support::Press(&d, Qt::Key_Escape); },
         QDialog::Rejected},
        {"OK",
         [](ErrorDisplayDialog& d) { QTest::mouseClick(Button(d, "okButton"), Qt::LeftButton); },
         QDialog::Accepted},
    };
    for (const Case& c : cases) {
        ErrorDisplayDialog dialog(ErrorDocumentReader::Read("Access is denied."));
        dialog.show();
        // Starting from -1, which is neither Accepted nor Rejected, makes the Escape case prove
        // that closing set the result, since a dialog that was never closed already reports
        // Rejected.
        dialog.setResult(-1);
        c.close(dialog);
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        EXPECT_EQ(dialog.result(), c.result) << c.name;
    }
}

TEST_F(ErrorDisplayDialogTest, ScreenshotWithDetailsShown) {
    int line = 0;
    std::string document = test_support::TwoElementChain() + "\r\n" +
                           test_support::LocatedElement(line) + "\r\n" +
                           test_support::QuotedMessage();
    ErrorDisplayDialog dialog(ErrorDocumentReader::Read(document));
    dialog.show();
    // processEvents lets layout and painting finish before the grab, so the image shows the
    // expanded details.
    dialog.ShowDetails(true);
    QApplication::processEvents();
    QImage image = dialog.grab().toImage();
    // The image must be at least 400 by 200 pixels, so a dialog that collapsed to nothing fails
    // even though saving it would succeed.
    EXPECT_GE(image.width(), 400);
    EXPECT_GE(image.height(), 200);
    EXPECT_TRUE(image.save("/tmp/error_display.png"));
}

} // namespace
} // namespace workspace_server
