/*
 * Exercises CFilterBox, the drop-down that lists stored row filters and decides which folder rows
 * pass. The fixture writes filters into temporary settings, ReadFilterNames fills the entries, and
 * Pick imitates a user's choice. The assertions then check the active rules, the status texts the
 * RecordingExplorerFrame recorded, how often FilterApplied fired, and the RowPasses verdicts for
 * rows given as cell lists. Each test that picks reads the names first, since the entries exist
 * only after that.
 */
#include "tests/views/filters/filter_settings_fixture.h"
#include "tests/views/recording_explorer_frame.h"
#include "views/folder/row_filters/filter_box.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace test_support;
using namespace rule_types;

const QStringList kHeaders = {"Name", "Class", "OID", ""};

// Cells past the given list read as empty, so the three-cell row {"Tank", "Tank", "1"} has an
// empty fourth column under the blank header.
CellTextGetter Cells(QStringList cells) {
    return [cells](int column) { return column < cells.size() ? cells[column] : QString(); };
}

class FilterBoxTest : public FilterSettingsFixture {
protected:
    QStringList Entries() const {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i) {
            texts << box.itemText(i);
        }
        return texts;
    }
    // Each entry carries an int: -1 for No Filtering and the filter's stored index for each
    // filter, as the name-reading test expects.
    std::vector<int> EntryData() const {
        std::vector<int> data;
        for (int i = 0; i < box.count(); ++i) {
            data.push_back(box.itemData(i).toInt());
        }
        return data;
    }
    // The user picks an entry.
    void Pick(int entry) {
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand. The index is set first so the handler sees the picked
        // entry.
        box.setCurrentIndex(entry);
        emit box.activated(entry);
    }
    bool Shows(const QStringList& cells, bool filterBarOn = true) const {
        return box.RowPasses(filterBarOn, kHeaders, Cells(cells));
    }

    // Members are built in order: the frame exists before the box that takes it, and the spy
    // connects only once the box exists, counting FilterApplied from construction on.
    RecordingExplorerFrame explorerFrame;
    CFilterBox box{false, explorerFrame};
    QSignalSpy applied{&box, &CFilterBox::FilterApplied};
};

TEST_F(FilterBoxTest, IsTheUnsortedDropDownWithId101) {
    EXPECT_EQ(box.objectName(), "101");
    EXPECT_FALSE(box.isEditable());
    EXPECT_FALSE(box.Pipe());
}

TEST_F(FilterBoxTest, ReadFilterNamesListsNoFilteringThenTheFiltersInStoredOrder) {
    StoreFilters(
        false, {NamedFilter("Tanks", "t"), NamedFilter("Heaters", "h"), NamedFilter("Pumps", "p")});
    // A leftover entry shows that reading the names replaces the old entries instead of appending
    // to them.
    box.addItem("stale");
    box.ReadFilterNames();
    EXPECT_EQ(Entries(), (QStringList{"No Filtering", "Tanks", "Heaters", "Pumps"}));
    EXPECT_EQ(EntryData(), (std::vector<int>{-1, 0, 1, 2}));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(applied.count(), 0) << "reading the names applies nothing";
}

TEST_F(FilterBoxTest, ReadFilterNamesWithoutAFilterKeyOffersOnlyNoFiltering) {
    box.ReadFilterNames();
    EXPECT_EQ(Entries(), (QStringList{"No Filtering"}));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(ErrorsShown(), 0u);
}

TEST_F(FilterBoxTest, ThePipeBoxReadsThePipeFilters) {
    StoreFilters(false, {NamedFilter("Tanks", "t")});
    StoreFilters(true, {NamedFilter("Lines", "l")});
    CFilterBox pipeBox(true, explorerFrame);
    pipeBox.ReadFilterNames();
    ASSERT_EQ(pipeBox.count(), 2);
    EXPECT_EQ(pipeBox.itemText(1), "Lines");
}

TEST_F(FilterBoxTest, PickingAFilterAppliesItsRulesAndShowsItsDescription) {
    StoreFilters(false,
                 {NamedFilter("Tanks", "tank"),
                  StoredFilter{"Big pumps",
                               "Pumps above 100",
                               {StoredRule{"Name", "1", "pump"}, StoredRule{"OID", "2", "100"}}}});
    box.ReadFilterNames();
    // Entry 2 is the second filter because entry 0 is No Filtering. Its stored types 1 and 2 read
    // as contains and greater, so OID 101 passes, 99 fails, and a name without pump fails.
    Pick(2);
    EXPECT_EQ(box.Rules(),
              (std::vector<FilterRule>{{"Name", kContains, "pump"}, {"OID", kIsGreater, "100"}}));
    EXPECT_EQ(explorerFrame.statusTexts, (std::vector<std::string>{"Pumps above 100"}));
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(Shows({"Feed PUMP A", "Pump", "101"}));
    EXPECT_FALSE(Shows({"Feed PUMP A", "Pump", "99"}));
    EXPECT_FALSE(Shows({"Tank T-1", "Tank", "150"}));
}

