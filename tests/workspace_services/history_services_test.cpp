/*
 * Tests the attribute history service, which answers with a History document of Change elements
 * that the free Changes function turns into plain structs. The fixture's History and Changes
 * members call GetAttributeHistory with fixed extra arguments and open date bounds unless told
 * otherwise. Each test first writes values through the fixture's Set service, using requests built
 * by InCase. It then reads the history back to check the order of changes, narrowing by case,
 * element index and time window, the error codes, and that text typed by users round-trips
 * unchanged.
 */
#include "platform/text.h"
#include "platform/variant.h"
#include "tests/workspace_services/attribute_services_fixture.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>

using namespace attribute_test;

namespace {

// One Change element's attributes held as text; pugixml gives an empty string for any attribute
// that is absent, so a missing Index or Case reads as "".
struct Change {
    std::string user, application, computer, dateTime, newValue, caseName, index;
};

// Uses EXPECT rather than ASSERT so a bad reply is reported but parsing still goes on. If the
// reply fails to load, the document is empty and an empty list comes back.
std::vector<Change> Changes(const std::string& reply) {
    pugi::xml_document document;
    EXPECT_TRUE(platform::LoadXml(reply, document)) << reply;
    EXPECT_STREQ(document.document_element().name(), "History");
    std::vector<Change> changes;
    for (pugi::xml_node node : document.document_element().children("Change")) {
        changes.push_back({node.attribute("User").value(), node.attribute("Application").value(),
                           node.attribute("Computer").value(), node.attribute("DateTime").value(),
                           node.attribute("NewValue").value(), node.attribute("Case").value(),
                           node.attribute("Index").value()});
    }
    return changes;
}

// Builds a Set request that puts one attribute element into the named case. Both caseName and
// element are pasted in as they are, so element must already be well-formed XML with its values
// escaped.
std::string InCase(Oid oid, const std::string& caseName, const std::string& element) {
    return platform::Format("<Attributes OID=\"%d\" ClassView=\"\">", oid) + "<Case Name =\"" +
           caseName + "\">" + element + "</Case></Attributes>";
}

} // namespace

class HistoryServicesTest : public AttributeServicesFixture {
protected:
    // A default DateValue for start or end leaves that side of the window open, as
    // TimesBoundTheChanges relies on. The empty text and the 1 passed between case and start are
    // the same on every call.
    HRESULT History(Oid oid, const std::string& attribute, const std::string& caseName, int index,
                    std::string& reply, platform::DateValue start = {},
                    platform::DateValue end = {}) {
        return history->GetAttributeHistory(workspace, oid, attribute, caseName, "", index, 1,
                                            start, end, reply);
    }

    // Fails the test unless the call returns S_OK, then parses the reply.
    std::vector<Change> Changes(Oid oid, const std::string& attribute, const std::string& caseName,
                                int index, platform::DateValue start = {},
                                platform::DateValue end = {}) {
        std::string reply;
        EXPECT_EQ(History(oid, attribute, caseName, index, reply, start, end), S_OK) << LastError();
        // The global qualifier is needed because this member's name hides the free function.
        return ::Changes(reply);
    }
};

TEST_F(HistoryServicesTest, EditsAreListedNewestFirst) {
    Oid pump = OidOf("P-101A");
    // The demo wrote the first value.
    std::vector<Change> seeded = Changes(pump, "Service", "Design", -1);
    ASSERT_EQ(seeded.size(), 1u);
    EXPECT_EQ(seeded[0].newValue, "Feed Pump");
    // Only the first ten characters, the date part, are compared, so the time of day the demo
    // wrote at does not matter.
    EXPECT_EQ(seeded[0].dateTime.substr(0, 10), "2024-03-04");

    ASSERT_EQ(Set(InCase(pump, "Design", "<Attribute Name=\"Service\" Data=\"Feed Pump A\"/>")),
              S_OK);
    // Setting IsSet to 0 clears the value, and the clearing is recorded as a change with an empty
    // NewValue.
    ASSERT_EQ(Set(InCase(pump, "Design", "<Attribute Name=\"Service\" IsSet=\"0\"/>")), S_OK);
    std::vector<Change> changes = Changes(pump, "Service", "Design", -1);
    // The list holds the seed, the set and the clear, with the most recent change first.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].newValue, ""); // cleared
    EXPECT_EQ(changes[1].newValue, "Feed Pump A");
    EXPECT_EQ(changes[2].newValue, "Feed Pump");
    EXPECT_EQ(changes[0].user, Author().user);
    EXPECT_EQ(changes[0].application, "Explorer");
    EXPECT_EQ(changes[0].computer, Author().computer);
    EXPECT_EQ(changes[0].caseName, "Design");
    // The exact length pins the format of the timestamp.
    EXPECT_EQ(changes[0].dateTime.size(), 19u);

    // -2, as the properties dialog asks: only the last change.
    std::vector<Change> latest = Changes(pump, "Service", "Design", -2);
    ASSERT_EQ(latest.size(), 1u);
    EXPECT_EQ(latest[0].newValue, "");
}

