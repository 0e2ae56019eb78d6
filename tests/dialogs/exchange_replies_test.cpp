/*
 * Tests the readers of the hub's XML replies. ParseUnreleased and ParseUnretrieved fill summaries,
 * retrieve_data::Parse fills a CRetrieveCorrelation, and CClassIconChooser picks each entry's icon
 * from its class. Each reader takes a chooser and a VXComException scope and fills the result it
 * is given as it reads. On failure it raises through the scope, keeps the entries read so far and
 * leaves complete false. An icon index is 0 when no base matches and one higher per base in the
 * order of its base list. With a derivation, the chooser asks the class model and keeps the answer
 * for each class name, in any case.
 */
#include "dialogs/exchange/class_icon_chooser.h"
#include "dialogs/exchange/exchange_icons.h"
#include "dialogs/exchange/exchange_summaries.h"
#include "dialogs/exchange/retrieve_correlation.h"
#include "dialogs/exchange/retrieve_data.h"
#include "foundation/com_exception.h"
#include "tests/document/session_fixture.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The icons by exact class name: the derivation is the server's, tested on its own below.
CClassIconChooser SummaryChooser() {
    return CClassIconChooser(exchange_icons::SummaryBases(), nullptr);
}

CClassIconChooser CorrelationChooser() {
    return CClassIconChooser(exchange_icons::CorrelationBases(), nullptr);
}

// Takes the names of summary entries in order, for whole-list comparisons.
std::vector<std::string> Names(const std::vector<SummaryEntry>& entries) {
    std::vector<std::string> names;
    for (const SummaryEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

// Traced: the Folder item becomes a group holding DS-101 and P-101, and PID-001 at the root is
// unassigned. The element named Other is skipped. ReleasedDocuments items go to released along
// with their ReleasedOID.
TEST(UnreleasedSummaryTest, GroupsDocumentsByFolderAndKeepsTheReleasedOnes) {
    VXComException scope("UnreleasedSummaryTest");
    CClassIconChooser icons = SummaryChooser();
    UnreleasedSummary summary;
    exchange_summaries::ParseUnreleased(
        R"(<UnreleasedDataSummary>
             <Item Class="Folder" Name="Pumps" OID="12">
               <Item Class="Datasheet" Name="DS-101" OID="40"/>
               <Item Class="Pump" Name="P-101" OID="41"/>
             </Item>
             <Item Class="PPID" Name="PID-001" OID="50"/>
             <Other Name="ignored" OID="1"/>
             <ReleasedDocuments>
               <Item Class="PFD" Name="PFD-001" OID="51" ReleasedOID="9000000000"/>
             </ReleasedDocuments>
           </UnreleasedDataSummary>)",
        icons, summary, scope);
    ASSERT_EQ(summary.folders.size(), 1u);
    EXPECT_EQ(summary.folders[0].folder.name, "Pumps");
    EXPECT_EQ(summary.folders[0].folder.oid, 12);
    EXPECT_EQ(Names(summary.folders[0].documents), (std::vector<std::string>{"DS-101", "P-101"}));
    // DS-101 gets 1 as a Datasheet, and P-101 gets 0 because Pump is not a summary base.
    EXPECT_EQ(summary.folders[0].documents[0].icon, 1);
    EXPECT_EQ(summary.folders[0].documents[1].icon, 0);
    EXPECT_EQ(Names(summary.unassigned), std::vector<std::string>{"PID-001"});
    EXPECT_EQ(summary.unassigned[0].icon, 3);
    ASSERT_EQ(summary.released.size(), 1u);
    // ReleasedOID 9000000000 is read in full, even though an item OID of 4294967296 fails below.
    EXPECT_EQ(summary.released[0].releasedOid, 9000000000);
    EXPECT_EQ(summary.released[0].icon, 2);
    EXPECT_TRUE(summary.complete);
    EXPECT_TRUE(summary.HoldsUnreleased());
}

struct HoldsCase {
    const char* name;
    const char* reply;
    bool holdsUnreleased;
};

class UnreleasedHoldsTest : public testing::TestWithParam<HoldsCase> {};

// Only documents still to release count: an empty folder group or released documents alone
// leave "nothing unreleased".
TEST_P(UnreleasedHoldsTest, CountsOnlyDocumentsToRelease) {
    VXComException scope("UnreleasedHoldsTest");
    CClassIconChooser icons = SummaryChooser();
    UnreleasedSummary summary;
    exchange_summaries::ParseUnreleased(GetParam().reply, icons, summary, scope);
    EXPECT_TRUE(summary.complete);
    EXPECT_EQ(summary.HoldsUnreleased(), GetParam().holdsUnreleased);
}

// A Folder item matches whatever the case of its class and needs children to count. A child
// without a Class is still a document to release.
INSTANTIATE_TEST_SUITE_P(
    Replies, UnreleasedHoldsTest,
    testing::Values(HoldsCase{"Empty", "<UnreleasedDataSummary/>", false},
                    HoldsCase{"EmptyFolderGroup",
                              R"(<UnreleasedDataSummary><Item Class="Folder" Name="F" OID="3"/>)"
                              R"(</UnreleasedDataSummary>)",
                              false},
                    HoldsCase{
                        "OnlyReleased",
                        R"(<UnreleasedDataSummary><ReleasedDocuments><Item Name="D" OID="4"/>)"
                        R"(</ReleasedDocuments></UnreleasedDataSummary>)",
                        false},
                    HoldsCase{"FolderClassInOtherCase",
                              R"(<UnreleasedDataSummary><Item Class="folder" Name="F" OID="3">)"
                              R"(<Item Name="D" OID="4"/></Item></UnreleasedDataSummary>)",
                              true},
                    HoldsCase{"Unassigned",
                              R"(<UnreleasedDataSummary><Item Name="D" OID="4"/>)"
                              R"(</UnreleasedDataSummary>)",
                              true}),
    test_support::CaseName());

// UnretrievedItems entries become folders, and ReleasedDocuments entries become documents with
// their releasedOid; OID 0 is accepted there. Icons: Datasheet 1, PFD 2.
TEST(UnretrievedSummaryTest, ListsFoldersAndDocumentsReleasedByOthers) {
    VXComException scope("UnretrievedSummaryTest");
    CClassIconChooser icons = SummaryChooser();
    UnretrievedSummary summary;
    exchange_summaries::ParseUnretrieved(
        R"(<UnretrievedDataSummary>
             <UnretrievedItems><Item Class="RetrievableFolder" Name="From Process" OID="7"/>
             </UnretrievedItems>
             <ReleasedDocuments>
               <Item Name="DS-201" OID="0" ReleasedOID="77" Class="Datasheet"/>
               <Item Name="PFD-002" OID="60" ReleasedOID="78" Class="PFD"/>
             </ReleasedDocuments>
           </UnretrievedDataSummary>)",
        icons, summary, scope);
    EXPECT_EQ(Names(summary.folders), std::vector<std::string>{"From Process"});
    EXPECT_EQ(summary.folders[0].oid, 7);
    EXPECT_EQ(Names(summary.documents), (std::vector<std::string>{"DS-201", "PFD-002"}));
    EXPECT_EQ(summary.documents[0].icon, 1);
    EXPECT_EQ(summary.documents[1].icon, 2);
    EXPECT_EQ(summary.documents[1].releasedOid, 78);
    EXPECT_TRUE(summary.complete);
}