TEST_F(FilterBoxTest, NoFilteringClearsTheRulesAndTheStatusText) {
    StoreFilters(false, {NamedFilter("Pumps", "pump")});
    box.ReadFilterNames();
    Pick(1);
    ASSERT_FALSE(box.Rules().empty());
    Pick(0);
    EXPECT_TRUE(box.Rules().empty());
    // statusTexts logs every status change: the description on the first pick, then an empty text
    // for No Filtering.
    EXPECT_EQ(explorerFrame.statusTexts, (std::vector<std::string>{"Pumps description", ""}));
    EXPECT_EQ(applied.count(), 2);
    EXPECT_TRUE(Shows({"Tank", "Tank", "1"}));
}

TEST_F(FilterBoxTest, AFilterWithoutRulesHidesNothingAndKeepsTheStatusText) {
    StoreFilters(false, {StoredFilter{"Everything", "All objects", {}}});
    box.ReadFilterNames();
    explorerFrame.SetStatusText("Ready");
    Pick(1);
    EXPECT_TRUE(box.Rules().empty());
    // Only the test's own Ready is logged, so a filter without rules sets no status text, yet it
    // still fires FilterApplied once.
    EXPECT_EQ(explorerFrame.statusTexts, (std::vector<std::string>{"Ready"}));
    EXPECT_TRUE(Shows({"Tank", "Tank", "1"}));
    EXPECT_EQ(applied.count(), 1);
}

TEST_F(FilterBoxTest, TheFilterBarOffShowsEveryRowEvenWithAFilterSelected) {
    StoreFilters(false, {NamedFilter("Pumps", "pump")});
    box.ReadFilterNames();
    Pick(1);
    EXPECT_FALSE(Shows({"Tank", "Tank", "1"}));
    EXPECT_TRUE(Shows({"Tank", "Tank", "1"}, false));
}

TEST_F(FilterBoxTest, ReloadingTheNamesShowsEveryRowAgain) {
    StoreFilters(false, {NamedFilter("Pumps", "pump")});
    box.ReadFilterNames();
    Pick(1);
    box.ReadFilterNames();
    EXPECT_TRUE(Shows({"Tank", "Tank", "1"}));
}

TEST_F(FilterBoxTest, DuplicateNamesApplyTheFirstStoredFilter) {
    StoreFilters(false, {NamedFilter("Pumps", "first"), NamedFilter("PUMPS", "second")});
    box.ReadFilterNames();
    // Entry 2 shows PUMPS, but the rules are those of Pumps: the filter is looked up by name with
    // case ignored, and the first stored match wins.
    Pick(2);
    EXPECT_EQ(box.Rules(), (std::vector<FilterRule>{{"Name", kContains, "first"}}));
    EXPECT_EQ(explorerFrame.statusTexts, (std::vector<std::string>{"Pumps description"}));
}

TEST_F(FilterBoxTest, AFilterKeyGoneSinceTheNamesWereReadClearsTheStatusText) {
    StoreFilters(false, {NamedFilter("Pumps", "pump")});
    box.ReadFilterNames();
    // The whole filter list is deleted after the entries were read, so the picked entry finds
    // nothing to apply.
    ASSERT_EQ(DeleteSettingsTree(SettingsKeyPath("ZOVezazuze\\Settings"), "FolderFilters"), S_OK);
    Pick(1);
    EXPECT_TRUE(box.Rules().empty());
    EXPECT_EQ(explorerFrame.statusTexts, (std::vector<std::string>{""}));
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(Shows({"Tank", "Tank", "1"}));
}

TEST_F(FilterBoxTest, AFilterRenamedSinceTheNamesWereReadIsNotApplied) {
    StoreFilters(false, {NamedFilter("Pumps", "pump")});
    box.ReadFilterNames();
    // Renaming entry 0 after reading means the picked name matches no stored filter, so no rules
    // and no status text follow.
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings\\FolderFilters\\0", "DisplayName", "Renamed"),
              S_OK);
    Pick(1);
    EXPECT_TRUE(box.Rules().empty());
    EXPECT_TRUE(explorerFrame.statusTexts.empty());
    EXPECT_EQ(applied.count(), 1) << "the list is refilled unfiltered";
}

} // namespace