TEST_F(HistoryServicesTest, CasesAndElementsNarrowTheList) {
    Oid pump = OidOf("P-101A");
    // FlowRate was written in three cases.
    EXPECT_EQ(Changes(pump, "FlowRate", "", -1).size(), 3u);
    std::vector<Change> operating = Changes(pump, "FlowRate", "operating", -1);
    ASSERT_EQ(operating.size(), 1u);
    EXPECT_EQ(operating[0].newValue, "approx 50 m3/h");

    Oid drum = OidOf("V-101");
    // Writes only element 2 of the multi-valued NozzleSizes; the vector carries a single indexed
    // element.
    ASSERT_EQ(Set(InCase(drum, "Design",
                         "<Attribute Name=\"NozzleSizes\" Multiplicity=\"n\"><Vector Count=\"1\">"
                         "<Real Index=\"2\" Data=\"65\" Units=\"mm\"/></Vector></Attribute>")),
              S_OK);
    std::vector<Change> element = Changes(drum, "NozzleSizes", "Design", 2);
    // Two entries: the write just made and one earlier change to the same element.
    ASSERT_EQ(element.size(), 2u);
    // NewValue joins the data and the unit with a space: "65" and "mm" give "65 mm".
    EXPECT_EQ(element[0].newValue, "65 mm");
    EXPECT_EQ(element[0].index, "2");
    // Index -1 lists changes to every element of the attribute, five in all.
    EXPECT_EQ(Changes(drum, "NozzleSizes", "Design", -1).size(), 5u);
}

TEST_F(HistoryServicesTest, NameChangesBelongToEveryCase) {
    Oid pump = OidOf("P-101A");
    ASSERT_EQ(Set(InCase(pump, "Design", "<Attribute Name=\"DisplayName\" Data=\"P-101X\"/>")),
              S_OK);
    // The name was set in Design but is asked for under Start-up. It still shows up with an empty
    // case name, because name changes match a filter on any case.
    std::vector<Change> changes = Changes(pump, "DisplayName", "Start-up", -1);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0].newValue, "P-101X");
    EXPECT_EQ(changes[0].caseName, "");
}

TEST_F(HistoryServicesTest, TimesBoundTheChanges) {
    Oid pump = OidOf("P-101A");
    ASSERT_EQ(Set(InCase(pump, "Design", "<Attribute Name=\"Service\" Data=\"Feed Pump A\"/>")),
              S_OK);
    platform::DateValue demoDay = platform::MakeDate(2024, 3, 4);
    // An end given as a whole day takes in that day.
    std::vector<Change> early = Changes(pump, "Service", "Design", -1, {}, demoDay);
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].newValue, "Feed Pump");
    std::vector<Change> late =
        Changes(pump, "Service", "Design", -1, platform::MakeDate(2024, 3, 5), {});
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].newValue, "Feed Pump A");
    // Start and end on the same whole day form a day-long window holding only the seed.
    EXPECT_EQ(Changes(pump, "Service", "Design", -1, demoDay, demoDay).size(), 1u);
    // From 23:00 on the demo day to the next day, neither change falls inside the window.
    EXPECT_TRUE(Changes(pump, "Service", "Design", -1, platform::MakeDate(2024, 3, 4, 23, 0),
                        platform::MakeDate(2024, 3, 5))
                    .empty());
    std::string reply;
    // This raw start value is refused with E_INVALIDARG instead of yielding an empty list.
    EXPECT_EQ(History(pump, "Service", "Design", -1, reply, platform::DateValue{1e12}),
              E_INVALIDARG);
}

TEST_F(HistoryServicesTest, FailuresNameTheReason) {
    Oid pump = OidOf("P-101A");
    // The reply is pre-filled so the test shows that a failed call empties it.
    std::string reply = "stale";
    // An unknown attribute, an unknown object, an unknown case and an index below -2 each map to
    // their own code.
    EXPECT_EQ(History(pump, "Colour", "Design", -1, reply), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(reply, "");
    EXPECT_EQ(History(999999, "Service", "Design", -1, reply), workspace_server::DB_E_NOTFOUND);
    EXPECT_EQ(History(pump, "Service", "Shutdown", -1, reply), E_INVALIDARG);
    EXPECT_EQ(History(pump, "Service", "Design", -3, reply), E_INVALIDARG);
    // Once the embedded workspace is closed, the same valid request fails with E_FAIL.
    embedded->Close();
    EXPECT_EQ(History(pump, "Service", "Design", -1, reply), E_FAIL);
}

TEST_F(HistoryServicesTest, TextsTypedByUsersComeBackVerbatim) {
    Oid pump = OidOf("P-101A");
    // Holds markup, both quote kinds, an ampersand and SQL-like text. It is escaped only to travel
    // inside the request and must be stored and returned character for character.
    const std::string service = "<Service>\" & '; DELETE FROM history; --";
    ASSERT_EQ(Set(InCase(pump, "Design",
                         "<Attribute Name=\"Service\" Data=\"" +
                             platform::EscapeXmlAttribute(service) + "\"/>")),
              S_OK)
        << LastError();
    std::vector<Change> changes = Changes(pump, "Service", "Design", -1);
    // Two changes: the demo's seed and this write.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].newValue, service);
}