struct FailureCase {
    const char* name;
    const char* reply;
    std::vector<std::string> unassigned; // read before the failure
    const char* message;
};

class SummaryFailureTest : public testing::TestWithParam<FailureCase> {};

// A failure raises in the scope and leaves what was read before it, never "complete".
TEST_P(SummaryFailureTest, RaisesAndKeepsWhatWasRead) {
    VXComException scope("SummaryFailureTest");
    CClassIconChooser icons = SummaryChooser();
    UnreleasedSummary summary;
    std::string document;
    // The reply is parsed inside try so that the caught exception's Describe text can be searched;
    // ADD_FAILURE marks a reply that parsed.
    try {
        exchange_summaries::ParseUnreleased(GetParam().reply, icons, summary, scope);
        ADD_FAILURE() << "no failure raised";
    } catch (VXComException& caught) {
        document = caught.Describe();
    }
    // Besides throwing, the scope itself keeps a failed hr.
    EXPECT_TRUE(Failed(scope.hr));
    EXPECT_NE(document.find(GetParam().message), std::string::npos) << document;
    EXPECT_FALSE(summary.complete);
    EXPECT_EQ(Names(summary.unassigned), GetParam().unassigned);
}

// In BadOid, A is read, reading stops at B, and C is never reached. A negative OID and one of
// 4294967296 are refused the same way as text.
INSTANTIATE_TEST_SUITE_P(
    Replies, SummaryFailureTest,
    testing::Values(
        FailureCase{"NotXml", "the hub is busy", {}, "Desc="},
        FailureCase{"Empty", "", {}, "Desc="},
        FailureCase{"OtherRoot",
                    "<UnretrievedDataSummary/>",
                    {},
                    "The reply is 'UnretrievedDataSummary', not 'UnreleasedDataSummary'"},
        FailureCase{"BadOid",
                    R"(<UnreleasedDataSummary><Item Name="A" OID="4"/><Item Name="B" OID="4x"/>)"
                    R"(<Item Name="C" OID="5"/></UnreleasedDataSummary>)",
                    {"A"},
                    "The OID '4x' of 'B' is not an object number"},
        FailureCase{"NegativeOid",
                    R"(<UnreleasedDataSummary><Item Name="A" OID="-4"/></UnreleasedDataSummary>)",
                    {},
                    "The OID '-4' of 'A' is not an object number"},
        FailureCase{"OidOutOfRange",
                    R"(<UnreleasedDataSummary><Item Name="A" OID="4294967296"/>)"
                    R"(</UnreleasedDataSummary>)",
                    {},
                    "is not an object number"}),
    test_support::CaseName());

