/*
 * Exercises the three cell editors a tree list opens (the text edit, the choice combo and the date
 * picker) through the recording list of the fixture. Each test opens an editor with BeginEdit,
 * drives it with keys, clicks or emitted signals, and then checks what reached the list's
 * OnUpdateItem record and the item's stored string. Escape writes nothing, while Enter, a choice
 * or a focus loss commits; the editor is then deleted later, so ExpectEditorClosed flushes
 * deferred deletes before checking. Dates are committed as day numbers counted from 30 December
 * 1899 with six decimals, and cells holding attribute XML get the edited value written inside the
 * XML.
 */
#include "tests/support/case_name.h"
#include "tree_list_fixture.h"

#include <QCalendarWidget>

namespace {

// A list with one row whose value cells hold "12.5" and nothing; the tests open the
// editor of the first value cell (column 2).
class GridEditorTest : public TreeListTest {
protected:
    void SetUp() override {
        TreeListTest::SetUp();
        item = list->InsertItem("Flow", {"12.5"});
    }

    // Sets the kind the list's CreateCellEditor builds, opens the editor on row 0 and returns it
    // cast to the expected class, or null if another kind was built. Every check here is
    // non-fatal, so callers that must not go on with a null editor assert on the result
    // themselves.
    template <class Editor>
    Editor* Open(RecordingTreeList::EditorKind kind, int column = 2) {
        list->editorKind = kind;
        EXPECT_TRUE(list->BeginEdit(0, column));
        auto* editor = qobject_cast<Editor*>(list->editor.data());
        EXPECT_NE(editor, nullptr);
        if (editor) {
            // A freshly opened editor must hold the keyboard focus; the commit-on-focus-loss tests
            // depend on this.
            EXPECT_TRUE(editor->hasFocus());
        }
        return editor;
    }

