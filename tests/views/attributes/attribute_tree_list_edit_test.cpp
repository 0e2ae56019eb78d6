/*
 * Drives the attribute list's in-place editors the way a user does. Each test fills the list from
 * the server or from hand-written XML, opens an editor on a row and a case column, types or
 * chooses, and then takes the focus away to end the edit. Results are checked three ways: the
 * operation counter's count of SetObjectAttributes calls, the value the server now stores, and
 * what the cell shows. Parameterized suites cover the boolean word pairs, editors left without a
 * change, and cells that must not open an editor at all.
 */
#include "attribute_tree_list_fixture.h"
#include "platform/text.h"
#include "tests/support/case_name.h"

namespace {

using test_support::AttributeTreeListTest;

// What a drop-down list offers, as the user reads it.
QStringList Choices(const QComboBox& combo) {
    QStringList choices;
    for (int index = 0; index < combo.count(); ++index)
        choices << combo.itemText(index);
    return choices;
}

// Makes a choice in the dropped-down list as a click in it does: the choice, then the
// focus back to the list.
void Choose(CGridComboCtrl& combo, const QString& choice) {
    // findText gives -1 when the choice is not offered, so the assertion stops the test before
    // setCurrentIndex could select nothing.
    const int index = combo.findText(choice);
    ASSERT_GE(index, 0) << choice.toStdString();
    combo.setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which a real click in the list does, so it is
    // emitted by hand to match a click.
    emit combo.activated(index);
    // Losing the focus is what ends the edit, the same as for the other editors.
    test_support::TakeFocusFrom(combo);
}

TEST_F(AttributeTreeListTest, AnEditInACaseThatDoesNotGovernLandsInThatCase) {
    const std::int32_t pump = OidOf("P-101A");
    Populate(pump);
    // Operating is a separate case of the same pump. Its element is captured first so the test can
    // show that the write touched only Design.
    const std::string operatingBefore = StoredElement(pump, "Operating", "DesignPressure");
    auto* edit = OpenEditor<CGridEditCtrl>("DesignPressure", "Design");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), Shown("DesignPressure", "Design"));
    EXPECT_TRUE(edit->IsRealNumber());
    QTest::keyClicks(edit, "2500");
    LeaveEditor();

    // Exactly one write, made when the editor is left; ShownErrors explains any refusal.
    EXPECT_EQ(counter->Count("SetObjectAttributes"), 1) << ShownErrors();
    EXPECT_EQ(StoredData(pump, "Design", "DesignPressure"), "2500");
    EXPECT_EQ(StoredElement(pump, "Operating", "DesignPressure"), operatingBefore);
    EXPECT_EQ(Shown("DesignPressure", "Design"), "2500");
}

TEST_F(AttributeTreeListTest, AnEditedTextReplacesTheStoredText) {
    const std::int32_t pump = OidOf("P-101A");
    Populate(pump);
    auto* edit = OpenEditor<CGridEditCtrl>("Service", "Design");
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "Feed pump, rebuilt");
    LeaveEditor();
    EXPECT_EQ(StoredData(pump, "Design", "Service"), "Feed pump, rebuilt") << ShownErrors();
}

TEST_F(AttributeTreeListTest, AnEmptyCellIsEditedAsACopyOfAnotherCase) {
    const std::int32_t pump = OidOf("P-101A");
    Populate(pump);
    const std::string design = StoredData(pump, "Design", "Manufacturer");
    // Start-up holds no Manufacturer, so its cell XML is empty, and the editor opens empty rather
    // than on the Design value.
    ASSERT_EQ(list->CellXml(Row("Manufacturer"), Column("Start-up")), "");
    auto* edit = OpenEditor<CGridEditCtrl>("Manufacturer", "Start-up");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "");
    QTest::keyClicks(edit, "Acme & Sons");
    LeaveEditor();

    EXPECT_EQ(StoredData(pump, "Start-up", "Manufacturer"), "Acme & Sons") << ShownErrors();
    EXPECT_EQ(StoredData(pump, "Design", "Manufacturer"), design);
    // After the write, the once-empty cell carries XML with DataType String and IsSet 1, so the
    // list knows the stored type for any later edit.
    pugi::xml_document cell;
    ASSERT_TRUE(cell.load_string(list->CellXml(Row("Manufacturer"), Column("Start-up")).c_str()));
    EXPECT_STREQ(cell.document_element().attribute("DataType").as_string(), "String");
    EXPECT_STREQ(cell.document_element().attribute("IsSet").as_string(), "1");
}

