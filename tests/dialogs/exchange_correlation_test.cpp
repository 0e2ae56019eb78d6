/*
 * Tests CRetrieveCorrelation, which pairs each item of a RetrieveData reply with the workspace
 * object it will update, and the two Qt models that show it. Each item's choices start with
 * creation, followed by its candidates, and the item starts on its automatic match. Choose gives
 * an object to at most one item, and UpdatedBy reports the item that holds an object, with -1 when
 * none does. Texts gives two comma-separated lists: the item OIDs, then the target OIDs, where 0
 * means creation. CRetrieveItemsModel holds a correlation, CTargetChoicesModel shows the choices
 * of one of its items, and QAbstractItemModelTester watches both.
 */
#include "dialogs/exchange/class_icon_chooser.h"
#include "dialogs/exchange/exchange_icons.h"
#include "dialogs/exchange/retrieve_correlation.h"
#include "dialogs/exchange/retrieve_data.h"
#include "dialogs/exchange/retrieve_items_model.h"
#include "dialogs/exchange/target_choices_model.h"
#include "foundation/com_exception.h"
#include "tests/support/case_name.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Two pumps and a new datasheet: P-101 matches E-41 of the workspace, P-102 has no match yet,
// DS-9 has no candidate at all.
constexpr const char* kReply = R"(<RetrieveData>
  <Object Name="P-101" OID="901" Class="CentrifugalPump" AutoCorrelateOID="41">
    <CorrelateCandidates><Item Name="E-41" OID="41"/><Item Name="E-42" OID="42"/>
    </CorrelateCandidates>
  </Object>
  <Object Name="P-102" OID="902" Class="CentrifugalPump" AutoCorrelateOID="0">
    <CorrelateCandidates><Item Name="E-41" OID="41"/><Item Name="E-42" OID="42"/>
    </CorrelateCandidates>
  </Object>
  <Object Name="DS-9" OID="903" Class="Datasheet"><CorrelateCandidates/></Object>
</RetrieveData>)";

// Fills a correlation through retrieve_data::Parse, using a chooser with no derivation. A reply
// that fails to parse throws out of this helper.
CRetrieveCorrelation Parse(const std::string& reply) {
    VXComException scope("RetrieveCorrelationTest");
    CClassIconChooser icons(exchange_icons::CorrelationBases(), nullptr);
    CRetrieveCorrelation correlation;
    retrieve_data::Parse(reply, icons, correlation, scope);
    return correlation;
}

// Lists one item's choices in order; index 0 is the creation entry, as the tests below expect.
std::vector<std::string> ChoiceNames(const CRetrieveCorrelation& correlation, int item) {
    std::vector<std::string> names;
    for (int choice = 0; choice < correlation.ChoiceCount(item); ++choice) {
        names.push_back(correlation.ChoiceName(item, choice));
    }
    return names;
}

// Traced on kReply: P-101's AutoCorrelateOID 41 is among its candidates, so it starts on E-41.
// P-102's 0 means creation. DS-9 has only creation. Texts therefore reads "901,902,903" and
// "41,0,0".
TEST(RetrieveCorrelationTest, OffersCreationToEveryItemAndStartsOnTheAutomaticMatch) {
    CRetrieveCorrelation correlation = Parse(kReply);
    ASSERT_EQ(correlation.ItemCount(), 3);
    const std::vector<std::string> pumpChoices{"Object To Be Created On Retrieve", "E-41", "E-42"};
    EXPECT_EQ(ChoiceNames(correlation, 0), pumpChoices);
    EXPECT_EQ(ChoiceNames(correlation, 1), pumpChoices);
    EXPECT_EQ(ChoiceNames(correlation, 2),
              std::vector<std::string>{"Object To Be Created On Retrieve"});
    EXPECT_EQ(correlation.TargetOid(0), 41);
    EXPECT_EQ(correlation.TargetOid(1), 0);
    EXPECT_EQ(correlation.TargetOid(2), 0);
    EXPECT_EQ(correlation.Texts(), (std::vector<std::string>{"901,902,903", "41,0,0"}));
}

