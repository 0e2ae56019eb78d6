/*
 * Drives the attribute properties dialog against the demo workspace and checks what the server
 * stores afterwards. The tests cover the editor's key filtering, enumeration lists, refused
 * writes, date fields, the update message and the history pages. Each dialog is built from the
 * properties and history that ShowAttributeProperties records on the frame. Stored values are read
 * back through StoredData, so a passing test means the server really changed, or really stayed the
 * same. The standalone history tests build their pages directly from reply strings.
 */
#include "dialogs/attributes/attrib_data_view_dlg.h"
#include "dialogs/attributes/attrib_hist_view_dlg.h"
#include "dialogs/attributes/attrib_prop_view_dlg.h"
#include "dialogs/attributes/attribute_history_dlg.h"
#include "dialogs/attributes/attribute_properties_dlg.h"
#include "dialogs/attributes/prop_edit.h"
#include "tests/dialogs/attribute_dialog_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/dialog_script.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <memory>

using ::testing::HasSubstr;

namespace {

// keys is typed one key at a time into the editor, and text is what the editor must show
// afterwards.
struct Typed {
    const char* name;
    CPropEdit::Mode mode;
    const char* keys;
    const char* text;
};

class PropEditTest : public ::testing::TestWithParam<Typed> {};

TEST_P(PropEditTest, DropsWhatCannotBelongToTheNumber) {
    CPropEdit edit;
    edit.SetMode(GetParam().mode);
    edit.show();
    QTest::keyClicks(&edit, GetParam().keys);
    EXPECT_EQ(edit.text(), GetParam().text);
}

constexpr auto kReal = CPropEdit::Mode::Real;
constexpr auto kInteger = CPropEdit::Mode::Integer;

// Traced examples: in "1e-5e3" the second e is dropped but its digit is kept, giving "1e-53". The
// plus in "-2.5E+3" is dropped, while a minus straight after e is kept. In "-e5" the e is refused
// because no mantissa digit comes before it.
INSTANTIATE_TEST_SUITE_P(
    Keys, PropEditTest,
    ::testing::Values(Typed{"ExponentWithSign", kReal, "1e-5", "1e-5"},
                      Typed{"SecondExponentDropped", kReal, "1e-5e3", "1e-53"},
                      Typed{"MinusInMantissaDropped", kReal, "12-3.5", "123.5"},
                      Typed{"LeadingMinusKept", kReal, "-2.5E+3", "-2.5E3"},
                      Typed{"SecondPointDropped", kReal, "1.2.3", "1.23"},
                      Typed{"NoPointInExponent", kReal, "1e5.2", "1e52"},
                      Typed{"NoExponentAfterMinusAlone", kReal, "-e5", "-5"},
                      Typed{"LettersDropped", kReal, "a1b2", "12"},
                      Typed{"IntegerDigitsAndLeadingMinus", kInteger, "-12-3", "-123"},
                      Typed{"IntegerNoPointOrExponent", kInteger, "1.5e2", "152"},
                      Typed{"TextTakesAnything", CPropEdit::Mode::Text, "a-1e.e", "a-1e.e"}),
    test_support::CaseName());

class AttributePropertiesTest : public test_support::AttributeDialogFixture {
protected:
    // Asks the document to show the properties and then builds the dialog from the last entry the
    // frame recorded, so each call relies on that call adding exactly that entry.
    std::unique_ptr<CAttributePropertiesDlg>
    Open(const std::string& object, const std::string& attribute, const std::string& caseName) {
        const AttributeIdentity identity{OidOf(object), attribute, caseName, "", -1};
        EXPECT_EQ(frame->document.ShowAttributeProperties(identity.oid, attribute, caseName, "", -1,
                                                          "SI"),
                  S_OK)
            << ShownErrors();
        // The binding refers into the frame's recorded vector, and the dialog is built from those
        // references.
        const auto& [properties, history] = frame->attributeProperties.back();
        auto dialog = std::make_unique<CAttributePropertiesDlg>(frame->document, identity,
                                                                properties, history);
        dialog->show();
        return dialog;
    }

