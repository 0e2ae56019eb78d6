/*
 * Exercises the drawing picker built from a server reply listing diagrams. The dialog parses the
 * reply and lists only diagrams whose Status reads as the number one, each with an unticked box.
 * On OK it calls the given function with the ServerReference of each ticked row, in list order.
 * DrawingChoice wraps the dialog with a record of those calls, and tests drive it by ticking rows,
 * clicking buttons and pressing keys.
 */
#include "dialogs/documents/select_drawing_dlg.h"
#include "tests/support/case_name.h"
#include "tests/support/dialog_script.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Three diagrams listed (Status 1) among others that are not.
const std::string kDiagrams = R"(<?xml version="1.0"?>
<Diagrams>
  <Diagram OID="31" Status="1" Name="PID-100" DocumentSetName="Area 100" CaseName="Design"
           ServerReference="DG-31"/>
  <Diagram OID="32" Status="0" Name="PID-101" DocumentSetName="Area 100" CaseName="Design"
           ServerReference="DG-32"/>
  <!-- a comment between the diagrams -->
  <Diagram OID="33" Status="1" Name="PID-102 &amp; 103" DocumentSetName="Area 100"
           CaseName="Operating" ServerReference="DG-33"/>
  <Diagram OID="34" Status="2" Name="PID-104" DocumentSetName="Area 200" CaseName="Design"
           ServerReference="DG-34"/>
  <Diagram OID="35" Name="PID-105" DocumentSetName="Area 200" CaseName="Design"
           ServerReference="DG-35"/>
  <Diagram OID="36" Status="1" Name="PID-200" DocumentSetName="Area 200" CaseName="Upset"
           ServerReference="DG-36"/>
</Diagrams>)";

// The dialog over a reply, recording what it opens.
struct DrawingChoice {
    // The callback writes into opened, which is declared before dialog, so it is built before the
    // dialog and outlives it.
    explicit DrawingChoice(const std::string& reply)
        : dialog(reply, [this](const std::string& reference) { opened.push_back(reference); }) {}

    QTreeWidget& List() { return *dialog.DrawingList(); }
    // Ticks the row's box, which sits in column 0.
    void Tick(int row) { List().topLevelItem(row)->setCheckState(0, Qt::Checked); }
    QPushButton* Button(const QString& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == text) {
                return button;
            }
        }
        return nullptr;
    }
    // One column's texts, top row first.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < List().topLevelItemCount(); ++row) {
            texts.push_back(List().topLevelItem(row)->text(column).toStdString());
        }
        return texts;
    }

    std::vector<std::string> opened;
    CSelectDrawingDlg dialog;
};

// The four columns keep fixed widths of 150, 120, 60 and 60. The last still has 60 after showing,
// so it does not stretch. Dialog units again: with an average width of 7 and a height of 16, 316
// by 185 units make 553 by 370.
TEST(SelectDrawingDlgTest, CaptionColumnsWidthsAndSize) {
    DrawingChoice choice(kDiagrams);
    EXPECT_EQ(choice.dialog.windowTitle(), "Select Drawing");
    QTreeWidgetItem* header = choice.List().headerItem();
    ASSERT_EQ(choice.List().columnCount(), 4);
    const std::vector<std::pair<QString, int>> columns = {
        {"Drawing Name", 150}, {"DocumentSet", 120}, {"OID", 60}, {"Case", 60}};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(header->text(column), columns[column].first);
        EXPECT_EQ(choice.List().columnWidth(column), columns[column].second);
    }
    EXPECT_NE(choice.Button("OK"), nullptr);
    EXPECT_NE(choice.Button("Cancel"), nullptr);

    choice.dialog.show();
    const QFontMetrics metrics(choice.dialog.font());
    EXPECT_EQ(choice.dialog.size(),
              QSize(316 * metrics.averageCharWidth() / 4, 185 * metrics.height() / 8));
    EXPECT_EQ(choice.List().columnWidth(3), 60) << "the last column does not stretch";
}

// Of the six diagrams, the three with Status 1 are listed in document order. The column headed OID
// shows each ServerReference, the escaped ampersand is decoded and the comment is skipped. Every
// row starts checkable and unticked.
TEST(SelectDrawingDlgTest, ListsOnlyStatusOneWithCheckBoxes) {
    DrawingChoice choice(kDiagrams);
    EXPECT_EQ(choice.Column(0), (std::vector<std::string>{"PID-100", "PID-102 & 103", "PID-200"}));
    EXPECT_EQ(choice.Column(1), (std::vector<std::string>{"Area 100", "Area 100", "Area 200"}));
    EXPECT_EQ(choice.Column(2), (std::vector<std::string>{"DG-31", "DG-33", "DG-36"}));
    EXPECT_EQ(choice.Column(3), (std::vector<std::string>{"Design", "Operating", "Upset"}));
    for (int row = 0; row < choice.List().topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = choice.List().topLevelItem(row);
        EXPECT_TRUE(item->flags() & Qt::ItemIsUserCheckable);
        EXPECT_EQ(item->checkState(0), Qt::Unchecked);
    }
}

