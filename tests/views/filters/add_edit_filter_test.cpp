/*
 * Tests the dialog that adds or edits a folder filter, and the delegate that paints its rule
 * lines. FilterDialog finds the dialog's widgets by object name and drives them with QTest clicks
 * and keys, so each test reads as the steps a user takes. AddEditFilterTest builds on
 * FilterSettingsFixture: it stores filters before a dialog opens and reads keys and values back
 * after OK or Cancel. The dialog's first argument picks the store that FilterStore(true or false)
 * reads, the second the filter index, and the third whether the stored filter at that index is
 * loaded. RuleListPaintTest paints single lines into an image and checks where exact colours
 * appear.
 */
#include "tests/views/filters/filter_settings_fixture.h"
#include "views/folder/row_filters/add_edit_filter.h"
#include "views/folder/row_filters/rule_list_delegate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace test_support;
using namespace rule_types;

// The dialog's column choices in the order the combo box must list them.
const std::vector<std::string> kColumns = {"Name", "Class", "OID", "Shared"};
// The settings key of filter 0 in the store chosen by false, which the saving tests read back.
const std::string kEntry = "ZOVezazuze\\Settings\\FolderFilters\\0";

// The dialog as the user sees it, by the widgets they touch.
struct FilterDialog {
    explicit FilterDialog(CAddEditFilter& shown) : dialog(shown) {}

    template <class Widget>
    Widget* Find(const char* name) const {
        // A missing widget records a failure naming the object name it was looked up by.
        auto* widget = dialog.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Name() const { return Find<QLineEdit>("name"); }
    QLineEdit* Description() const { return Find<QLineEdit>("description"); }
    QComboBox* Column() const { return Find<QComboBox>("column"); }
    QLineEdit* Value() const { return Find<QLineEdit>("value"); }
    QRadioButton* Choice(const char* name) const { return Find<QRadioButton>(name); }
    QListWidget* Rules() const { return Find<QListWidget>("rules"); }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }
    QPushButton* Ok() const {
        // The button box is found by type, since it is reached without an object name.
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }
    QPushButton* Cancel() const {
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    }

    // Fills the rule controls and presses a rule button.
    void Rule(const QString& column, const char* choice, const QString& value,
              const char* button) const {
        // The column, choice and value are set first, because the rule button reads all three when
        // pressed; findText returns -1 when the column is absent.
        Column()->setCurrentIndex(Column()->findText(column));
        QTest::mouseClick(Choice(choice), Qt::LeftButton);
        Value()->setText(value);
        QTest::mouseClick(Button(button), Qt::LeftButton);
    }
    QStringList Lines() const {
        QStringList lines;
        for (int row = 0; row < Rules()->count(); ++row) {
            lines << Rules()->item(row)->text();
        }
        return lines;
    }
    // Returns the object name of the first checked choice, or an empty string when none is
    // checked.
    QString CheckedChoice() const {
        for (const char* name : {"contains", "isGreater", "isLess", "isEqual"}) {
            if (Choice(name)->isChecked()) {
                return name;
            }
        }
        return {};
    }

    CAddEditFilter& dialog;
};

class AddEditFilterTest : public FilterSettingsFixture {
protected:
    void StorePumps() {
        // Filter 0 of the non-pipe store, with three rules; by the expected lines, stored type "0"
        // shows as is Equal to, "1" as contains and "2" as is Greater than, and "class" is
        // lowercase to test case-insensitive column lookup.
        StoreFilter(false, 0,
                    StoredFilter{"Pumps",
                                 "Big pumps",
                                 {StoredRule{"class", "0", "Pump"}, StoredRule{"OID", "2", "100"},
                                  StoredRule{"Name", "1", "P-"}}});
    }
};