// Like SummaryChooser's callers, it uses the correlation bases with no derivation, and throws on a
// failed parse.
CRetrieveCorrelation ParseRetrieve(const std::string& reply) {
    VXComException scope("RetrieveDataTest");
    CClassIconChooser icons = CorrelationChooser();
    CRetrieveCorrelation correlation;
    retrieve_data::Parse(reply, icons, correlation, scope);
    return correlation;
}

// DamagedRelease fields go to Damaged, and the Unknown element is skipped. OID 9000000001 is read
// in full. ProcessPlantEquipment gets correlation icon 1 and Datasheet 2.
TEST(RetrieveDataTest, ReadsObjectsCandidatesAndDamagedReleases) {
    CRetrieveCorrelation correlation = ParseRetrieve(
        R"(<RetrieveData>
             <DamagedRelease ID="12" Workspace="Process" Discipline="Process Engineering"
                             ReleasedAt="2026-12-01T10:00:00Z" Reason="missing package"/>
             <Object Name="P-101" OID="9000000001" Class="ProcessPlantEquipment"
                     AutoCorrelateOID="41" ReleaseID="13">
               <CorrelateCandidates><Item Name="P-101" OID="41"/><Item Name="P-102" OID="42"/>
               </CorrelateCandidates>
             </Object>
             <Object Name="DS-9" OID="77" Class="Datasheet" AutoCorrelateOID="0">
               <CorrelateCandidates/>
             </Object>
             <Unknown/>
           </RetrieveData>)");
    ASSERT_EQ(correlation.ItemCount(), 2);
    const RetrievableItem& pump = correlation.Item(0);
    EXPECT_EQ(pump.name, "P-101");
    EXPECT_EQ(pump.oid, 9000000001);
    EXPECT_EQ(pump.icon, 1);
    EXPECT_EQ(pump.autoOid, 41);
    ASSERT_EQ(pump.candidates.size(), 2u);
    EXPECT_EQ(pump.candidates[1].name, "P-102");
    EXPECT_EQ(correlation.Item(1).icon, 2);
    EXPECT_TRUE(correlation.Item(1).candidates.empty());
    ASSERT_EQ(correlation.Damaged().size(), 1u);
    const DamagedRelease& damaged = correlation.Damaged()[0];
    EXPECT_EQ(damaged.id, 12);
    EXPECT_EQ(damaged.workspace, "Process");
    EXPECT_EQ(damaged.discipline, "Process Engineering");
    EXPECT_EQ(damaged.releasedAt, "2026-12-01T10:00:00Z");
}

// A candidate list may also name its one candidate on itself.
TEST(RetrieveDataTest, ReadsACandidateCarriedByItsList) {
    // Both lists are read, and the Name and OID on each list form one candidate, appended in
    // order.
    CRetrieveCorrelation correlation = ParseRetrieve(
        R"(<RetrieveData><Object Name="P" OID="5"><CorrelateCandidates Name="E" OID="6"/>)"
        R"(<CorrelateCandidates Name="F" OID="7"/></Object></RetrieveData>)");
    ASSERT_EQ(correlation.ItemCount(), 1);
    ASSERT_EQ(correlation.Item(0).candidates.size(), 2u);
    EXPECT_EQ(correlation.Item(0).candidates[1].oid, 7);
}

struct RetrieveFailureCase {
    const char* name;
    const char* reply;
    int itemsRead;
};

class RetrieveFailureTest : public testing::TestWithParam<RetrieveFailureCase> {};

// itemsRead counts the objects read before the failing element, which stay in the correlation.
TEST_P(RetrieveFailureTest, RaisesAndKeepsTheItemsBefore) {
    VXComException scope("RetrieveFailureTest");
    CClassIconChooser icons = CorrelationChooser();
    CRetrieveCorrelation correlation;
    EXPECT_THROW(retrieve_data::Parse(GetParam().reply, icons, correlation, scope), VXComException);
    EXPECT_EQ(correlation.ItemCount(), GetParam().itemsRead);
}