struct StatusCase {
    const char* name;
    // Status text to try, where null leaves the attribute out, and whether the diagram should then
    // be listed.
    const char* status; // null: no Status attribute
    bool listed;
};

class SelectDrawingStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(SelectDrawingStatusTest, ListedOnlyWhenStatusReadsAsOne) {
    std::string diagram = "<Diagram Name=\"PID-1\" ServerReference=\"DG-1\"";
    if (GetParam().status) {
        diagram += std::string(" Status=\"") + GetParam().status + "\"";
    }
    DrawingChoice choice("<Diagrams>" + diagram + "/></Diagrams>");
    EXPECT_EQ(choice.List().topLevelItemCount(), GetParam().listed ? 1 : 0);
}

// Status is read as a number. Surrounding blanks, a leading zero and 1.0 all read as one, while
// empty text, a word or a missing attribute do not. 4294967297 is 2 to the 32 plus 1, so a value
// cut to 32 bits would read as one; it must not be listed.
INSTANTIATE_TEST_SUITE_P(
    Statuses, SelectDrawingStatusTest,
    ::testing::Values(StatusCase{"One", "1", true}, StatusCase{"OneWithBlanks", " 1 ", true},
                      StatusCase{"OneWithLeadingZero", "01", true},
                      StatusCase{"OnePointZero", "1.0", true}, StatusCase{"Zero", "0", false},
                      StatusCase{"Two", "2", false}, StatusCase{"MinusOne", "-1", false},
                      StatusCase{"Empty", "", false}, StatusCase{"Missing", nullptr, false},
                      StatusCase{"Word", "one", false},
                      StatusCase{"OneAbove32Bits", "4294967297", false}),
    test_support::CaseName());

// OK with no row ticked still accepts, and calls nothing.
TEST(SelectDrawingDlgTest, OkWithNothingTickedOpensNothing) {
    DrawingChoice choice(kDiagrams);
    choice.dialog.show();
    QTest::mouseClick(choice.Button("OK"), Qt::LeftButton);
    EXPECT_EQ(choice.dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(choice.opened.empty());
}

// Rows are ticked 2 then 0, but references come out in list order, DG-31 before DG-36.
TEST(SelectDrawingDlgTest, TwoTickedRowsOpenTwoDrawingsInListOrder) {
    DrawingChoice choice(kDiagrams);
    test_support::OnNextDialog<CSelectDrawingDlg>([&choice](CSelectDrawingDlg&) {
        choice.Tick(2);
        choice.Tick(0);
        QTest::mouseClick(choice.Button("OK"), Qt::LeftButton);
    });
    EXPECT_EQ(choice.dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(choice.opened, (std::vector<std::string>{"DG-31", "DG-36"}));
}

// Ticking every listed row opens exactly the three Status 1 references; DG-32, DG-34 and DG-35
// never appear.
TEST(SelectDrawingDlgTest, EveryTickedRowOpensAndUnlistedDiagramsNever) {
    DrawingChoice choice(kDiagrams);
    choice.dialog.show();
    for (int row = 0; row < choice.List().topLevelItemCount(); ++row) {
        choice.Tick(row);
    }
    QTest::mouseClick(choice.Button("OK"), Qt::LeftButton);
    EXPECT_EQ(choice.opened, (std::vector<std::string>{"DG-31", "DG-33", "DG-36"}));
}

TEST(SelectDrawingDlgTest, CancelOpensNothing) {
    DrawingChoice choice(kDiagrams);
    test_support::OnNextDialog<CSelectDrawingDlg>([&choice](CSelectDrawingDlg&) {
        choice.Tick(0);
        choice.Tick(1);
        QTest::mouseClick(choice.Button("Cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(choice.dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(choice.opened.empty());
}

// Space on the current row ticks it like a click, so row 1's DG-33 opens.
TEST(SelectDrawingDlgTest, TickingWithTheSpaceKeyOpensThatRow) {
    DrawingChoice choice(kDiagrams);
    choice.dialog.show();
    choice.List().setFocus();
    choice.List().setCurrentItem(choice.List().topLevelItem(1));
    QTest::keyClick(&choice.List(), Qt::Key_Space);
    QTest::mouseClick(choice.Button("OK"), Qt::LeftButton);
    EXPECT_EQ(choice.opened, (std::vector<std::string>{"DG-33"}));
}

TEST(SelectDrawingDlgTest, AReplyThatIsNotOneXmlDocumentListsNothing) {
    // Empty text, non-XML, an unclosed root, two roots and a root with no diagrams all list
    // nothing, and OK then opens nothing. Each case is copied into reply so a failure message can
    // print it.
    for (const std::string reply :
         {"", "not xml", "<Diagrams><Diagram Status=\"1\" Name=\"A\" ServerReference=\"R\"/>",
          "<Diagram Status=\"1\" ServerReference=\"R\"/><Diagram Status=\"1\" "
          "ServerReference=\"S\"/>",
          "<Diagrams/>"}) {
        DrawingChoice choice(reply);
        EXPECT_EQ(choice.List().topLevelItemCount(), 0) << reply;
        choice.dialog.show();
        QTest::mouseClick(choice.Button("OK"), Qt::LeftButton);
        EXPECT_TRUE(choice.opened.empty());
    }
}

} // namespace