    // Clicks another row of the list, taking the focus from the editor.
    void ClickElsewhere() {
        // The second row exists only to have a cell to click. Clicking it moves the focus to the
        // list, which makes an open editor commit and close.
        list->InsertItem("Other");
        const QRect cell = list->visualRect(list->Model().index(1, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    void ExpectEditorClosed() {
        // Editors close through deferred deletion, so pending events are run and DeferredDelete
        // posts delivered before the QPointer can read null.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(list->editor.isNull());
    }

    CTreeItem* item = nullptr;
};

TEST_F(GridEditorTest, EditStartsWithTheWholeTextSelectedAndTheListsFont) {
    QFont font = list->font();
    // The font is enlarged by 3 points so that the later font check cannot pass on an unchanged
    // default font.
    font.setPointSize(font.pointSize() + 3);
    list->setFont(font);
    auto* edit = Open<CGridEditCtrl>(RecordingTreeList::EditorKind::Text);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->selectedText(), "12.5");
    EXPECT_EQ(edit->font(), font);
    EXPECT_EQ(edit->ControlId(), 4659);
    EXPECT_EQ(edit->Row(), 0);
    EXPECT_EQ(edit->Column(), 2);
}

// One end key per editor kind; commits tells whether that key must write the edited value back.
struct EndKeyCase {
    const char* name;
    RecordingTreeList::EditorKind kind;
    int key;
    bool commits;
};

class GridEditorEndKeyTest : public GridEditorTest,
                             public ::testing::WithParamInterface<EndKeyCase> {};

TEST_P(GridEditorEndKeyTest, EscapeWritesNothingAndEnterCommits) {
    list->choices = {"On", "Off", "<Clear>"};
    list->editorKind = GetParam().kind;
    // Every kind starts from this text, so the Escape branch can compare String(0) against a
    // single value.
    item->SetString(0, "25/12/2024");
    ASSERT_TRUE(list->BeginEdit(0, 2));
    QWidget* editor = list->editor;
    ASSERT_NE(editor, nullptr);
    // Each editor is changed before the key, so that a commit is a real write: the edit gets a
    // typed "7" and the combo a different choice.
    if (auto* edit = qobject_cast<CGridEditCtrl*>(editor))
        QTest::keyClicks(edit, "7");
    if (auto* combo = qobject_cast<CGridComboCtrl*>(editor))
        combo->setCurrentIndex(1);

    // Press sends the key to whichever widget has the focus, which here is the open editor.
    Press(GetParam().key);

    EXPECT_TRUE(list->hasFocus()) << "the focus goes back to the list";
    ExpectEditorClosed();
    if (!GetParam().commits) {
        EXPECT_TRUE(list->updates.empty());
        EXPECT_EQ(item->String(0), "25/12/2024");
        return;
    }
    // On a commit, the stored string must equal the text the derived list was told, whatever form
    // each editor writes it in.
    ASSERT_EQ(list->updates.size(), 1u);
    EXPECT_EQ(item->String(0), list->updates[0].text);
}

// The date cases use Key_Enter and the others Key_Return, so both keys are covered as committing
// keys.
INSTANTIATE_TEST_SUITE_P(
    Editors, GridEditorEndKeyTest,
    ::testing::Values(
        EndKeyCase{"EditEscape", RecordingTreeList::EditorKind::Text, Qt::Key_Escape, false},
        EndKeyCase{"EditEnter", RecordingTreeList::EditorKind::Text, Qt::Key_Return, true},
        EndKeyCase{"ComboEscape", RecordingTreeList::EditorKind::Choices, Qt::Key_Escape, false},
        EndKeyCase{"ComboEnter", RecordingTreeList::EditorKind::Choices, Qt::Key_Return, true},
        EndKeyCase{"DateEscape", RecordingTreeList::EditorKind::Date, Qt::Key_Escape, false},
        EndKeyCase{"DateEnter", RecordingTreeList::EditorKind::Date, Qt::Key_Enter, true}),
    test_support::CaseName());

TEST_F(GridEditorTest, EditCommitsItsTextOnFocusLoss) {
    // The edit opens with its whole text selected, so the typed text replaces "12.5" entirely.
    auto* edit = Open<CGridEditCtrl>(RecordingTreeList::EditorKind::Text);
    QTest::keyClicks(edit, "approx 13");
    ClickElsewhere();
    ASSERT_EQ(list->updates.size(), 1u);
    EXPECT_EQ(list->updates[0].text, "approx 13");
    EXPECT_EQ(item->String(0), "approx 13");
    ExpectEditorClosed();
}

TEST_F(GridEditorTest, EditIgnoresControlCharactersButNotBackspace) {
    auto* edit = Open<CGridEditCtrl>(RecordingTreeList::EditorKind::Text);
    edit->setText("ab");
    // Moves the cursor to the end without selecting, so Backspace removes only the "b".
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); // "\x01"
    QTest::keyClick(edit, Qt::Key_Tab);                    // "\t"
    // Neither key may change the text or the selection; had Ctrl+A selected everything, the
    // Backspace below would leave "" instead of "a".
    EXPECT_EQ(edit->text(), "ab");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "a");
}

// The locale to make default, the keys typed into an emptied edit and the text the edit must end
// with.
struct SeparatorCase {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
    const char* typed;
    const char* expected;
};

class RealNumberEntryTest : public GridEditorTest,
                            public ::testing::WithParamInterface<SeparatorCase> {
protected:
    // QLocale::setDefault is process-wide, so the default saved when the fixture was built is
    // restored before the base tear-down. Later tests then run under the original locale.
    void TearDown() override {
        QLocale::setDefault(saved);
        GridEditorTest::TearDown();
    }
    QLocale saved;
};

TEST_P(RealNumberEntryTest, AcceptsOnlyTheLocalesSeparatorAndOnlyOnce) {
    // Set before Open, so the edit works with this locale from the moment it exists.
    QLocale::setDefault(QLocale(GetParam().language, GetParam().territory));
    auto* edit = Open<CGridEditCtrl>(RecordingTreeList::EditorKind::RealNumber);
    ASSERT_TRUE(edit->IsRealNumber());
    // Clears "12.5" so that its period cannot count as a separator already present.
    edit->clear();
    QTest::keyClicks(edit, GetParam().typed);
    EXPECT_EQ(edit->text(), GetParam().expected);
}

// In German, "1.5" loses the period and gives "15", and "1,5,2" keeps the first comma but drops
// the second, giving "1,52". The English cases mirror this with the period.
INSTANTIATE_TEST_SUITE_P(Locales, RealNumberEntryTest,
                         ::testing::Values(SeparatorCase{"CommaRefusesPeriod", QLocale::German,
                                                         QLocale::Germany, "1.5", "15"},
                                           SeparatorCase{"CommaRefusesSecondComma", QLocale::German,
                                                         QLocale::Germany, "1,5,2", "1,52"},
                                           SeparatorCase{"PeriodRefusesComma", QLocale::English,
                                                         QLocale::UnitedStates, "1,5.2", "15.2"},
                                           SeparatorCase{"PeriodRefusesSecondPeriod",
                                                         QLocale::English, QLocale::UnitedStates,
                                                         "1..5", "1.5"}),
                         test_support::CaseName());

TEST_F(GridEditorTest, RealNumberSeparatorMayReplaceASelectedSeparator) {
    auto* edit = Open<CGridEditCtrl>(RecordingTreeList::EditorKind::RealNumber);
    // Typing a separator over the selected one replaces it. The one-separator rule therefore does
    // not refuse it, and "12.5" stays.
    edit->setSelection(2, 1); // the "." of "12.5"
    QTest::keyClicks(edit, ".");
    EXPECT_EQ(edit->text(), "12.5");
}

TEST_F(GridEditorTest, PlainTextModeTakesAnySeparator) {
    // Without the real-number flag, both separators and any repeats are accepted as typed.
    auto* edit = Open<CGridEditCtrl>(RecordingTreeList::EditorKind::Text);
    edit->clear();
    QTest::keyClicks(edit, "1,2.3.4");
    EXPECT_EQ(edit->text(), "1,2.3.4");
}

TEST_F(GridEditorTest, EditWidensToItsTextButNotPastTheListsEdge) {
    auto* edit = Open<CGridEditCtrl>(RecordingTreeList::EditorKind::Text);
    // Twenty wide characters must grow the edit past its starting width to at least the text's
    // advance plus 5 pixels. Two hundred more must stop it at the viewport's right edge, where
    // geometry().right() + 1 equals the viewport width.
    const int startWidth = edit->width();
    QTest::keyClicks(edit, QString(20, u'W'));
    EXPECT_GT(edit->width(), startWidth);
    EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()) + 5);
    QTest::keyClicks(edit, QString(200, u'W'));
    EXPECT_EQ(edit->geometry().right() + 1, list->viewport()->width());
}

