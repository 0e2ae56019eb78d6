/*
 * Tests the table attribute editor in three layers. CTableModel reads one case of an attributes
 * reply into rows and headed columns. BuildTableMessage turns the model back into a write message
 * and refuses cells that don't fit their column's type. CTableEditor runs both against the
 * fixture's document: OK sends the message and closes the dialog only when the write succeeds. The
 * model and message tests share one reply string. The editor tests open the V-201 nozzle schedule
 * through a case XML like the attribute list's, then load the stored reply into a second model to
 * see what the server kept.
 */
#include "dialogs/attributes/table_cell_delegate.h"
#include "dialogs/attributes/table_editor.h"
#include "dialogs/attributes/table_list.h"
#include "dialogs/attributes/table_message.h"
#include "dialogs/attributes/table_model.h"
#include "tests/dialogs/attribute_dialog_fixture.h"
#include "tests/support/case_name.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gmock/gmock.h>
#include <memory>

using ::testing::HasSubstr;

namespace {

// A table reply as the server gives it, columns out of order, one row.
const std::string kPumpTable = R"(<Attributes OID="70" Class="PumpTable">
  <Case Name="Operating" Local="False">
    <Attribute Name="Running" DataType="Boolean" Multiplicity="n" Column="2">
      <Vector Count="1"><Boolean Index="0" IsSet="1" Data="Yes"/></Vector></Attribute>
    <Attribute Name="DisplayName" DataType="String" Multiplicity="1" IsSet="1" Data="T"/>
    <Attribute Name="Flow" DataType="Real" Multiplicity="n" Column="1">
      <Vector Count="1"><Real Index="0" IsSet="1" Data="12.5" Units="m3/h" UnitsDisplay="m3/h"/></Vector></Attribute>
    <Attribute Name="Tag" DataType="String" Multiplicity="n" Column="0">
      <Vector Count="1"><String Index="0" IsSet="1" Data="P-1"/></Vector></Attribute>
    <Attribute Name="Stages" DataType="Integer" Multiplicity="n" Column="3">
      <Vector Count="1"><Integer Index="0" IsSet="1" Data="2"/></Vector></Attribute>
  </Case>
  <Case Name="Design" Local="False">
    <Attribute Name="Tag" DataType="String" Multiplicity="n" Column="0">
      <Vector Count="1"><String Index="0" IsSet="1" Data="D-1"/></Vector></Attribute>
  </Case>
</Attributes>)";

// Gathers the horizontal header text of every column, so one assertion can compare the whole
// header row, units included.
QStringList Headers(const QAbstractItemModel& model) {
    QStringList headers;
    for (int column = 0; column < model.columnCount(); ++column) {
        headers << model.headerData(column, Qt::Horizontal).toString();
    }
    return headers;
}

// Columns follow their Column attribute, not the order in the XML: Tag 0, Flow 1, Running 2,
// Stages 3. The single-valued DisplayName has no Column and gets no column. A real column's header
// adds " - " and its UnitsDisplay, so Flow reads "Flow - m3/h".
TEST(TableModelTest, ColumnsInColumnOrderWithUnitsForReals) {
    CTableModel model;
    ASSERT_TRUE(model.Load(kPumpTable, "Operating"));
    EXPECT_EQ(Headers(model), (QStringList{"Tag", "Flow - m3/h", "Running", "Stages"}));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.Cell(0, 0), "P-1");
    EXPECT_EQ(model.Cell(0, 1), "12.5");
    EXPECT_EQ(model.Cell(0, 2), "True") << "booleans read as True or False";
}

// Loading Design yields only that case's Tag row, "D-1". A Load for a case the reply lacks returns
// false and leaves zero rows, not the row from the earlier load.
TEST(TableModelTest, ReadsOnlyTheCaseItWasOpenedFor) {
    CTableModel model;
    ASSERT_TRUE(model.Load(kPumpTable, "Design"));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.Cell(0, 0), "D-1");
    EXPECT_FALSE(model.Load(kPumpTable, "Upset")) << "a case the reply lacks";
    EXPECT_EQ(model.rowCount(), 0);
}