TEST_F(AddEditFilterTest, OpensEmptyForAdding) {
    // Index 3 with nothing loaded: the dialog opens in adding mode, with the first column and
    // contains chosen, and delete and update disabled until a rule is selected.
    CAddEditFilter dialog(false, 3, false, kColumns);
    FilterDialog form(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Add Filter");
    QStringList columns;
    for (int i = 0; i < form.Column()->count(); ++i) {
        columns << form.Column()->itemText(i);
    }
    EXPECT_EQ(columns, (QStringList{"Name", "Class", "OID", "Shared"}));
    EXPECT_EQ(form.Column()->currentIndex(), 0);
    EXPECT_EQ(form.CheckedChoice(), "contains");
    EXPECT_EQ(form.Rules()->count(), 0);
    EXPECT_TRUE(form.Name()->text().isEmpty());
    EXPECT_EQ(form.Choice("isGreater")->text(), "is greater");
    EXPECT_EQ(form.Choice("isLess")->text(), "is less");
    EXPECT_EQ(form.Choice("isEqual")->text(), "is equal");
    EXPECT_EQ(form.Button("add")->text(), "Add");
    EXPECT_EQ(form.Button("delete")->text(), "Delete");
    EXPECT_EQ(form.Button("update")->text(), "Update");
    EXPECT_FALSE(form.Button("delete")->isEnabled());
    EXPECT_FALSE(form.Button("update")->isEnabled());
}

TEST_F(AddEditFilterTest, OpensAStoredFilterForEditingWithItsFirstRuleShown) {
    StorePumps();
    CAddEditFilter dialog(false, 0, true, kColumns);
    FilterDialog form(dialog);
    EXPECT_EQ(form.Name()->text(), "Pumps");
    EXPECT_EQ(form.Description()->text(), "Big pumps");
    EXPECT_EQ(form.Lines(),
              (QStringList{"class is Equal to \"Pump\" AND", "OID is Greater than \"100\" AND",
                           "Name contains \"P-\""}));
    EXPECT_EQ(form.Rules()->currentRow(), 0);
    // The stored column "class" is matched to the "Class" choice ignoring case.
    EXPECT_EQ(form.Column()->currentText(), "Class") << "the column is found ignoring case";
    EXPECT_EQ(form.Value()->text(), "Pump");
    EXPECT_EQ(form.CheckedChoice(), "isEqual");

    // Selecting another line loads its column, value and choice into the controls.
    form.Rules()->setCurrentRow(1);
    EXPECT_EQ(form.Column()->currentText(), "OID");
    EXPECT_EQ(form.Value()->text(), "100");
    EXPECT_EQ(form.CheckedChoice(), "isGreater");
}

TEST_F(AddEditFilterTest, ARuleOfAnUnknownTypeTurnsNoChoiceOnAndAMissingColumnNone) {
    // Type "7" matches no choice and "Weight" no column, so no choice is checked and the column
    // index is -1, which disables add and update while delete stays enabled.
    StoreFilter(false, 0, StoredFilter{"Odd", "", {StoredRule{"Weight", "7", "5"}}});
    CAddEditFilter dialog(false, 0, true, kColumns);
    FilterDialog form(dialog);
    EXPECT_EQ(form.CheckedChoice(), "");
    EXPECT_EQ(form.Column()->currentIndex(), -1);
    EXPECT_FALSE(form.Button("add")->isEnabled()) << "a rule without a column ends the list";
    EXPECT_FALSE(form.Button("update")->isEnabled());
    EXPECT_TRUE(form.Button("delete")->isEnabled());
}

TEST_F(AddEditFilterTest, AddUpdateAndDeleteRules) {
    CAddEditFilter dialog(false, 0, false, kColumns);
    FilterDialog form(dialog);
    // Add appends a rule and selects it; only the last line has no AND.
    form.Rule("Name", "contains", "pump", "add");
    form.Rule("OID", "isGreater", "100", "add");
    EXPECT_EQ(dialog.Rules(),
              (std::vector<FilterRule>{{"Name", kContains, "pump"}, {"OID", kIsGreater, "100"}}));
    EXPECT_EQ(form.Lines(),
              (QStringList{"Name contains \"pump\" AND", "OID is Greater than \"100\""}));
    EXPECT_EQ(form.Rules()->currentRow(), 1) << "the added rule is selected";

    form.Rules()->setCurrentRow(0);
    // Update replaces the selected rule in place and keeps it selected.
    form.Rule("Class", "isLess", "m", "update");
    EXPECT_EQ(dialog.Rules(),
              (std::vector<FilterRule>{{"Class", kIsLess, "m"}, {"OID", kIsGreater, "100"}}));
    EXPECT_EQ(form.Rules()->currentRow(), 0);

    // Delete removes the selected rule and leaves no line selected, which disables delete and
    // update again.
    QTest::mouseClick(form.Button("delete"), Qt::LeftButton);
    EXPECT_EQ(dialog.Rules(), (std::vector<FilterRule>{{"OID", kIsGreater, "100"}}));
    EXPECT_EQ(form.Lines(), (QStringList{"OID is Greater than \"100\""}));
    EXPECT_EQ(form.Rules()->currentRow(), -1);
    EXPECT_FALSE(form.Button("delete")->isEnabled());
    EXPECT_FALSE(form.Button("update")->isEnabled());
}

// Deleting rule 0 before OK leaves OID and Name, which are stored as rules 0 and 1; the key of the
// old third rule is removed.
TEST_F(AddEditFilterTest, OkSavesTheFilterAndEndsTheStoredRulesAfterTheLast) {
    StorePumps();
    CAddEditFilter dialog(false, 0, true, kColumns);
    FilterDialog form(dialog);
    form.Description()->setText("Pumps by name");
    form.Rules()->setCurrentRow(0);
    QTest::mouseClick(form.Button("delete"), Qt::LeftButton);
    dialog.show();
    QTest::mouseClick(form.Ok(), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Read(kEntry, "DisplayName"), "Pumps");
    EXPECT_EQ(Read(kEntry, "Description"), "Pumps by name");
    EXPECT_EQ(Read(kEntry + "\\Rules\\0", "ColumnName"), "OID");
    EXPECT_EQ(Read(kEntry + "\\Rules\\0", "RuleType"), "2");
    EXPECT_EQ(Read(kEntry + "\\Rules\\1", "RuleValue"), "P-");
    EXPECT_FALSE(KeyExists(kEntry + "\\Rules\\2")) << "rule n is deleted";
    EXPECT_EQ(ErrorsShown(), 0u);
}

TEST_F(AddEditFilterTest, AddingSavesAtTheGivenIndexOfThePipeFilters) {
    // True selects the pipe filter store, so the saved record appears there and the other store is
    // never created.
    CAddEditFilter dialog(true, 0, false, {"Order", "Nominal Bore"});
    FilterDialog form(dialog);
    // Typed key by key, as a user would, so the name field's edit signals fire.
    QTest::keyClicks(form.Name(), "Small bores");
    form.Rule("Nominal Bore", "isLess", "50", "add");
    dialog.show();
    QTest::mouseClick(form.Ok(), Qt::LeftButton);
    EXPECT_EQ(FilterStore(true).ReadAll(),
              (std::vector<FilterRecord>{{"Small bores", "", {{"Nominal Bore", kIsLess, "50"}}}}));
    EXPECT_FALSE(FilterStore(false).Exists());
}

TEST_F(AddEditFilterTest, OkIsDisabledWhileTheNameIsEmpty) {
    CAddEditFilter dialog(false, 0, false, kColumns);
    FilterDialog form(dialog);
    dialog.show();
    EXPECT_FALSE(form.Ok()->isEnabled());
    // Return and a direct accept() both leave the dialog open while the name is empty, so nothing
    // is saved.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClicks(form.Name(), "P");
    EXPECT_TRUE(form.Ok()->isEnabled());
    form.Name()->clear();
    EXPECT_FALSE(form.Ok()->isEnabled());
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(FilterStore(false).Exists()) << "nothing was saved";
}

TEST_F(AddEditFilterTest, AFailedSaveIsReportedAndTheDialogStaysOpen) {
    StorePumps();
    // Writing this value fails, so the dialog must stay open with one error shown and the stored
    // description unchanged.
    FailWritesOfValue("Pumps by name");
    CAddEditFilter dialog(false, 0, true, kColumns);
    FilterDialog form(dialog);
    form.Description()->setText("Pumps by name");
    dialog.show();
    QTest::mouseClick(form.Ok(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(ErrorsShown(), 1u);
    // The error document writes a double quote as a single one.
    EXPECT_NE(ShownErrors().find("The filter 'Pumps' could not be saved."), std::string::npos)
        << ShownErrors();
    EXPECT_EQ(Read(kEntry, "Description"), "Big pumps");
}

// Cancel writes nothing, although the name changed and a rule was deleted in the dialog.
TEST_F(AddEditFilterTest, CancelWritesNothing) {
    StorePumps();
    CAddEditFilter dialog(false, 0, true, kColumns);
    FilterDialog form(dialog);
    form.Name()->setText("Changed");
    QTest::mouseClick(form.Button("delete"), Qt::LeftButton);
    dialog.show();
    QTest::mouseClick(form.Cancel(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(FilterStore(false).Read(0)->displayName, "Pumps");
    EXPECT_EQ(FilterStore(false).Read(0)->rules.size(), 3u);
}

// The rule list's lines, painted by its delegate into an image.
class RuleListPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFont font = list.font();
        // A large pixel size keeps the painted strokes wide enough to contain pixels of the exact
        // pen colour.
        font.setPixelSize(28); // strokes wide enough to hold their pen colour unblended
        list.setFont(font);
        // Row 0 is not last and so ends with AND; row 1 is the last line and has none.
        for (const FilterRule& rule :
             {FilterRule{"OID", kIsGreater, "100"}, FilterRule{"Name", kContains, "pump"}}) {
            auto* item = new QListWidgetItem(&list);
            item->setData(CRuleListDelegate::kColumnNameRole,
                          QString::fromStdString(rule.columnName));
            item->setData(CRuleListDelegate::kRuleTypeRole, rule.ruleType);
            item->setData(CRuleListDelegate::kValueRole, QString::fromStdString(rule.value));
        }
    }

    // White base, black text and a highlight text one step off white let every painted colour be
    // told apart from the background; the magenta fill shows any pixel left unpainted.
    QImage Paint(int row, QStyle::State state) {
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = QRect(0, 0, 600, 40);
        option.font = list.font();
        option.state = state | QStyle::State_Enabled;
        option.palette.setColor(QPalette::Base, Qt::white);
        option.palette.setColor(QPalette::Text, Qt::black);
        option.palette.setColor(QPalette::HighlightedText, QColor(255, 255, 254));
        QImage image(option.rect.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        delegate.paint(&painter, option, list.model()->index(row, 0));
        return image;
    }

    // The columns in which a pixel has exactly the colour.
    static std::vector<int> ColumnsOf(const QImage& image, const QColor& colour) {
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y) == colour) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    }

    QListWidget list;
    CRuleListDelegate delegate;
};

TEST_F(RuleListPaintTest, SegmentsCarryTheirColours) {
    const QColor normal(10, 20, 30);
    using Segment = CRuleListDelegate::Segment;
    // Column and value use the given colour, the type text is green and AND blue; the second case
    // is the last line, so it has no AND, and an empty value still shows its quotes.
    EXPECT_EQ(CRuleListDelegate::Segments({"OID", kIsGreater, "100"}, false, normal),
              (std::vector<Segment>{{"OID", normal},
                                    {" is Greater than ", QColor(0, 128, 0)},
                                    {"\"100\"", normal},
                                    {" AND", QColor(0, 0, 255)}}));
    EXPECT_EQ(CRuleListDelegate::Segments({"Name", kIsEqual, ""}, true, normal),
              (std::vector<Segment>{
                  {"Name", normal}, {" is Equal to ", QColor(0, 128, 0)}, {"\"\"", normal}}));
}

// On an unselected line the background is the palette's white, and the colours come left to right
// as column name, green type, black value and blue AND.
TEST_F(RuleListPaintTest, AnUnselectedLineDrawsGreenTypeAndBlueAndOnTheWindowColours) {
    QImage image = Paint(0, {});
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    std::vector<int> black = ColumnsOf(image, Qt::black);
    std::vector<int> green = ColumnsOf(image, QColor(0, 128, 0));
    std::vector<int> blue = ColumnsOf(image, QColor(0, 0, 255));
    ASSERT_FALSE(black.empty());
    ASSERT_FALSE(green.empty());
    ASSERT_FALSE(blue.empty());
    EXPECT_LT(black.front(), green.front()) << "the column name comes first";
    EXPECT_LT(green.back(), blue.front()) << "AND comes last";
    EXPECT_GT(black.back(), green.back()) << "the value follows the type";
}

TEST_F(RuleListPaintTest, TheLastLineHasNoAnd) {
    QImage image = Paint(1, {});
    EXPECT_FALSE(ColumnsOf(image, QColor(0, 128, 0)).empty());
    EXPECT_TRUE(ColumnsOf(image, QColor(0, 0, 255)).empty());
}

TEST_F(RuleListPaintTest, ASelectedLineHasALightGreyBackgroundAndTheHighlightText) {
    // A selection fills the whole rect with light grey, paints the text in the highlight text
    // colour and keeps the type green.
    QImage image = Paint(1, QStyle::State_Selected);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(192, 192, 192));
    EXPECT_EQ(image.pixelColor(599, 39), QColor(192, 192, 192));
    EXPECT_FALSE(ColumnsOf(image, QColor(255, 255, 254)).empty());
    EXPECT_TRUE(ColumnsOf(image, Qt::black).empty());
    EXPECT_FALSE(ColumnsOf(image, QColor(0, 128, 0)).empty());
}

TEST_F(RuleListPaintTest, TheFocusedLineGetsAFocusRectangle) {
    QImage plain = Paint(1, QStyle::State_Selected);
    QImage focused = Paint(1, QStyle::State_Selected | QStyle::State_HasFocus);
    // Only the focus flag differs between the two images, so any difference comes from the focus
    // rectangle.
    EXPECT_NE(plain, focused);
}

} // namespace
