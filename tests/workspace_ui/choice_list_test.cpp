/*
 * Tests ChoiceList, a list of rows that can form a tree through parent indexes, and
 * ChoiceItemModel, the Qt item model that shows it. Rows are added once, each with a key, one text
 * per column, a parent row and a selectable flag. A filter then hides rows, and the selection
 * drops whatever is hidden or cannot be chosen. In single choice a search also moves the choice to
 * its best match, while multiple choice is left to the user. The model tests call Refresh after
 * each filter change before reading the model again.
 */
#include "tests/support/dialog_driver.h"
#include "workspace_server/ui/choice_item_model.h"
#include "workspace_server/ui/choice_list.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using test_support::ColumnTexts;

// A small class tree: Equipment (abstract) > Pump > Centrifugal Pump, Equipment > Vessel,
// and a separate Document.
class ChoiceListTest : public ::testing::Test {
protected:
    // Add returns the new row's index, so each member holds the row it names. The fourth field
    // false makes Equipment a structure-only row that cannot be selected. Leaving out the parent
    // puts Document at the top level.
    ChoiceListTest() : list({"Class", "Name"}) {
        equipment = list.Add({"Equipment", {"Equipment", "Equipment"}, -1, false});
        pump = list.Add({"Pump", {"Pump", "Pump"}, equipment});
        centrifugal = list.Add({"CentrifugalPump", {"Centrifugal Pump", "CentrifugalPump"}, pump});
        vessel = list.Add({"Vessel", {"Vessel", "Vessel"}, equipment});
        document = list.Add({"Document", {"Document", "Document"}});
    }