TEST_F(AttributeTreeListTest, ChoosingClearForABooleanClearsIt) {
    const std::int32_t pump = OidOf("P-101A");
    Populate(pump);
    auto* combo = OpenEditor<CGridComboCtrl>("Insulated", "Design");
    ASSERT_NE(combo, nullptr);
    // A boolean offers its two words followed by <Clear>, with at most 10 items visible.
    EXPECT_EQ(Choices(*combo), QStringList({"True", "False", "<Clear>"}));
    EXPECT_EQ(combo->currentText(), Shown("Insulated", "Design")) << "opened on the value";
    EXPECT_EQ(combo->maxVisibleItems(), 10);
    // Choosing <Clear> counts as an edit: it unsets the stored value (IsSet 0) rather than storing
    // a word, and the cell then shows nothing.
    Choose(*combo, "<Clear>");

    pugi::xml_document stored;
    stored.load_string(StoredElement(pump, "Design", "Insulated").c_str());
    EXPECT_STREQ(stored.document_element().attribute("IsSet").as_string(), "0") << ShownErrors();
    EXPECT_EQ(Shown("Insulated", "Design"), "");
}

// name labels the test case; data is the Data put in the hand-made cell; choices are the expected
// list; current is the index the combo opens on, or -1 for none.
struct BooleanCase {
    const char* name;
    const char* data;
    QStringList choices;
    int current;
};

class BooleanChoicesTest : public AttributeTreeListTest,
                           public ::testing::WithParamInterface<BooleanCase> {};

TEST_P(BooleanChoicesTest, TheWordsOfTheStoredValueAreOffered) {
    // The cell is built from XML rather than fetched, so any spelling of the stored word can be
    // tried. IsSet is 1 for non-empty data and 0 for empty data.
    list->PopulateFromXml(
        nullptr, platform::Format("<Attributes OID=\"%d\"><Case Name=\"Design\"><Attribute "
                                  "Name=\"Insulated\" DataType=\"Boolean\" Multiplicity=\"1\" "
                                  "IsSet=\"%s\" Data=\"%s\"/></Case></Attributes>",
                                  OidOf("P-101A"), *GetParam().data ? "1" : "0", GetParam().data));
    auto* combo = OpenEditor<CGridComboCtrl>("Insulated", "Design");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(Choices(*combo), GetParam().choices);
    EXPECT_EQ(combo->currentIndex(), GetParam().current);
    // Leaving the combo without choosing anything must write nothing.
    LeaveEditor();
    EXPECT_EQ(counter->Count("SetObjectAttributes"), 0);
}

// The offered pair follows the stored word. "Off" gives On/Off with Off current at index 1.
// Lower-case "yes" gives Yes/No with index 0. "0" falls back to True/False with False current at
// 1. Empty data selects nothing (-1).
INSTANTIATE_TEST_SUITE_P(
    Words, BooleanChoicesTest,
    ::testing::Values(BooleanCase{"Off", "Off", {"On", "Off", "<Clear>"}, 1},
                      BooleanCase{"LowerYes", "yes", {"Yes", "No", "<Clear>"}, 0},
                      BooleanCase{"True", "True", {"True", "False", "<Clear>"}, 0},
                      BooleanCase{"Number", "0", {"True", "False", "<Clear>"}, 1},
                      BooleanCase{"Unset", "", {"True", "False", "<Clear>"}, -1}),
    test_support::CaseName());

TEST_F(AttributeTreeListTest, AClosedEnumerationOffersItsOptionsAndClear) {
    Populate("P-101A");
    auto* combo = OpenEditor<CGridComboCtrl>("Material", "Design");
    ASSERT_NE(combo, nullptr);
    // A closed enumeration lists only its options and <Clear>, with no new-value entry, and opens
    // on the stored CS.
    EXPECT_EQ(Choices(*combo),
              QStringList({"CS", "SS304", "SS316", "Duplex", "Inconel", "<Clear>"}));
    EXPECT_EQ(combo->currentText(), "CS");
}

TEST_F(AttributeTreeListTest, AnOpenEnumerationTakesANewValueInAPlainEdit) {
    const std::int32_t exchanger = OidOf("E-101");
    Populate(exchanger);
    auto* combo = OpenEditor<CGridComboCtrl>("TubeSideFluid", "Design");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(Choices(*combo),
              QStringList({"P", "W", "S", "N", "HC", "FG", "HO", "<Enter new value>", "<Clear>"}));
    // Choosing <Enter new value> writes nothing and leaves no marker text in the cell XML; a plain
    // edit takes the combo's place instead.
    Choose(*combo, "<Enter new value>");
    EXPECT_EQ(list->CellXml(Row("TubeSideFluid"), Column("Design")).find("Enter new value"),
              std::string::npos);
    EXPECT_EQ(counter->Count("SetObjectAttributes"), 0);

    // The edit opens once the list's popup has given the window its activation back.
    CGridEditCtrl* edit = nullptr;
    // qWaitFor processes events and polls until the edit is found visible, or until it times out.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        edit = list->viewport()->findChild<CGridEditCtrl*>();
        return edit && edit->isVisible();
    })) << "a plain edit opens on the same cell";
    EXPECT_EQ(edit->Row(), Row("TubeSideFluid"));
    EXPECT_EQ(edit->Column(), Column("Design"));
    EXPECT_EQ(edit->text(), "");
    QTest::keyClicks(edit, "LPG");
    LeaveEditor();

    // Only the typed LPG is written, in a single call.
    EXPECT_EQ(counter->Count("SetObjectAttributes"), 1);
    EXPECT_EQ(StoredData(exchanger, "Design", "TubeSideFluid"), "LPG")
        << ShownErrors() << StoredElement(exchanger, "Design", "TubeSideFluid");
}

