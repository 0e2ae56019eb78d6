/*
 * Commits typed text into attribute XML cells through a real EmbeddedFieldFormatter handed to the
 * recording list, and checks the XML the item then stores. Commit opens a text editor on row 0,
 * sets its text and gives the focus back to the list, so the edit ends through focus loss. The
 * result is read from the item's string at column - 2. Committed values gain Prefix, Postfix and
 * Substitution attributes, and on a vector row only the indexed element changes.
 */
#include "tree_list_fixture.h"
#include "workspace_server/services/attributes/embedded_field_formatter.h"

namespace {

// Numbers typed into attribute cells are read by the workspace server's formatter: the
// number and its descriptive words land on the attribute element.
class NumberCellTest : public TreeListTest {
protected:
    void SetUp() override {
        TreeListTest::SetUp();
        // Must be set before any editor opens, because CreateCellEditor hands this pointer to each
        // CGridEditCtrl it builds.
        list->formatter = &formatter;
        item = list->InsertItem("Flow", {kReal, kVectorElement});
    }

    std::string Commit(int column, const QString& typed) {
        list->editorKind = RecordingTreeList::EditorKind::Text;
        EXPECT_TRUE(list->BeginEdit(0, column));
        auto* edit = qobject_cast<CGridEditCtrl*>(list->editor.data());
        edit->setText(typed);
        // Taking the focus from the editor is what commits; no key is pressed.
        list->setFocus();
        return item->String(column - 2).toStdString();
    }

    static constexpr const char* kReal =
        "<Attribute Name=\"Flow\" DataType=\"Real\" IsSet=\"0\" Data=\"\"/>";
    static constexpr const char* kVectorElement =
        "<Attribute Name=\"Temps(1)\" DataType=\"Integer\" Multiplicity=\"x\" View=\"V\">"
        "<Vector Count=\"1\"><Integer Index=\"1\" Data=\"3\" IsSet=\"1\"/></Vector></Attribute>";

    workspace_server::EmbeddedFieldFormatter formatter;
    CTreeItem* item = nullptr;
};

TEST_F(NumberCellTest, RealTextWithWordsSplitsOntoTheElement) {
    // Words before and after the number go to Prefix and Postfix, the number goes to Data, and the
    // attribute becomes set.
    EXPECT_EQ(Commit(2, "approx 12.5 max"),
              "<Attribute Name=\"Flow\" DataType=\"Real\" IsSet=\"1\" Data=\"12.5\" "
              "Prefix=\"approx\" Postfix=\"max\" Substitution=\"\"/>");
}

TEST_F(NumberCellTest, SubstitutionTextReplacesTheNumber) {
    // Text with no number is kept as Substitution with Data empty, and IsSet still becomes 1.
    EXPECT_EQ(Commit(2, "TBD"), "<Attribute Name=\"Flow\" DataType=\"Real\" IsSet=\"1\" Data=\"\" "
                                "Prefix=\"\" Postfix=\"\" Substitution=\"TBD\"/>");
}

TEST_F(NumberCellTest, EmptiedRealIsNoLongerSet) {
    // An empty entry leaves IsSet at 0 but still adds empty Prefix, Postfix and Substitution
    // attributes.
    EXPECT_EQ(Commit(2, ""), "<Attribute Name=\"Flow\" DataType=\"Real\" IsSet=\"0\" Data=\"\" "
                             "Prefix=\"\" Postfix=\"\" Substitution=\"\"/>");
}

TEST_F(NumberCellTest, VectorElementRowWritesOnlyItsElement) {
    // Only the Integer element of index 1 gets the new Data and the three added attributes; the
    // outer Attribute and Vector keep their fields.
    EXPECT_EQ(Commit(3, "7"),
              "<Attribute Name=\"Temps(1)\" DataType=\"Integer\" Multiplicity=\"x\" View=\"V\">"
              "<Vector Count=\"1\"><Integer Index=\"1\" Data=\"7\" IsSet=\"1\" Prefix=\"\" "
              "Postfix=\"\" Substitution=\"\"/></Vector></Attribute>");
}

} // namespace