    // Collects the indexes of rows that pass the current filter, in row order. Here that is also
    // the tree's depth-first order, because each child was added after its parent.
    std::vector<int> Visible() const {
        std::vector<int> rows;
        for (int row = 0; row < list.Count(); ++row) {
            if (list.IsVisible(row)) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    ChoiceList list;
    // Row indexes returned by Add, 0 to 4 in the order the rows were added.
    int equipment, pump, centrifugal, vessel, document;
};

TEST_F(ChoiceListTest, HoldsRowsAsATree) {
    EXPECT_TRUE(list.IsTree());
    EXPECT_EQ(list.Count(), 5);
    // There are five rows but only four are selectable, because Equipment was added as not
    // selectable. Children(-1) lists the top-level rows.
    EXPECT_EQ(list.SelectableCount(), 4);
    EXPECT_EQ(list.Children(-1), (std::vector<int>{equipment, document}));
    EXPECT_EQ(list.Children(equipment), (std::vector<int>{pump, vessel}));
    EXPECT_EQ(list.Find("Vessel"), vessel);
    // Key lookup is exact and case-sensitive, and a missing key gives -1.
    EXPECT_EQ(list.Find("vessel"), -1);
    // A parent must be an existing row. 99 is past the end, and Count() is the index the new row
    // itself would get.
    EXPECT_THROW(list.Add({"Orphan", {"Orphan"}, 99}), std::invalid_argument);
    EXPECT_THROW(list.Add({"Self", {"Self"}, list.Count()}), std::invalid_argument);
}

struct FilterCase {
    const char* text;
    std::vector<std::string> visibleKeys;
};

// Each case sets the filter afresh. A row stays visible when it matches or when one of its
// descendants matches, so 'centrifugal' keeps Equipment and Pump above the match. Matching ignores
// case and surrounding spaces and checks every column, which is why both the shown name and the
// class name find Centrifugal Pump. 'equip' shows Equipment alone, because the rows below a match
// are not kept for its sake.
TEST_F(ChoiceListTest, TheSearchKeepsMatchesAndTheRowsAboveThem) {
    const FilterCase cases[] = {
        {"", {"Equipment", "Pump", "CentrifugalPump", "Vessel", "Document"}},
        {"centrifugal", {"Equipment", "Pump", "CentrifugalPump"}},
        {"PUMP", {"Equipment", "Pump", "CentrifugalPump"}},
        {"  vessel  ", {"Equipment", "Vessel"}},
        {"Centrifugal Pump", {"Equipment", "Pump", "CentrifugalPump"}}, // the shown name
        {"CentrifugalPump", {"Equipment", "Pump", "CentrifugalPump"}},  // the class name
        {"equip", {"Equipment"}},
        {"zzz", {}},
    };
    for (const FilterCase& c : cases) {
        list.SetFilter(c.text);
        std::vector<std::string> keys;
        for (int row : Visible()) {
            keys.push_back(list.At(row).key);
        }
        // Streaming the filter text puts the failing case into the message.
        EXPECT_EQ(keys, c.visibleKeys) << c.text;
    }
}

// Selecting Vessel after Pump leaves only Vessel chosen. Select returns false and changes nothing
// for a non-selectable row or for an index outside 0 to Count()-1.
TEST_F(ChoiceListTest, SingleChoiceReplacesAndSkipsWhatCannotBeChosen) {
    EXPECT_TRUE(list.Select(pump));
    EXPECT_TRUE(list.Select(vessel));
    EXPECT_EQ(list.Selected(), (std::vector<int>{vessel}));
    EXPECT_FALSE(list.Select(equipment)); // structure only
    EXPECT_FALSE(list.Select(-1));
    EXPECT_FALSE(list.Select(42));
    EXPECT_EQ(list.SelectedKeys(), (std::vector<std::string>{"Vessel"}));
    // SetSelection drops rows that cannot be chosen before single choice applies, so only Document
    // remains.
    list.SetSelection({equipment, document});
    EXPECT_EQ(list.Selected(), (std::vector<int>{document}));
}

// In multiple choice the selection comes back sorted by row rather than in the order given.
// {document, pump, equipment} becomes Pump then Document, and Equipment is dropped. Switching back
// to single choice keeps the first selected row in row order, here Pump.
TEST_F(ChoiceListTest, MultipleChoiceKeepsSeveralInRowOrder) {
    list.SetMultiple(true);
    list.SetSelection({document, pump, equipment});
    EXPECT_EQ(list.SelectedKeys(), (std::vector<std::string>{"Pump", "Document"}));
    list.Deselect(pump);
    EXPECT_EQ(list.Selected(), (std::vector<int>{document}));
    list.SetSelection({pump, vessel});
    list.SetMultiple(false);
    EXPECT_EQ(list.Selected(), (std::vector<int>{pump}));
}

// A filter removes hidden rows from the selection for good. Clearing the filter brings none of
// them back, and a hidden row cannot be selected.
TEST_F(ChoiceListTest, HiddenRowsLeaveTheChoice) {
    list.SetMultiple(true);
    list.SetSelection({pump, vessel, document});
    list.SetFilter("pump");
    EXPECT_EQ(list.Selected(), (std::vector<int>{pump}));
    EXPECT_FALSE(list.Select(document)); // hidden
    list.SetFilter("");
    EXPECT_EQ(list.Selected(), (std::vector<int>{pump}));
}

// In single choice, SetFilter selects the first selectable match when nothing is chosen or when
// the new filter hides the chosen row. A choice that stays visible is kept, as 'e' shows for
// Vessel. A filter with no match leaves nothing chosen, and an empty filter makes no choice
// either.
TEST_F(ChoiceListTest, ASearchChoosesItsFirstMatchWhenSingleChoiceHasNone) {
    list.SetFilter("centrifugal"); // Equipment and Pump only lead to the match
    EXPECT_EQ(list.Selected(), (std::vector<int>{centrifugal}));
    list.SetFilter("vessel"); // hides the chosen row
    EXPECT_EQ(list.Selected(), (std::vector<int>{vessel}));
    list.SetFilter("e"); // keeps the chosen row
    EXPECT_EQ(list.Selected(), (std::vector<int>{vessel}));
    list.SetFilter("zzz");
    EXPECT_TRUE(list.Selected().empty());
    list.SetFilter("");
    EXPECT_TRUE(list.Selected().empty()); // clearing the search chooses nothing
    list.SetMultiple(true);
    list.SetFilter("doc");
    EXPECT_TRUE(list.Selected().empty()); // multiple choice is left to the user
}

// FirstMatch skips rows that are visible only as ancestors and rows that cannot be chosen. With no
// filter it gives Pump, the first selectable row. 'Centrifugal' keeps Pump visible for its child
// even though Matches(pump) is false. 'Equipment' matches only the structure row, so FirstMatch
// gives -1.
TEST_F(ChoiceListTest, TheFirstMatchFollowsTheTreeOrder) {
    EXPECT_EQ(list.FirstMatch(), pump);
    list.SetFilter("pump");
    EXPECT_EQ(list.FirstMatch(), pump);
    EXPECT_TRUE(list.Matches(pump));
    list.SetFilter("Centrifugal");
    EXPECT_FALSE(list.Matches(pump));
    EXPECT_TRUE(list.IsVisible(pump));
    EXPECT_EQ(list.FirstMatch(), centrifugal);
    list.SetFilter("Document");
    EXPECT_EQ(list.FirstMatch(), document);
    list.SetFilter("Equipment"); // matches only what cannot be chosen
    EXPECT_EQ(list.FirstMatch(), -1);
}

TEST_F(ChoiceListTest, TheItemModelShowsTheVisibleTree) {
    ChoiceItemModel model(list);
    // The tester checks the model against Qt's item model rules while it lives. Fatal makes any
    // breach stop the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Class");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(ColumnTexts(model), (std::vector<std::string>{"Equipment", "Pump", "Centrifugal Pump",
                                                            "Vessel", "Document"}));
    // Row 0 at the top level is Equipment. As a structure row it is shown in italics and cannot be
    // selected.
    QModelIndex top = model.index(0, 0);
    EXPECT_FALSE(model.flags(top).testFlag(Qt::ItemIsSelectable));
    EXPECT_TRUE(model.data(top, Qt::FontRole).value<QFont>().italic());
    // IndexOf maps a list row to a model index, in column 0 unless another column is given, and
    // RowOf maps back. Column 1 holds the second text, the class name.
    QModelIndex pumpIndex = model.IndexOf(pump);
    EXPECT_TRUE(model.flags(pumpIndex).testFlag(Qt::ItemIsSelectable));
    EXPECT_EQ(model.parent(pumpIndex), top);
    EXPECT_EQ(model.RowOf(pumpIndex), pump);
    EXPECT_EQ(model.data(model.IndexOf(centrifugal, 1)).toString(), "CentrifugalPump");

    // After filtering on 'vessel' and calling Refresh, Pump has no index. Vessel becomes row 0
    // under Equipment, because model rows count only visible children.
    list.SetFilter("vessel");
    model.Refresh();
    EXPECT_EQ(ColumnTexts(model), (std::vector<std::string>{"Equipment", "Vessel"}));
    EXPECT_FALSE(model.IndexOf(pump).isValid());
    EXPECT_EQ(model.IndexOf(vessel).row(), 0);
    // A filter with no match leaves the top level empty.
    list.SetFilter("zzz");
    model.Refresh();
    EXPECT_EQ(model.rowCount(), 0);
}