TEST_F(GridEditorTest, ComboOffersItsChoicesInOrderAndAChoiceCommits) {
    list->choices = {"Yes", "No", "<Clear>"};
    // The combo keeps the list's choices in the given order. A choice hands the focus back to the
    // list and commits the chosen text as it is.
    auto* combo = Open<CGridComboCtrl>(RecordingTreeList::EditorKind::Choices);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Yes");
    EXPECT_EQ(combo->itemText(2), "<Clear>");
    combo->setCurrentIndex(2);
    emit combo->activated(2); // what the dropped-down list sends when a choice is made
    EXPECT_TRUE(list->hasFocus());
    ASSERT_EQ(list->updates.size(), 1u);
    EXPECT_EQ(list->updates[0].text, "<Clear>");
    ExpectEditorClosed();
}

TEST_F(GridEditorTest, DateCommitsTheDateNumberOnFocusLoss) {
    item->SetString(0, "25/12/2024");
    // A valid date commits as its day number, not as the dd/MM/yyyy text it was read from. 25
    // December 2024 gives 45651, written with six decimals.
    auto* picker = Open<CGridDateCtrl>(RecordingTreeList::EditorKind::Date);
    EXPECT_EQ(picker->date(), QDate(2024, 12, 25));
    ClickElsewhere();
    ASSERT_EQ(list->updates.size(), 1u);
    EXPECT_EQ(list->updates[0].text, "45651.000000");
}