    static QStringList Items(const QComboBox& list) {
        QStringList items;
        for (int index = 0; index < list.count(); ++index) {
            items << list.itemText(index);
        }
        return items;
    }

    // Finds the button by its label. ADD_FAILURE does not stop the test, so the checks after a
    // missing button still run and then fail.
    static void ClickOk(CAttributePropertiesDlg& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == "OK") {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no OK button";
    }
};

TEST_F(AttributePropertiesTest, ThreePagesDataViewFirst) {
    auto dialog = Open("P-101A", "DesignPressure", "Design");
    EXPECT_EQ(dialog->windowTitle(), "Attribute Properties");
    ASSERT_EQ(dialog->Tabs()->count(), 3);
    EXPECT_EQ(dialog->Tabs()->tabText(0), "Data View");
    EXPECT_EQ(dialog->Tabs()->tabText(1), "Property View");
    EXPECT_EQ(dialog->Tabs()->tabText(2), "History View");
    EXPECT_EQ(dialog->Tabs()->currentIndex(), 0);
    // The value editor must show exactly the server's stored Data string, with no reformatting.
    EXPECT_EQ(dialog->DataView()->ValueEdit()->text().toStdString(),
              StoredData("P-101A", "DesignPressure", "Design"));
    EXPECT_EQ(dialog->DataView()->ValueEdit()->GetMode(), CPropEdit::Mode::Real);
    EXPECT_FALSE(dialog->DataView()->UnitList()->currentText().isEmpty());
    QTreeWidget* properties = dialog->PropertyView()->PropertyList();
    EXPECT_EQ(properties->headerItem()->text(0), "Name");
    EXPECT_EQ(properties->headerItem()->text(1), "Value");
    EXPECT_FALSE(properties->findItems("Data Type", Qt::MatchExactly).isEmpty());
}

// current is the value the list must open on. offersNewValue says whether the list also accepts
// values outside its options.
struct EnumerationCase {
    const char* name;
    const char* object;
    const char* attribute;
    const char* current;
    bool offersNewValue;
};

class EnumerationListTest : public AttributePropertiesTest,
                            public ::testing::WithParamInterface<EnumerationCase> {};

// Expected order: the options, then "<Enter new value>" only for an open list, then "<Clear>"
// last. With more than 3 items, a closed list has at least three options and an open one has at
// least two.
TEST_P(EnumerationListTest, OffersOptionsThenNewValueWhenOpenThenClear) {
    auto dialog = Open(GetParam().object, GetParam().attribute, "Design");
    QComboBox* list = dialog->DataView()->ValueList();
    const QStringList items = Items(*list);
    EXPECT_EQ(items.back(), "<Clear>");
    EXPECT_EQ(items.contains("<Enter new value>"), GetParam().offersNewValue);
    if (GetParam().offersNewValue) {
        EXPECT_EQ(items[items.size() - 2], "<Enter new value>");
    }
    EXPECT_GT(items.size(), 3);
    EXPECT_EQ(list->currentText(), GetParam().current) << "opens on the current value";
}

INSTANTIATE_TEST_SUITE_P(
    Enumerations, EnumerationListTest,
    ::testing::Values(EnumerationCase{"Closed", "P-101A", "Material", "CS", false},
                      EnumerationCase{"Open", "E-101", "ShellSideFluid", "HC", true}),
    test_support::CaseName());

TEST_F(AttributePropertiesTest, EnterNewValueLetsTheUserTypeTheValueSent) {
    auto dialog = Open("E-101", "ShellSideFluid", "Design");
    // Without the edit check, OK sends nothing, as the no-edit test shows.
    dialog->DataView()->EditCheck()->setChecked(true);
    QComboBox* list = dialog->DataView()->ValueList();
    const int newValue = list->findText("<Enter new value>");
    list->setCurrentIndex(newValue);
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the test
    // emits it to trigger the switch to an editable, empty field.
    emit list->activated(newValue);
    ASSERT_TRUE(list->isEditable());
    EXPECT_EQ(list->currentText(), "");
    QTest::keyClicks(list->lineEdit(), "Glycol");
    ClickOk(*dialog);
    EXPECT_FALSE(dialog->isVisible()) << ShownErrors();
    EXPECT_EQ(StoredData("E-101", "ShellSideFluid", "Design"), "Glycol");
}

// The server refuses the write, and the dialog must stay open with the typed value while the
// stored value stays unchanged.
TEST_F(AttributePropertiesTest, ValueTheServerRefusesKeepsTheDialogOpen) {
    // E-201 is claimed by a colleague.
    auto dialog = Open("E-201", "DesignPressure", "Design");
    const std::string before = StoredData("E-201", "DesignPressure", "Design");
    dialog->DataView()->EditCheck()->setChecked(true);
    dialog->DataView()->ValueEdit()->setText("6100");
    ClickOk(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_THAT(ShownErrors(), HasSubstr("claimed"));
    EXPECT_EQ(dialog->DataView()->ValueEdit()->text(), "6100");
    EXPECT_EQ(StoredData("E-201", "DesignPressure", "Design"), before);
}

// With the edit check cleared, OK still accepts and closes, but no object is reported changed and
// the edited text is dropped.
TEST_F(AttributePropertiesTest, OkWithoutEditAttributeDataClosesAndSendsNothing) {
    auto dialog = Open("P-101A", "DesignPressure", "Design");
    const std::string before = StoredData("P-101A", "DesignPressure", "Design");
    dialog->DataView()->ValueEdit()->setText("999");
    ClickOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(frame->changedObjects.empty());
    EXPECT_EQ(StoredData("P-101A", "DesignPressure", "Design"), before);
}

// Writes through a cell in "Design" while another case governs the object, and checks that only
// the cell's case changes.
TEST_F(AttributePropertiesTest, OkWritesTheCaseOfTheCellNotTheGoverningOne) {
    // P-101A is governed by "Operating".
    const std::string operating = StoredData("P-101A", "DesignPressure", "Operating");
    auto dialog = Open("P-101A", "DesignPressure", "Design");
    dialog->DataView()->EditCheck()->setChecked(true);
    dialog->DataView()->ValueEdit()->clear();
    QTest::keyClicks(dialog->DataView()->ValueEdit(), "2512.5");
    dialog->DataView()->PrefixList()->setCurrentText("approx");
    ClickOk(*dialog);
    EXPECT_FALSE(dialog->isVisible()) << ShownErrors();
    EXPECT_EQ(StoredData("P-101A", "DesignPressure", "Design"), "2512.5");
    EXPECT_EQ(StoredData("P-101A", "DesignPressure", "Operating"), operating);
    EXPECT_EQ(frame->changedObjects, std::vector<std::int32_t>{OidOf("P-101A")});
}

// The start is compared literally, including the space in Name =, and the prefix must come out
// with &lt;, &amp; and &quot; escaping.
TEST_F(AttributePropertiesTest, UpdateMessageNamesTheCaseAndEscapesItsTexts) {
    auto dialog = Open("P-101A", "DesignPressure", "Design");
    EditedAttributeValue value;
    value.isSet = true;
    value.data = "12.5";
    value.prefix = "a<b & \"c\"";
    const std::string message = dialog->BuildUpdateMessage(value);
    EXPECT_THAT(message, ::testing::StartsWith(platform::Format(
                             "<?xml version=\"1.0\"?><Attributes OID=\"%d\" ClassView=\"\">"
                             "<Case Name =\"Design\"><Attribute ",
                             OidOf("P-101A"))));
    EXPECT_THAT(message, HasSubstr("Prefix=\"a&lt;b &amp; &quot;c&quot;\""));
    EXPECT_THAT(message, ::testing::EndsWith("</Case></Attributes>"));
    EXPECT_THAT(message, ::testing::Not(HasSubstr("<Properties")));
}

struct Refused {
    const char* name;
    const char* attribute;
    const char* typed;
    const char* message;
};

class RefusedValueTest : public AttributePropertiesTest,
                         public ::testing::WithParamInterface<Refused> {};

// Each typed text gets past the editor's key filter but is refused with the coercion message. The
// dialog stays open, shows the text unchanged, and reports no change.
TEST_P(RefusedValueTest, StaysOpenWithTheCoercionMessageAndTheTypedValue) {
    const std::string before = StoredData("P-101A", GetParam().attribute, "Design");
    auto dialog = Open("P-101A", GetParam().attribute, "Design");
    dialog->DataView()->EditCheck()->setChecked(true);
    dialog->DataView()->ValueEdit()->clear();
    QTest::keyClicks(dialog->DataView()->ValueEdit(), GetParam().typed);
    ClickOk(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_THAT(ShownErrors(), HasSubstr(GetParam().message));
    EXPECT_EQ(dialog->DataView()->ValueEdit()->text(), GetParam().typed);
    EXPECT_TRUE(frame->changedObjects.empty());
    EXPECT_EQ(StoredData("P-101A", GetParam().attribute, "Design"), before);
}

// 99999999999 is above the 32-bit maximum of 2147483647, so the integer coercion refuses it.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValueTest,
    ::testing::Values(Refused{"RealExponentWithoutDigits", "DesignPressure", "1e",
                              "Value cannot be coerced to a real number"},
                      Refused{"RealMinusAlone", "DesignPressure", "-",
                              "Value cannot be coerced to a real number"},
                      Refused{"IntegerBeyond32Bits", "NumberOfStages", "99999999999",
                              "Value cannot be coerced to a integer"}),
    test_support::CaseName());

TEST_F(AttributePropertiesTest, DatePickerStartsOnTheStoredDayAndDeleteClearsIt) {
    const std::string stored = StoredData("P-101A", "PurchaseDate", "Design");
    ASSERT_NE(stored, "<unset>");
    auto dialog = Open("P-101A", "PurchaseDate", "Design");
    QDateEdit* picker = dialog->DataView()->DatePicker();
    // The stored value is a day count from the fixed day the test uses as its epoch. stod then the
    // cast drops any fractional part before it is compared with the picker's day.
    EXPECT_EQ(QDate(1899, 12, 30).daysTo(picker->date()), static_cast<qint64>(std::stod(stored)));

    dialog->DataView()->EditCheck()->setChecked(true);
    // Delete empties the picker, and an empty picker must be sent as a cleared value.
    QTest::keyClick(picker, Qt::Key_Delete);
    ClickOk(*dialog);
    EXPECT_FALSE(dialog->isVisible()) << ShownErrors();
    EXPECT_EQ(StoredData("P-101A", "PurchaseDate", "Design"), "<unset>")
        << "an empty date is a cleared value, never day 0 or -1";
}

TEST_F(AttributePropertiesTest, DateIsWrittenAsItsDayNumber) {
    auto dialog = Open("P-101A", "PurchaseDate", "Design");
    dialog->DataView()->EditCheck()->setChecked(true);
    dialog->DataView()->DatePicker()->setDate(QDate(2024, 3, 15));
    ClickOk(*dialog);
    EXPECT_FALSE(dialog->isVisible()) << ShownErrors();
    EXPECT_EQ(std::stod(StoredData("P-101A", "PurchaseDate", "Design")),
              QDate(1899, 12, 30).daysTo(QDate(2024, 3, 15)));
}

TEST_F(AttributePropertiesTest, HistoryShowsTheLatestChangeAndEveryChange) {
    {
        auto dialog = Open("P-101A", "DesignPressure", "Design");
        dialog->DataView()->EditCheck()->setChecked(true);
        dialog->DataView()->ValueEdit()->setText("2600");
        ClickOk(*dialog);
        ASSERT_FALSE(dialog->isVisible()) << ShownErrors();
    }
    auto dialog = Open("P-101A", "DesignPressure", "Design");
    CAttribHistViewDlg* page = dialog->HistoryView();
    EXPECT_NE(page->UserText()->text(), "Attribute History Unavailable");
    EXPECT_FALSE(page->UserText()->text().isEmpty());
    EXPECT_FALSE(page->TimeText()->text().isEmpty());

    std::vector<std::string> newValues;
    QStringList headers;
    std::vector<int> widths;
    // The callback records the history dialog's headers, widths and first-column values, then
    // accepts it. The checks after the click rely on it having run during the click.
    test_support::OnNextDialog<CAttributeHistoryDlg>([&](CAttributeHistoryDlg& history) {
        QTreeWidget* list = history.ChangeList();
        for (int column = 0; column < list->columnCount(); ++column) {
            headers << list->headerItem()->text(column);
            widths.push_back(list->columnWidth(column));
        }
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            newValues.push_back(list->topLevelItem(row)->text(0).toStdString());
        }
        history.accept();
    });
    page->HistoryButton()->click();
    EXPECT_EQ(headers, (QStringList{"New Value", "User", "Application", "Computer", "Date/Time"}));
    EXPECT_EQ(widths, (std::vector<int>{100, 100, 100, 100, 150}));
    ASSERT_FALSE(newValues.empty());
    EXPECT_THAT(newValues.front(), HasSubstr("2600")) << "newest first, as the server sends";
}

TEST(AttributeHistoryTest, UnreadableOrEmptyHistoryIsUnavailable) {
    // The three replies are empty, truncated, and a History element with no Change. Each must give
    // the unavailable text on the page and a single placeholder row in the list.
    for (const char* reply : {"", "<History", "<History OID=\"1\" Name=\"X\"/>"}) {
        CAttribHistViewDlg page(reply);
        EXPECT_EQ(page.UserText()->text(), "Attribute History Unavailable") << reply;
        CAttributeHistoryDlg history(reply);
        ASSERT_EQ(history.ChangeList()->topLevelItemCount(), 1) << reply;
        EXPECT_EQ(history.ChangeList()->topLevelItem(0)->text(0), "Attribute History Unavailable");
    }
}

// Rows follow the reply's order, not the dates, and the summary page takes the first Change.
TEST(AttributeHistoryTest, OneRowPerChangeInReplyOrder) {
    const std::string reply = "<History OID=\"5\" Name=\"Power\">"
                              "<Change User=\"ann\" Application=\"Explorer\" Computer=\"ws1\" "
                              "DateTime=\"2024-05-02 10:00:00\" NewValue=\"30 kW\"/>"
                              "<Change User=\"bob\" Application=\"Import\" Computer=\"ws2\" "
                              "DateTime=\"2024-05-01 09:00:00\" NewValue=\"\"/></History>";
    CAttributeHistoryDlg history(reply);
    QTreeWidget* list = history.ChangeList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "30 kW");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "ann");
    EXPECT_EQ(list->topLevelItem(0)->text(2), "Explorer");
    EXPECT_EQ(list->topLevelItem(0)->text(3), "ws1");
    EXPECT_EQ(list->topLevelItem(0)->text(4), "2024-05-02 10:00:00");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "bob");
    CAttribHistViewDlg page(reply);
    EXPECT_EQ(page.UserText()->text(), "ann");
    EXPECT_EQ(page.ApplicationText()->text(), "Explorer");
    EXPECT_EQ(page.ComputerText()->text(), "ws1");
    EXPECT_EQ(page.TimeText()->text(), "2024-05-02 10:00:00");
}

} // namespace