// Matches are ranked: a whole cell first, then a cell that starts with the text, then a cell that
// merely contains it, with ties going to the first row shown. 'e-301' equals the exchanger's name,
// so it is chosen over the datasheet, which only contains the text, and the spare, which only
// starts with it. 'e-3011' hides the exchanger, so the spare, a whole match, takes the choice.
TEST(ChoiceList, ASearchPrefersWholeThenLeadingMatches) {
    ChoiceList list({"Name", "Class"});
    int datasheet = list.Add({"1", {"DS-E-301 Datasheet", "Datasheet"}});
    int exchanger = list.Add({"2", {"E-301", "Shell and Tube Exchanger"}});
    int spare = list.Add({"3", {"E-3011", "Air Cooler"}});
    list.SetFilter("e-301");
    EXPECT_EQ(list.Selected(), (std::vector<int>{exchanger}));
    list.SetFilter("e-3011");
    EXPECT_EQ(list.Selected(), (std::vector<int>{spare}));
    list.ClearSelection();
    // 'E-30' starts both the exchanger's and the spare's names, and the exchanger is shown first.
    list.SetFilter("E-30");
    EXPECT_EQ(list.FirstMatch(), exchanger); // leading, and shown first
    list.SetFilter("datasheet");             // a whole cell of the second column
    EXPECT_EQ(list.FirstMatch(), datasheet);
    // '301' starts no cell, so every row is a plain containing match and the first row shown, the
    // datasheet, wins.
    list.SetFilter("301");
    EXPECT_EQ(list.FirstMatch(), datasheet); // only contained anywhere: the first shown
}

// Rows added without parents make a flat list. IsTree is false, and the model gives each row no
// children and sets ItemNeverHasChildren.
TEST(ChoiceItemModel, AFlatListHasNoTree) {
    ChoiceList list({"Name"});
    for (const char* name : {"P-101A", "P-101B", "V-201"}) {
        list.Add({name, {name}});
    }
    EXPECT_FALSE(list.IsTree());
    ChoiceItemModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemNeverHasChildren));
    // 'p-101' matches both pumps regardless of case and hides V-201.
    list.SetFilter("p-101");
    model.Refresh();
    EXPECT_EQ(ColumnTexts(model), (std::vector<std::string>{"P-101A", "P-101B"}));
}

} // namespace
} // namespace workspace_server