// Showing the calendar popup takes the focus from the picker, yet that focus loss must neither
// commit nor close the editor. Only after a day is picked and the picker has the focus again does
// a click elsewhere commit.
TEST_F(GridEditorTest, DateCalendarOpeningAndClosingDoesNotCommitButALaterClickDoes) {
    item->SetString(0, "25/12/2024");
    auto* picker = Open<CGridDateCtrl>(RecordingTreeList::EditorKind::Date);
    QCalendarWidget* calendar = picker->calendarWidget();
    ASSERT_NE(calendar, nullptr);

    // Shows the popup window holding the calendar directly, instead of clicking the picker's
    // drop-down button.
    calendar->window()->show();
    QApplication::processEvents();
    EXPECT_TRUE(picker->IsCalendarDropped());
    EXPECT_FALSE(picker->hasFocus());
    EXPECT_TRUE(list->updates.empty());
    EXPECT_FALSE(list->editor.isNull());

    emit calendar->activated(QDate(2025, 1, 2)); // a day picked: the calendar closes
    QApplication::processEvents();
    EXPECT_FALSE(calendar->window()->isVisible());
    EXPECT_FALSE(picker->IsCalendarDropped());
    EXPECT_TRUE(picker->hasFocus()) << "the picker takes the focus back";
    EXPECT_TRUE(list->updates.empty());
    EXPECT_EQ(picker->date(), QDate(2025, 1, 2));

    ClickElsewhere();
    ASSERT_EQ(list->updates.size(), 1u);
    // Built from the class's own conversions, so this expectation follows ToOleDate and
    // FormatOleDate rather than a fixed number.
    EXPECT_EQ(list->updates[0].text,
              CGridDateCtrl::FormatOleDate(CGridDateCtrl::ToOleDate(QDate(2025, 1, 2))));
}

TEST_F(GridEditorTest, DateIgnoresTypedText) {
    item->SetString(0, "25/12/2024");
    auto* picker = Open<CGridDateCtrl>(RecordingTreeList::EditorKind::Date);
    // Typed digits leave the date unchanged; a new date can come only from the calendar or from
    // code.
    QTest::keyClicks(picker, "01/01/2000");
    EXPECT_EQ(picker->date(), QDate(2024, 12, 25));
}

TEST_F(GridEditorTest, InvalidDateShowsItsTextAndCommitsNothing) {
    // 31 February cannot be read, so the picker holds no valid date, reports -1 as its day number
    // and shows a fixed text. A focus loss then writes nothing, and the cell keeps its text.
    item->SetString(0, "31/02/2024");
    auto* picker = Open<CGridDateCtrl>(RecordingTreeList::EditorKind::Date);
    EXPECT_FALSE(picker->HasValidDate());
    EXPECT_EQ(picker->OleDate(), -1.0);
    EXPECT_EQ(picker->text(), "Invalid DateTime");
    ClickElsewhere();
    EXPECT_TRUE(list->updates.empty());
    EXPECT_EQ(item->String(0), "31/02/2024");
}

// An empty optional means ReadInitialDate must find no date; otherwise it holds the date that must
// be returned.
struct InitialDateCase {
    const char* name;
    const char* text;
    std::optional<QDate> date;
};

class InitialDateTest : public ::testing::TestWithParam<InitialDateCase> {};

TEST_P(InitialDateTest, ReadsTheLocalesDateOrFallsBack) {
    // ReadInitialDate is static, so this suite needs no list or window.
    EXPECT_EQ(CGridDateCtrl::ReadInitialDate(GetParam().text), GetParam().date);
}

// An impossible dd/MM/yyyy date gives no date at all, while text that is no date, the empty string
// included, falls back to day zero, 30 December 1899.
INSTANTIATE_TEST_SUITE_P(
    Texts, InitialDateTest,
    ::testing::Values(InitialDateCase{"LocaleShortDate", "12/25/24",
                                      QDate(1924, 12, 25)}, // Qt reads two-digit years as 19xx
                      InitialDateCase{"CellDate", "25/12/2024", QDate(2024, 12, 25)},
                      InitialDateCase{"ImpossibleDateIsInvalid", "31/02/2024", std::nullopt},
                      InitialDateCase{"NotADateIsDayZero", "none", QDate(1899, 12, 30)},
                      InitialDateCase{"EmptyIsDayZero", "", QDate(1899, 12, 30)}),
    test_support::CaseName());