// One row of the cell table: the column of kPumpTable's Operating row to overwrite, the text typed
// there, the exact error expected, and a fragment the built message must contain when the text is
// accepted.
struct Cell {
    const char* name;
    int column;
    const char* text;
    const char* message; // empty: accepted
    const char* sent;
};

class TableMessageCellTest : public ::testing::TestWithParam<Cell> {};

TEST_P(TableMessageCellTest, ChecksEachCellStrictlyAgainstItsColumn) {
    CTableModel model;
    ASSERT_TRUE(model.Load(kPumpTable, "Operating"));
    // The text goes in through setData as an edit would, so the model holds raw text and only
    // BuildTableMessage checks it.
    model.setData(model.index(0, GetParam().column), GetParam().text);
    std::string error;
    const std::optional<std::string> message = BuildTableMessage(70, "Operating", model, error);
    // A non-empty expected message means the build must fail: it returns no value and writes
    // exactly that text into error.
    if (*GetParam().message) {
        EXPECT_FALSE(message);
        EXPECT_EQ(error, GetParam().message);
    } else {
        ASSERT_TRUE(message) << error;
        EXPECT_THAT(*message, HasSubstr(GetParam().sent));
    }
}

// Each cell is checked whole against its column type. In the real column "1e3" is accepted and
// sent as "1000", while "12x" is refused rather than read as 12. The integer column refuses "1.5"
// but keeps "-4". The boolean column takes "False" and sends 0. An empty real is sent with an
// empty Data. String text is sent with <, & and " escaped.
INSTANTIATE_TEST_SUITE_P(
    Cells, TableMessageCellTest,
    ::testing::Values(
        Cell{"RealLetters", 1, "abc", "Value cannot be coerced to a real number", ""},
        Cell{"RealTrailingLetters", 1, "12x", "Value cannot be coerced to a real number", ""},
        Cell{"RealExponent", 1, "1e3", "", "<Real Index =\"0\" Data =\"1000\" Units =\"m3/h\"/>"},
        Cell{"RealEmptyStaysEmpty", 1, "", "", "<Real Index =\"0\" Data =\"\" Units =\"m3/h\"/>"},
        Cell{"IntegerLetters", 3, "abc", "Value cannot be coerced to a integer", ""},
        Cell{"IntegerTrailingLetters", 3, "12x", "Value cannot be coerced to a integer", ""},
        Cell{"IntegerFraction", 3, "1.5", "Value cannot be coerced to a integer", ""},
        Cell{"IntegerNegative", 3, "-4", "", "<Integer Index =\"0\" Data =\"-4\" Units =\"\"/>"},
        Cell{"BooleanWord", 2, "maybe", "Value cannot be coerced to a boolean", ""},
        Cell{"BooleanFalse", 2, "False", "", "<Boolean Index =\"0\" Data =\"0\" Units =\"\"/>"},
        Cell{"StringEscaped", 0, "a<b & \"c\"", "",
             "<String Index =\"0\" Data =\"a&lt;b &amp; &quot;c&quot;\" Units =\"\"/>"}),
    test_support::CaseName());