TEST_F(AttributeTreeListTest, AVectorElementIsWrittenAloneAtItsIndex) {
    const std::int32_t vessel = OidOf("V-101");
    Populate(vessel);
    // Expanding NozzleSizes adds element rows named with their index, such as NozzleSizes(1).
    Expand("NozzleSizes");
    auto* edit = OpenEditor<CGridEditCtrl>("NozzleSizes(1)", "Design");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "100");
    QTest::keyClicks(edit, "120");
    LeaveEditor();

    pugi::xml_document stored;
    stored.load_string(StoredElement(vessel, "Design", "NozzleSizes").c_str());
    const pugi::xml_node vector = stored.document_element().child("Vector");
    // Only index 1 is written: the vector keeps Count 4, element 1 becomes 120, and element 2
    // keeps its 50.
    EXPECT_EQ(vector.attribute("Count").as_int(), 4) << ShownErrors();
    EXPECT_STREQ(vector.find_child_by_attribute("Index", "1").attribute("Data").as_string(), "120");
    EXPECT_STREQ(vector.find_child_by_attribute("Index", "2").attribute("Data").as_string(), "50");
    // No repopulation is needed, because the cell is updated in place.
    EXPECT_EQ(owner.repopulations, 0);
}

TEST_F(AttributeTreeListTest, ClearingAVectorElementRepopulates) {
    const std::int32_t vessel = OidOf("V-101");
    Populate(vessel);
    Expand("NozzleSizes");
    auto* edit = OpenEditor<CGridEditCtrl>("NozzleSizes(1)", "Design");
    ASSERT_NE(edit, nullptr);
    // Clearing an element removes it from the stored vector, taking Count from 4 to 3, and the
    // list asks its owner for one repopulation instead of updating the cell in place.
    edit->clear();
    LeaveEditor();

    EXPECT_EQ(owner.repopulations, 1);
    pugi::xml_document stored;
    stored.load_string(StoredElement(vessel, "Design", "NozzleSizes").c_str());
    EXPECT_EQ(stored.document_element().child("Vector").attribute("Count").as_int(), 3)
        << ShownErrors();
}

// name labels the test case; row is the row text and caseName is the column whose editor is
// opened.
struct UnchangedCase {
    const char* name;
    const char* row;
    const char* caseName;
};

class UnchangedEditTest : public AttributeTreeListTest,
                          public ::testing::WithParamInterface<UnchangedCase> {};

TEST_P(UnchangedEditTest, AnEditorLeftWithoutAChangeWritesNothing) {
    Populate("P-101A");
    const int row = Row(GetParam().row);
    const int column = Column(GetParam().caseName);
    const std::string before = list->CellXml(row, column);
    // BeginEdit is called directly so that each kind of editor opens on its stored value. Leaving
    // it untouched must send nothing and keep the cell XML byte for byte.
    ASSERT_TRUE(list->BeginEdit(row, column));
    LeaveEditor();

    EXPECT_EQ(counter->Count("SetObjectAttributes"), 0);
    EXPECT_EQ(list->CellXml(row, column), before);
    EXPECT_EQ(owner.repopulations, 0);
}

// The rows cover each kind of editor, plus empty cells in Start-up and Operating, where an
// untouched editor must not create a value.
INSTANTIATE_TEST_SUITE_P(Editors, UnchangedEditTest,
                         ::testing::Values(UnchangedCase{"Text", "Service", "Design"},
                                           UnchangedCase{"Real", "DesignPressure", "Design"},
                                           UnchangedCase{"Described", "FlowRate", "Operating"},
                                           UnchangedCase{"Substituted", "Power", "Design"},
                                           UnchangedCase{"Integer", "NumberOfStages", "Design"},
                                           UnchangedCase{"Boolean", "Insulated", "Design"},
                                           UnchangedCase{"Enum", "Material", "Design"},
                                           UnchangedCase{"Date", "PurchaseDate", "Design"},
                                           UnchangedCase{"EmptyCell", "Manufacturer", "Start-up"},
                                           UnchangedCase{"EmptyDate", "PurchaseDate", "Operating"}),
                         test_support::CaseName());