// Day 0 is 30 December 1899, so 1 January 1900 is 2. FromOleDate drops the fraction of a day, so
// 45651.75 is still 25 December 2024. FormatOleDate writes six decimals, for -1 as well, and
// FormatCellDate pads day and month to two digits.
TEST(DateNumberTest, DayZeroIsThe30thOfDecember1899AndFormatsWithSixDecimals) {
    EXPECT_EQ(CGridDateCtrl::ToOleDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(CGridDateCtrl::ToOleDate(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(CGridDateCtrl::FromOleDate(45651.75), QDate(2024, 12, 25));
    EXPECT_EQ(CGridDateCtrl::FormatOleDate(45651), "45651.000000");
    EXPECT_EQ(CGridDateCtrl::FormatOleDate(-1), "-1.000000");
    EXPECT_EQ(CGridDateCtrl::FormatCellDate(QDate(2024, 3, 5)), "05/03/2024");
}

} // namespace

namespace {

// Cells holding attribute XML receive the value inside that XML.
class AttributeCellEditTest : public GridEditorTest {
protected:
    // Both value strings of the row hold attribute elements, one Boolean and one Integer.
    void SetUp() override {
        GridEditorTest::SetUp();
        item->SetString(0, kBoolean);
        item->SetString(1, kInteger);
    }
    static constexpr const char* kBoolean =
        "<Attribute Name=\"Running\" DataType=\"Boolean\" IsSet=\"1\" Data=\"On\"/>";
    static constexpr const char* kInteger =
        "<Attribute Name=\"Stages\" DataType=\"Integer\" IsSet=\"1\" Data=\"3\"/>";
};

// Choosing "<Clear>" on an attribute cell does not write the word: IsSet drops to 0 and Data
// empties, while Name and DataType stay.
TEST_F(AttributeCellEditTest, ClearChoiceClearsTheValueInTheXml) {
    list->choices = {"On", "Off", "<Clear>"};
    auto* combo = Open<CGridComboCtrl>(RecordingTreeList::EditorKind::Choices);
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    ASSERT_EQ(list->updates.size(), 1u);
    EXPECT_EQ(list->updates[0].text,
              "<Attribute Name=\"Running\" DataType=\"Boolean\" IsSet=\"0\" Data=\"\"/>");
    EXPECT_EQ(item->String(0), list->updates[0].text);
}

// An unset Date attribute becomes set once a date is committed, with Data holding the day number
// with six decimals.
TEST_F(AttributeCellEditTest, DatePickedIntoTheXml) {
    item->SetString(0, "<Attribute Name=\"Built\" DataType=\"Date\" IsSet=\"0\" Data=\"\"/>");
    list->editorKind = RecordingTreeList::EditorKind::Date;
    ASSERT_TRUE(list->BeginEdit(0, 2));
    auto* picker = qobject_cast<CGridDateCtrl*>(list->editor.data());
    ASSERT_NE(picker, nullptr);
    picker->setDate(QDate(2024, 12, 25));
    ClickElsewhere();
    ASSERT_EQ(list->updates.size(), 1u);
    EXPECT_EQ(list->updates[0].text, "<Attribute Name=\"Built\" DataType=\"Date\" IsSet=\"1\" "
                                     "Data=\"45651.000000\"/>");
}

TEST_F(AttributeCellEditTest, NumberTheServerCannotReadLeavesTheCellUnchanged) {
    // No formatter is at hand, so the typed number cannot be read.
    auto* edit = Open<CGridEditCtrl>(RecordingTreeList::EditorKind::Text, 3);
    // The integer attribute stays exactly kInteger, yet the editor still closes afterwards.
    edit->setText("4");
    ClickElsewhere();
    EXPECT_TRUE(list->updates.empty());
    EXPECT_EQ(item->String(1), kInteger);
    ExpectEditorClosed();
}

} // namespace