// The message lists the attributes in column order, with each Vector's Count taken from the rows.
// Booleans go out as 1 or 0, and only reals carry units. The spacing around "=" differs from the
// reply's and is compared literally.
TEST(TableMessageTest, WholeMessageInColumnOrder) {
    CTableModel model;
    ASSERT_TRUE(model.Load(kPumpTable, "Operating"));
    std::string error;
    EXPECT_EQ(BuildTableMessage(70, "Operating", model, error),
              "<Attributes OID = \"70\" ClassView=\"\" ><Case Name =\"Operating\" >"
              "<Attribute Name=\"Tag\" DataType=\"String\" Multiplicity=\"n\" >"
              "<Vector Count = \"1\"><String Index =\"0\" Data =\"P-1\" Units =\"\"/></Vector>"
              "</Attribute>"
              "<Attribute Name=\"Flow\" DataType=\"Real\" Multiplicity=\"n\" >"
              "<Vector Count = \"1\"><Real Index =\"0\" Data =\"12.5\" Units =\"m3/h\"/></Vector>"
              "</Attribute>"
              "<Attribute Name=\"Running\" DataType=\"Boolean\" Multiplicity=\"n\" >"
              "<Vector Count = \"1\"><Boolean Index =\"0\" Data =\"1\" Units =\"\"/></Vector>"
              "</Attribute>"
              "<Attribute Name=\"Stages\" DataType=\"Integer\" Multiplicity=\"n\" >"
              "<Vector Count = \"1\"><Integer Index =\"0\" Data =\"2\" Units =\"\"/></Vector>"
              "</Attribute></Case></Attributes>");
    // With the only row removed, every column is still written, with Count 0 and no elements, so
    // the table is sent as empty rather than left out.
    model.removeRow(0);
    EXPECT_THAT(*BuildTableMessage(70, "Operating", model, error),
                HasSubstr("<Attribute Name=\"Flow\" DataType=\"Real\" Multiplicity=\"n\" >"
                          "<Vector Count = \"0\"></Vector></Attribute>"));
}

// The nozzle schedule of V-201 in a case, through the editor as the attribute list opens it.
class TableEditorTest : public test_support::AttributeDialogFixture {
protected:
    // Builds a one-attribute case XML that marks the schedule as a table (Table="True") and gives
    // its OID, the way the attribute list passes it to the editor. Showing the editor lets the
    // tests read isVisible after OK to tell whether it closed.
    std::unique_ptr<CTableEditor> OpenSchedule(const std::string& caseName) {
        const std::string caseXml = platform::Format(
            "<Case Name = \"%s\" Local = \"False\"><Attribute Name=\"NozzleSchedule\" "
            "DataType=\"Object\" Multiplicity=\"1\" IsSet=\"1\" Table=\"True\" OID=\"%d\" "
            "Data=\"V-201 Nozzle Schedule\"/></Case>",
            caseName.c_str(), Schedule());
        auto editor = std::make_unique<CTableEditor>(frame->document,
                                                     "Table Editor - NozzleSchedule", caseXml);
        editor->show();
        return editor;
    }
    // Looks up the schedule's OID by its display name through the fixture on every call.
    std::int32_t Schedule() { return OidOf("V-201 Nozzle Schedule"); }

    // The rows of the schedule in the case as the server holds them now.
    CTableModel& StoredSchedule(const std::string& caseName) {
        // Reloads the one shared stored model from a fresh reply on each call, so a reference from
        // an earlier call now shows the latest load. The callers read it straight away.
        EXPECT_TRUE(stored.Load(AttributesReply(Schedule()), caseName));
        return stored;
    }
    // Writes straight to the editor's model and bypasses the delegate, so type checks happen only
    // when OK builds the message.
    static void SetCell(CTableEditor& editor, int row, int column, const QString& text) {
        editor.Model().setData(editor.Model().index(row, column), text);
    }

    // Filled again by every StoredSchedule call.
    CTableModel stored;
};

// In Design the fixture's schedule has the columns Mark, Size in mm, Rating and Service. The width
// of column 1 and the list's controlId are checked as fixed values, and the editor must show as
// many rows as the server holds.
TEST_F(TableEditorTest, ShowsTheScheduleOfTheCase) {
    auto editor = OpenSchedule("Design");
    EXPECT_EQ(editor->windowTitle(), "Table Editor - NozzleSchedule");
    EXPECT_EQ(editor->TableOid(), Schedule());
    EXPECT_EQ(Headers(editor->Model()), (QStringList{"Mark", "Size - mm", "Rating", "Service"}));
    EXPECT_EQ(editor->List()->horizontalHeader()->sectionSize(1), 150);
    EXPECT_EQ(editor->List()->property("controlId").toInt(), 1091);
    EXPECT_EQ(editor->Model().rowCount(), StoredSchedule("Design").rowCount());
    EXPECT_EQ(editor->Model().Cell(0, 0), "N1");
    EXPECT_TRUE(editor->OkButton()->isEnabled());
}