struct ReadOnlyCase {
    const char* name;
    const char* attribute;
};

class ReadOnlyCellTest : public AttributeTreeListTest,
                         public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyCellTest, OpensNoEditorAndSendsNothing) {
    list->PopulateFromXml(nullptr, platform::Format("<Attributes OID=\"%d\"><Case Name=\"Design\">"
                                                    "%s</Case></Attributes>",
                                                    OidOf("P-101A"), GetParam().attribute));
    // Column 2 holds the Design value and column 1 the units. No column opens an editor for these
    // types, and BeginEdit reports false.
    EXPECT_FALSE(list->BeginEdit(0, 2));
    EXPECT_FALSE(list->BeginEdit(0, 1)) << "the units are no value";
    EXPECT_FALSE(list->BeginEdit(0, 0));
    // Events are processed so that an editor opened later would already be a child of the viewport
    // when the check runs.
    QApplication::processEvents();
    EXPECT_EQ(list->viewport()->findChild<QWidget*>("", Qt::FindDirectChildrenOnly), nullptr);
    EXPECT_EQ(counter->Count("SetObjectAttributes"), 0);
}

// Binary cells, vector parents and object references are all refused, even though each of them is
// set.
INSTANTIATE_TEST_SUITE_P(
    Cells, ReadOnlyCellTest,
    ::testing::Values(
        ReadOnlyCase{"Binary", "<Attribute Name=\"Content\" DataType=\"Binary\" "
                               "Multiplicity=\"1\" IsSet=\"1\" Data=\"&lt;30 bytes&gt;\"/>"},
        ReadOnlyCase{"Vector", "<Attribute Name=\"NozzleSizes\" DataType=\"Real\" "
                               "Multiplicity=\"n\" IsSet=\"1\"><Vector Count=\"0\"/></Attribute>"},
        ReadOnlyCase{"Object", "<Attribute Name=\"DrivenBy\" DataType=\"Object\" "
                               "Multiplicity=\"1\" IsSet=\"1\" OID=\"1\" Data=\"M-101A\"/>"}),
    test_support::CaseName());

TEST_F(AttributeTreeListTest, ARefusedUpdateRepopulatesAndTheCellShowsTheStoredValue) {
    // shownOid is set by hand because the list is filled from XML rather than through Populate,
    // and the owner's repopulation reads shownOid.
    const std::int32_t pump = OidOf("P-101A");
    const std::string stored = StoredData(pump, "Design", "Manufacturer");
    // The list believes Manufacturer holds integers; the server knows better.
    shownOid = pump;
    list->PopulateFromXml(nullptr,
                          platform::Format("<Attributes OID=\"%d\"><Case Name=\"Design\">"
                                           "<Attribute Name=\"Manufacturer\" DataType=\"Integer\" "
                                           "Multiplicity=\"1\" IsSet=\"1\" Data=\"7\"/>"
                                           "</Case></Attributes>",
                                           pump));
    auto* edit = OpenEditor<CGridEditCtrl>("Manufacturer", "Design");
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "12");
    LeaveEditor();

    // The write is attempted once and the refusal is shown as an error. The owner then repopulates
    // from the server, so the cell shows the stored text rather than 12 or 7.
    EXPECT_EQ(counter->Count("SetObjectAttributes"), 1);
    EXPECT_GE(ErrorsShown(), 1u);
    EXPECT_EQ(owner.repopulations, 1);
    EXPECT_EQ(Shown("Manufacturer", "Design").toStdString(), stored);
    EXPECT_EQ(StoredData(pump, "Design", "Manufacturer"), stored);
}

TEST_F(AttributeTreeListTest, ARefusedUpdateOutsideAViewPutsTheCellBack) {
    // This list has no owner, so a refusal cannot repopulate it; the cell must instead go back to
    // the 7 it showed before the edit.
    list = std::make_unique<CAttributeTreeList>(Doc(), nullptr);
    list->show();
    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    const std::int32_t pump = OidOf("P-101A");
    list->PopulateFromXml(nullptr,
                          platform::Format("<Attributes OID=\"%d\"><Case Name=\"Design\">"
                                           "<Attribute Name=\"Manufacturer\" DataType=\"Integer\" "
                                           "Multiplicity=\"1\" IsSet=\"1\" Data=\"7\"/>"
                                           "</Case></Attributes>",
                                           pump));
    auto* edit = OpenEditor<CGridEditCtrl>("Manufacturer", "Design");
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "12");
    LeaveEditor();
    EXPECT_EQ(Shown("Manufacturer", "Design"), "7");
}

} // namespace