TEST(RetrieveCorrelationTest, AnObjectTakenByOneItemCannotBeGivenToAnother) {
    CRetrieveCorrelation correlation = Parse(kReply);
    // Item 0 (P-101) holds E-41 from the automatic match, before any Choose.
    EXPECT_EQ(correlation.UpdatedBy(41), 0);
    EXPECT_FALSE(correlation.Choose(1, 1)); // E-41, P-101's
    EXPECT_EQ(correlation.TargetOid(1), 0);
    // E-42 is free, so item 1 may take it, and UpdatedBy(42) then names item 1.
    EXPECT_TRUE(correlation.Choose(1, 2));
    EXPECT_EQ(correlation.UpdatedBy(42), 1);
    // Freed by P-101, E-41 may go to P-102.
    EXPECT_TRUE(correlation.Choose(0, CRetrieveCorrelation::kCreate));
    // Choosing creation frees E-41 at once; -1 means that no item holds it.
    EXPECT_EQ(correlation.UpdatedBy(41), -1);
    // Taking E-41 also frees item 1's previous E-42, because an item holds only one object at a
    // time. Texts then reads 0,41,0.
    EXPECT_TRUE(correlation.Choose(1, 1));
    EXPECT_EQ(correlation.UpdatedBy(42), -1);
    EXPECT_EQ(correlation.Texts(), (std::vector<std::string>{"901,902,903", "0,41,0"}));
    // Creating is never taken: every item may create.
    EXPECT_TRUE(correlation.Choose(2, CRetrieveCorrelation::kCreate));
    // The creation OID 0 is never reported as held, even after item 2 chose creation.
    EXPECT_EQ(correlation.UpdatedBy(0), -1);
}

struct ChooseCase {
    const char* name;
    int item;
    int choice;
};

class RefusedChoiceTest : public testing::TestWithParam<ChooseCase> {};

// A refused Choose must leave both lists of Texts exactly as they were.
TEST_P(RefusedChoiceTest, ChangesNothing) {
    CRetrieveCorrelation correlation = Parse(kReply);
    const std::vector<std::string> before = correlation.Texts();
    EXPECT_FALSE(correlation.Choose(GetParam().item, GetParam().choice));
    EXPECT_EQ(correlation.Texts(), before);
}

// The cases: E-41 held by item 0; choice 1 for DS-9, which has only creation; a negative choice;
// item 3 of three items; and a negative item. Each must return false.
INSTANTIATE_TEST_SUITE_P(Choices, RefusedChoiceTest,
                         testing::Values(ChooseCase{"TakenByAnother", 1, 1},
                                         ChooseCase{"NoSuchChoice", 2, 1},
                                         ChooseCase{"NegativeChoice", 0, -1},
                                         ChooseCase{"NoSuchItem", 3, 0},
                                         ChooseCase{"NegativeItem", -1, 0}),
                         test_support::CaseName());

struct AutoCase {
    const char* name;
    const char* reply;
    std::vector<std::string> texts;
};

class AutomaticMatchTest : public testing::TestWithParam<AutoCase> {};

// Checks only the automatic matches, through Texts, right after parsing.
TEST_P(AutomaticMatchTest, GivesEachObjectToOneItem) {
    EXPECT_EQ(Parse(GetParam().reply).Texts(), GetParam().texts);
}

// Distinct proposals are all kept. A missing AutoCorrelateOID gives 0, which is creation. No
// objects gives two empty strings rather than "0".
INSTANTIATE_TEST_SUITE_P(
    Replies, AutomaticMatchTest,
    testing::Values(AutoCase{"TwoCorrelatedItems",
                             R"(<RetrieveData><Object Name="A" OID="7" AutoCorrelateOID="70"/>)"
                             R"(<Object Name="B" OID="8" AutoCorrelateOID="80"/></RetrieveData>)",
                             {"7,8", "70,80"}},
                    // The server proposing one object twice: the first item keeps it.
                    AutoCase{"SameProposalTwice",
                             R"(<RetrieveData><Object Name="A" OID="7" AutoCorrelateOID="70"/>)"
                             R"(<Object Name="B" OID="8" AutoCorrelateOID="70"/></RetrieveData>)",
                             {"7,8", "70,0"}},
                    AutoCase{"NoAttribute",
                             R"(<RetrieveData><Object Name="A" OID="7"/></RetrieveData>)",
                             {"7", "0"}},
                    AutoCase{"NoItems", "<RetrieveData/>", {"", ""}}),
    test_support::CaseName());