// Text full of XML-special characters must read back unchanged after the send and the fresh load.
// A successful OK closes the dialog and reports the schedule's OID exactly once as changed.
TEST_F(TableEditorTest, EscapedTextIsStoredAsTyped) {
    auto editor = OpenSchedule("Design");
    SetCell(*editor, 0, 3, "Inlet <main> & \"spare\"");
    editor->OkButton()->click();
    ASSERT_FALSE(editor->isVisible()) << ShownErrors();
    EXPECT_EQ(StoredSchedule("Design").Cell(0, 3), "Inlet <main> & \"spare\"");
    EXPECT_EQ(frame->changedObjects, std::vector<std::int32_t>{Schedule()});
}

// One refused cell stops the whole write. The dialog stays open and shows the error, and no object
// is reported as changed. The typed "12x" stays in the model so it can be corrected, and the
// stored value is untouched.
TEST_F(TableEditorTest, RefusedCellKeepsTheDialogOpenAndSendsNothing) {
    auto editor = OpenSchedule("Design");
    const QString before = StoredSchedule("Design").Cell(1, 1);
    SetCell(*editor, 1, 1, "12x");
    editor->OkButton()->click();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_THAT(ShownErrors(), HasSubstr("Value cannot be coerced to a real number"));
    EXPECT_TRUE(frame->changedObjects.empty());
    EXPECT_EQ(editor->Model().Cell(1, 1), "12x") << "the edit is kept";
    EXPECT_EQ(StoredSchedule("Design").Cell(1, 1), before);
}

// Delete removes current row 0, so the old second row moves to the top. The current index is then
// set to the last remaining row (rows-2), which puts the added row last. With 4 rows, for example:
// delete leaves 3, the current row is 2, and Add Row makes 4 with the new row at 3. Service is
// left unset on the new row.
TEST_F(TableEditorTest, RowsAddedAndRemovedRoundTrip) {
    auto editor = OpenSchedule("Design");
    const int rows = editor->Model().rowCount();
    const QString second = editor->Model().Cell(1, 0);
    // Remove the first row with Delete, append one with the button.
    editor->List()->setFocus();
    editor->List()->setCurrentIndex(editor->Model().index(0, 0));
    QTest::keyClick(editor->List(), Qt::Key_Delete);
    editor->List()->setCurrentIndex(editor->Model().index(rows - 2, 0));
    editor->AddRowButton()->click();
    ASSERT_EQ(editor->Model().rowCount(), rows);
    SetCell(*editor, rows - 1, 0, "N9");
    SetCell(*editor, rows - 1, 1, "80");
    SetCell(*editor, rows - 1, 2, "300#");
    editor->OkButton()->click();
    ASSERT_FALSE(editor->isVisible()) << ShownErrors();
    CTableModel& now = StoredSchedule("Design");
    ASSERT_EQ(now.rowCount(), rows);
    EXPECT_EQ(now.Cell(0, 0), second);
    EXPECT_EQ(now.Cell(rows - 1, 0), "N9");
    EXPECT_EQ(now.Cell(rows - 1, 1), "80");
    EXPECT_EQ(now.Cell(rows - 1, 3), "") << "an empty cell stays empty";
}

// Insert adds an empty row after the current one and moves the current index onto it: with row 0
// current, the new row is row 1.
TEST_F(TableEditorTest, InsertKeyAddsAnEmptyRowBelowTheCurrent) {
    auto editor = OpenSchedule("Design");
    const int rows = editor->Model().rowCount();
    editor->List()->setFocus();
    editor->List()->setCurrentIndex(editor->Model().index(0, 0));
    QTest::keyClick(editor->List(), Qt::Key_Insert);
    ASSERT_EQ(editor->Model().rowCount(), rows + 1);
    EXPECT_EQ(editor->Model().Cell(1, 0), "");
    EXPECT_EQ(editor->List()->currentIndex().row(), 1);
}

