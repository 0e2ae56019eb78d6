/*
 * Checks that a history entry recorded with an explicit time and author sits beside one written by
 * an ordinary Set. Both are listed for the attribute, the recorded one first, keeping its given
 * time, user, computer, case and new value.
 */
#include "tests/workspace_server/workspace_fixture.h"

namespace workspace_server::testing {
namespace {

class HistoryRecordAtTest : public WorkspaceFixture {};

TEST_F(HistoryRecordAtTest, KeepsTheGivenTimeAndAuthorBesideChangesMadeNow) {
    Oid pump = NewObject("CentrifugalPump", "P-900");
    AttributeId service = store->Classes().FindAttribute("CentrifugalPump", "Service")->id;
    ChangeAuthor elsewhere{"a.kowalski", "Explorer", "ENG-WS-014"};
    store->History().RecordAt(pump, service, design, std::nullopt, elsewhere, "2021-05-06 07:08:09",
                              "Feed Pump");
    store->Attributes().Set(ValueKey{pump, "Service", design}, AttributeValue::Text("Charge Pump"),
                            kAuthor);

    std::vector<HistoryEntry> entries = store->History().ForAttribute({pump, "Service", design});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].changedAt, "2021-05-06 07:08:09");
    EXPECT_EQ(entries[0].user, "a.kowalski");
    EXPECT_EQ(entries[0].computer, "ENG-WS-014");
    EXPECT_EQ(entries[0].newValue, "Feed Pump");
    EXPECT_EQ(entries[0].caseName, "Design");
    EXPECT_EQ(entries[1].user, "j.doe");
    EXPECT_EQ(entries[1].newValue, "Charge Pump");
}

} // namespace
} // namespace workspace_server::testing