// A proposal missing from the candidates stays choosable: it is added to them.
TEST(RetrieveCorrelationTest, AProposalOutsideTheCandidatesIsOfferedToo) {
    // The proposal 70 is not among the candidates, so it is appended after E-71 under a name built
    // from its OID. The item starts on it, at choice 2.
    CRetrieveCorrelation correlation = Parse(
        R"(<RetrieveData><Object Name="A" OID="7" AutoCorrelateOID="70"><CorrelateCandidates>)"
        R"(<Item Name="E-71" OID="71"/></CorrelateCandidates></Object></RetrieveData>)");
    EXPECT_EQ(ChoiceNames(correlation, 0),
              (std::vector<std::string>{"Object To Be Created On Retrieve", "E-71", "Object 70"}));
    EXPECT_EQ(correlation.Choice(0), 2);
}

// Members are built in declaration order, so items exists before choices binds to it and before
// either tester attaches. SetUp then resets items with kReply while both testers watch the change.
class RetrieveModelsTest : public testing::Test {
protected:
    void SetUp() override { items.Reset(Parse(kReply)); }

    QString Choice(int row) const { return choices.index(row).data().toString(); }
    // Reads the check state of one choice row: the target the current item holds.
    bool Checked(int row) const {
        return choices.index(row).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // Reads the enabled flag; a choice held by another item is shown but disabled.
    bool Enabled(int row) const { return choices.flags(choices.index(row)) & Qt::ItemIsEnabled; }

    CRetrieveItemsModel items{exchange_icons::CorrelationIcons()};
    CTargetChoicesModel choices{items};
    QAbstractItemModelTester itemsTester{&items,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester choicesTester{&choices,
                                           QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Column 0 shows the item name and column 1 its target, or the creation text when the target is 0.
// DS-9 has a non-null icon. While no item is set, the choices model has no rows.
TEST_F(RetrieveModelsTest, ListsItemsWithTheirTargets) {
    ASSERT_EQ(items.rowCount(), 3);
    EXPECT_EQ(items.columnCount(), 2);
    EXPECT_EQ(items.index(0, 0).data().toString(), "P-101");
    EXPECT_EQ(items.index(0, 1).data().toString(), "E-41");
    EXPECT_EQ(items.index(1, 1).data().toString(), "Object To Be Created On Retrieve");
    EXPECT_FALSE(items.index(2, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(choices.rowCount(), 0);
}

// For P-102, creation is checked because its target is 0. E-41 carries its holder's name and is
// neither enabled nor selectable, while E-42 stays open.
TEST_F(RetrieveModelsTest, ShowsTheChosenTargetAndThoseTakenByOthers) {
    choices.SetItem(1);
    ASSERT_EQ(choices.rowCount(), 3);
    EXPECT_TRUE(Checked(0));
    EXPECT_FALSE(Checked(1));
    EXPECT_EQ(Choice(1), "E-41 (updated by P-101)");
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(choices.flags(choices.index(1)) & Qt::ItemIsSelectable);
    EXPECT_EQ(Choice(2), "E-42");
    EXPECT_TRUE(Enabled(2));

    // The items model refuses the held choice just as the correlation does. Accepting E-42 updates
    // the model's target column and the check in the choices model together.
    EXPECT_FALSE(items.Choose(1, 1));
    EXPECT_TRUE(items.Choose(1, 2));
    EXPECT_TRUE(Checked(2));
    EXPECT_EQ(items.index(1, 1).data().toString(), "E-42");
    // Freeing E-41 from P-101 makes it choosable for P-102 at once.
    EXPECT_TRUE(items.Choose(0, 0));
    EXPECT_EQ(Choice(1), "E-41");
    EXPECT_TRUE(Enabled(1));
}

// A reset returns the choices model's item to -1 and empties it, so it shows no rows of an item
// that no longer exists.
TEST_F(RetrieveModelsTest, AResetShowsNoItemsChoices) {
    choices.SetItem(0);
    items.Reset(Parse("<RetrieveData/>"));
    EXPECT_EQ(choices.Item(), -1);
    EXPECT_EQ(choices.rowCount(), 0);
    EXPECT_EQ(items.Correlation().Texts(), (std::vector<std::string>{"", ""}));
}

} // namespace