// Remove Row is clicked until the model is empty. OK must then write every column with Count 0, so
// the stored schedule reads back with no rows.
TEST_F(TableEditorTest, EmptyTableIsWrittenEmpty) {
    auto editor = OpenSchedule("Design");
    editor->List()->setCurrentIndex(editor->Model().index(0, 0));
    while (editor->Model().rowCount() > 0) {
        editor->RemoveRowButton()->click();
    }
    editor->OkButton()->click();
    ASSERT_FALSE(editor->isVisible()) << ShownErrors();
    EXPECT_EQ(StoredSchedule("Design").rowCount(), 0);
}

// The schedule has no rows in Operating. Adding one there must leave Design's row count and its
// first mark "N1" as they were, because the message names only the case the editor was opened for.
TEST_F(TableEditorTest, WritesTheCaseItWasOpenedForOnly) {
    const int designRows = StoredSchedule("Design").rowCount();
    auto editor = OpenSchedule("Operating");
    EXPECT_EQ(editor->Model().rowCount(), 0) << "the schedule has no rows in Operating";
    editor->AddRowButton()->click();
    SetCell(*editor, 0, 0, "X1");
    editor->OkButton()->click();
    ASSERT_FALSE(editor->isVisible()) << ShownErrors();
    EXPECT_EQ(StoredSchedule("Operating").rowCount(), 1);
    EXPECT_EQ(StoredSchedule("Operating").Cell(0, 0), "X1");
    EXPECT_EQ(StoredSchedule("Design").rowCount(), designRows);
    EXPECT_EQ(StoredSchedule("Design").Cell(0, 0), "N1");
}

// The delegate takes a callback that maps a column to its choices; this one ignores the column and
// asks the document for FluidCode's enumeration options. The editor it creates must be a combo box
// showing the cell's value, with "<Clear>" as the last item.
TEST_F(TableEditorTest, EnumeratedCellsChooseFromTheEnumerationOrClear) {
    CTableModel model;
    ASSERT_TRUE(model.Load("<Attributes><Case Name=\"Design\">"
                           "<Attribute Name=\"FluidCode\" DataType=\"Enum\" Column=\"0\">"
                           "<Vector Count=\"1\"><Enum Index=\"0\" IsSet=\"1\" Data=\"W\"/>"
                           "</Vector></Attribute></Case></Attributes>",
                           "Design"));
    CTableCellDelegate delegate([&](int) {
        std::vector<std::string> options;
        bool closed = false;
        EXPECT_EQ(frame->document.EnumerationOptions("FluidCode", options, closed), S_OK);
        QStringList choices;
        for (const std::string& option : options) {
            choices << QString::fromStdString(option);
        }
        return choices;
    });
    QWidget parent;
    const QModelIndex cell = model.index(0, 0);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), cell));
    auto* list = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(list, nullptr);
    delegate.setEditorData(list, cell);
    EXPECT_EQ(list->currentText(), "W") << "opens on the cell's value";
    EXPECT_EQ(list->itemText(list->count() - 1), "<Clear>");
    list->setCurrentIndex(list->findText("S"));
    // Choosing "S" writes that option's text into the cell. Choosing the last item writes an empty
    // string, not the literal text "<Clear>".
    delegate.setModelData(list, &model, cell);
    EXPECT_EQ(model.Cell(0, 0), "S");
    list->setCurrentIndex(list->count() - 1);
    delegate.setModelData(list, &model, cell);
    EXPECT_EQ(model.Cell(0, 0), "") << "<Clear> empties the cell";
}

// A case XML naming "Nowhere", a case the schedule lacks, so the table cannot be loaded. OK and
// Add Row are then disabled so nothing can be sent, and the error shown names the case.
TEST_F(TableEditorTest, UnreadableTableCannotBeWrittenBack) {
    auto editor = std::make_unique<CTableEditor>(
        frame->document, "Table Editor - NozzleSchedule",
        "<Case Name = \"Nowhere\" Local = \"False\"><Attribute Name=\"NozzleSchedule\" OID=\"" +
            std::to_string(Schedule()) + "\"/></Case>");
    EXPECT_FALSE(editor->OkButton()->isEnabled());
    EXPECT_FALSE(editor->AddRowButton()->isEnabled());
    EXPECT_THAT(ShownErrors(), HasSubstr("Nowhere"));
}

} // namespace