// A non-numeric AutoCorrelateOID fails like a missing OID. Objects read before a bad
// DamagedRelease are kept.
INSTANTIATE_TEST_SUITE_P(
    Replies, RetrieveFailureTest,
    testing::Values(
        RetrieveFailureCase{"NotXml", "<RetrieveData><Object>", 0},
        RetrieveFailureCase{"OtherRoot", "<UnretrievedDataSummary/>", 0},
        RetrieveFailureCase{"ItemWithoutOid",
                            R"(<RetrieveData><Object Name="A" OID="3"/><Object Name="B"/>)"
                            R"(</RetrieveData>)",
                            1},
        RetrieveFailureCase{"BadTarget",
                            R"(<RetrieveData><Object Name="A" OID="3"/>)"
                            R"(<Object Name="B" OID="4" AutoCorrelateOID="x"/></RetrieveData>)",
                            1},
        RetrieveFailureCase{"BadDamagedRelease",
                            R"(<RetrieveData><Object Name="A" OID="3"/>)"
                            R"(<DamagedRelease ID=""/></RetrieveData>)",
                            1}),
    test_support::CaseName());

struct IconCase {
    const char* name;
    const char* className;
    int summaryIcon;
    int correlationIcon;
};

// The class model of the demo workspace answers the derivation questions.
class ExchangeIconFixture : public test_support::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        OpenDemo();
    }
    // Counts each question asked, so a test can see when the chooser answers from what it kept
    // instead of asking again.
    ClassDerivation Derivation() {
        return [this](const std::string& className, const std::string& base) {
            ++questions;
            return frame->session.IsDerived(className, base);
        };
    }
    int questions = 0;
};

class ClassIconTest : public ExchangeIconFixture, public testing::WithParamInterface<IconCase> {};

// Two choosers, one per base list, answer the same class with their own indexes.
TEST_P(ClassIconTest, FollowsDerivation) {
    CClassIconChooser summary(exchange_icons::SummaryBases(), Derivation());
    CClassIconChooser correlation(exchange_icons::CorrelationBases(), Derivation());
    EXPECT_EQ(summary.IconOf(GetParam().className), GetParam().summaryIcon);
    EXPECT_EQ(correlation.IconOf(GetParam().className), GetParam().correlationIcon);
}

// Summary icons: 1 datasheet, 2 PFD, 3 P&ID; correlation: 1 equipment, 2 datasheet, 3 diagram.
INSTANTIATE_TEST_SUITE_P(
    Classes, ClassIconTest,
    testing::Values(IconCase{"Datasheet", "Datasheet", 1, 2},
                    IconCase{"NameInOtherCase", "DATASHEET", 1, 2}, IconCase{"Pfd", "PFD", 2, 3},
                    IconCase{"Ppid", "ppid", 3, 3}, IconCase{"Diagram", "Diagram", 0, 3},
                    IconCase{"DerivedPump", "CentrifugalPump", 0, 1},
                    IconCase{"Equipment", "ProcessPlantEquipment", 0, 1},
                    IconCase{"OtherDocument", "Document", 0, 0},
                    IconCase{"Unknown", "NoSuchClass", 0, 0}, IconCase{"NoClass", "", 0, 0}),
    test_support::CaseName());

// Each icon list has one more entry than its bases, index 0 being the default, so base i maps to
// icon i+1. Every icon must render at 16x16.
TEST(ExchangeIconsTest, EachBaseHasItsIconAfterTheDefault) {
    EXPECT_EQ(exchange_icons::SummaryIcons().size(), 4);
    EXPECT_EQ(exchange_icons::SummaryBases().size(), 3u);
    EXPECT_EQ(exchange_icons::CorrelationIcons().size(), 4);
    EXPECT_EQ(exchange_icons::CorrelationBases().size(), 3u);
    for (const QIcon& icon : exchange_icons::SummaryIcons() + exchange_icons::CorrelationIcons()) {
        EXPECT_FALSE(icon.pixmap(16, 16).isNull());
    }
}

// After the first lookup of CentrifugalPump, the same name in another case or the same case asks
// no more questions, and no error is shown while asking.
TEST_F(ExchangeIconFixture, AsksAboutEachClassOnce) {
    CClassIconChooser chooser(exchange_icons::CorrelationBases(), Derivation());
    EXPECT_EQ(chooser.IconOf("CentrifugalPump"), 1);
    const int first = questions;
    EXPECT_EQ(chooser.IconOf("centrifugalpump"), 1);
    EXPECT_EQ(chooser.IconOf("CentrifugalPump"), 1);
    EXPECT_EQ(questions, first);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

} // namespace
