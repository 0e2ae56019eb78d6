/*
 * Runs release-and-retrieve scenarios between two workspaces, a and b, which ExchangeFixture sets
 * up against one shared hub. The helpers wrap the exchange calls: each expects S_OK and prints
 * LastError() otherwise, and XML replies are parsed with pugixml. Manufacturer and SetManufacturer
 * read and write that attribute in the "Design" case. A typical test releases from one side,
 * inspects the unretrieved summary or retrieve data on the other, and retrieves into its "Released
 * Documents and Data" folder. It then checks values, history and correlation, including what
 * happens when the same object is released again.
 */
#include "platform/xml.h"
#include "tests/support/exchange_fixture.h"
#include "workspace_server/exchange/exchange_hub.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

using namespace workspace_server;

class ExchangeScenarioTest : public test_support::ExchangeFixture {
protected:
    // A reply that fails to load records a test failure with the raw text and still returns the
    // document, so later queries on it simply find nothing.
    static pugi::xml_document Parse(const std::string& text) {
        pugi::xml_document document;
        EXPECT_TRUE(platform::LoadXml(text, document)) << text;
        return document;
    }

    // Returns an empty string when no value is set, so an unset manufacturer and an empty one look
    // the same here.
    std::string Manufacturer(Side& side, Oid oid) {
        CaseId design = side.Store().Cases().Find("Design")->id;
        std::optional<AttributeValue> value =
            side.Store().Attributes().Get(ValueKey{oid, "Manufacturer", design});
        return value ? value->data : "";
    }

    void SetManufacturer(Side& side, Oid oid, const std::string& maker) {
        CaseId design = side.Store().Cases().Find("Design")->id;
        side.Store().Attributes().Set(ValueKey{oid, "Manufacturer", design},
                                      AttributeValue::Text(maker), side.embedded->Author());
    }

    // Returns the exchange's message so tests can compare it exactly; a failing call is recorded
    // but does not stop the test.
    std::string Release(Side& side, const std::vector<std::int32_t>& oids) {
        std::string message;
        EXPECT_EQ(exchange.ReleaseObjects(side.workspace, oids, message), S_OK) << LastError();
        return message;
    }

    pugi::xml_document RetrieveData(Side& side, Oid folder) {
        std::string reply;
        EXPECT_EQ(exchange.GetRetrieveData(side.workspace, folder, reply), S_OK) << LastError();
        return Parse(reply);
    }

    // Looks the folder up by name in the given side's own store, so a and b each get their own OID
    // for it.
    Oid Released(Side& side) { return OidOf(side, "Released Documents and Data"); }
};

TEST_F(ExchangeScenarioTest, ReleaseRetrieveAndReleaseAgain) {
    Oid pumpA = OidOf(a, "P-101A");
    Oid sheetA = OidOf(a, "DS-P-101A");
    SetManufacturer(a, pumpA, "Halden Works");
    // The hub was empty, so this is release 1, and both the pump and its datasheet count as
    // released objects.
    EXPECT_EQ(Release(a, {pumpA, sheetA}), "Released 2 objects to the exchange hub as release 1.");

    std::string unretrieved;
    ASSERT_EQ(exchange.GetUnretrievedDataSummary(b.workspace, unretrieved), S_OK) << LastError();
    pugi::xml_document summary = Parse(unretrieved);
    pugi::xml_node folders = summary.select_node("/UnretrievedDataSummary/UnretrievedItems").node();
    // Only one folder of b has something waiting: the released-data folder.
    ASSERT_EQ(std::distance(folders.begin(), folders.end()), 1);
    EXPECT_STREQ(folders.first_child().attribute("Name").value(), "Released Documents and Data");
    // Documents are also listed separately, under ReleasedDocuments, with their class.
    pugi::xml_node sheet = summary.select_node("//ReleasedDocuments/Item").node();
    EXPECT_STREQ(sheet.attribute("Name").value(), "DS-P-101A");
    EXPECT_STREQ(sheet.attribute("Class").value(), "Datasheet");

    Oid pumpB = OidOf(b, "P-101A");
    Oid sheetB = OidOf(b, "DS-P-101A");
    pugi::xml_document data = RetrieveData(b, Released(b));
    pugi::xml_node pump = data.select_node("/RetrieveData/Object[@Name='P-101A']").node();
    ASSERT_TRUE(pump);
    // The retrieve data proposes b's own object of the same name as the automatic target, and also
    // offers it among the candidates.
    EXPECT_EQ(pump.attribute("AutoCorrelateOID").as_int(), pumpB);
    EXPECT_TRUE(data.select_node(
        ("//Object[@Name='P-101A']/CorrelateCandidates/Item[@OID='" + std::to_string(pumpB) + "']")
            .c_str()));
    // The first list holds the released OIDs of the pump and the datasheet; the second holds b's
    // targets in the same order, so the pump pairs with pumpB and the sheet with sheetB.
    std::string items =
        std::string(pump.attribute("OID").value()) + "," +
        data.select_node("//Object[@Name='DS-P-101A']").node().attribute("OID").value();
    std::string message;
    ASSERT_EQ(exchange.RetrieveFolder(b.workspace, Released(b),
                                      {items, std::to_string(pumpB) + "," + std::to_string(sheetB)},
                                      {}, message),
              S_OK)
        << LastError();
    // Both pairs point at existing objects, so both are updated and nothing is created.
    EXPECT_NE(message.find("2 updated, 0 created"), std::string::npos) << message;
    EXPECT_EQ(Manufacturer(b, pumpB), "Halden Works");
    bool named = false;
    // The change is recorded in b's history with the retrieve named after the release number and
    // the releasing workspace.
    for (const HistoryEntry& entry : b.Store().History().ForObject(pumpB)) {
        named |= entry.attribute == "Manufacturer" &&
                 entry.application == "Retrieve: release 1 of A" &&
                 entry.newValue == "Halden Works";
    }
    EXPECT_TRUE(named);
    // Once retrieved, the release no longer appears in the folder's retrieve data.
    EXPECT_FALSE(RetrieveData(b, Released(b)).select_node("//Object"));

    SetManufacturer(a, pumpA, "Orrin Pumps");
    // This makes release 2, which holds only the pump.
    Release(a, {pumpA});
    pugi::xml_document again = RetrieveData(b, Released(b));
    pugi::xpath_node_set objects = again.select_nodes("/RetrieveData/Object");
    ASSERT_EQ(objects.size(), 1u);
    // The pump carries the same released OID as in release 1, so b sees it as the same object.
    EXPECT_STREQ(objects.first().node().attribute("OID").value(), pump.attribute("OID").value());
    // Retrieved into it before: proposed again, whatever its name.
    EXPECT_EQ(objects.first().node().attribute("AutoCorrelateOID").as_int(), pumpB);
    // Empty lists mean an automatic retrieve, which takes each object's AutoCorrelateOID, here
    // pumpB.
    ASSERT_EQ(exchange.RetrieveFolder(b.workspace, Released(b), {}, {}, message), S_OK)
        << LastError();
    EXPECT_EQ(Manufacturer(b, pumpB), "Orrin Pumps");
    // Everything retrieved: a further retrieve says so and changes nothing.
    ASSERT_EQ(exchange.RetrieveFolder(b.workspace, Released(b), {}, {}, message), S_OK)
        << LastError();
    EXPECT_EQ(message,
              "Nothing was released for \"Released Documents and Data\" since its last retrieval.");
}

TEST_F(ExchangeScenarioTest, AWorkspaceNeverRetrievesItsOwnReleases) {
    // a releases and then asks for its own folder's retrieve data: the release is not offered back
    // to it.
    Release(a, {OidOf(a, "P-101A")});
    EXPECT_FALSE(RetrieveData(a, Released(a)).select_node("//Object"));
}

TEST_F(ExchangeScenarioTest, AutomaticRetrieveCreatesWhatHasNoTarget) {
    Oid pumpA = OidOf(a, "P-101A");
    // Precondition: the released pump has a class that b can create, as the automatic retrieve
    // below does.
    ASSERT_EQ(a.Store().Objects().Get(pumpA).className, "CentrifugalPump");
    // After the rename, b has no object named P-901, so nothing can be proposed by name.
    a.Store().Objects().Rename(pumpA, "P-901", a.embedded->Author());
    Release(a, {pumpA});
    pugi::xml_document data = RetrieveData(b, Released(b));
    EXPECT_EQ(
        data.select_node("//Object[@Name='P-901']").node().attribute("AutoCorrelateOID").as_int(),
        0);
    std::string message;
    ASSERT_EQ(exchange.RetrieveFolder(b.workspace, Released(b), {}, {}, message), S_OK)
        << LastError();
    // The automatic retrieve creates the object it has no target for instead of skipping it.
    EXPECT_NE(message.find("0 updated, 1 created"), std::string::npos) << message;
    Oid created = OidOf(b, "P-901");
    // The new object lands in the folder that was retrieved into.
    EXPECT_TRUE(b.Store().Folders().Contains(Released(b), created));
    // The created object is not marked released here: the system attributes are the
    // workspace's own.
    CaseId design = b.Store().Cases().Find("Design")->id;
    EXPECT_FALSE(b.Store().Attributes().Get(ValueKey{created, "Released", design}));
    // Released again, it updates what it created.
    Release(a, {pumpA});
    // Because b retrieved into the created object before, the next release of the pump proposes it
    // as the target.
    EXPECT_EQ(RetrieveData(b, Released(b))
                  .select_node("//Object")
                  .node()
                  .attribute("AutoCorrelateOID")
                  .as_int(),
              created);
}

TEST_F(ExchangeScenarioTest, ReleaseSetsReleasedAttributes) {
    Oid pump = OidOf(a, "P-101A");
    Release(a, {pump});
    // The released flags are read in the default case.
    CaseId design = a.Store().Cases().Default().id;
    std::optional<AttributeValue> released =
        a.Store().Attributes().Get(ValueKey{pump, "Released", design});
    ASSERT_TRUE(released);
    // Releasing sets Released to "True" and records ReleasedOn on the releasing side.
    EXPECT_EQ(released->data, "True");
    EXPECT_TRUE(a.Store().Attributes().Get(ValueKey{pump, "ReleasedOn", design}));
}

TEST_F(ExchangeScenarioTest, GetReleasesListsEveryRelease) {
    Release(a, {OidOf(a, "P-101A"), OidOf(a, "DS-P-101A")});
    Release(b, {OidOf(b, "T-401")});
    std::string reply;
    // Asked by b, the list still holds releases from both workspaces, numbered in hub order.
    ASSERT_EQ(exchange.GetReleases(b.workspace, reply), S_OK) << LastError();
    pugi::xml_document releases = Parse(reply);
    pugi::xml_node first = releases.select_node("/Releases/Release[@ID='1']").node();
    EXPECT_STREQ(first.attribute("Workspace").value(), "A");
    // Each release carries the releasing workspace's name and discipline and its object count,
    // with each item's class.
    EXPECT_STREQ(first.attribute("Discipline").value(), "Instrumentation");
    EXPECT_EQ(first.attribute("Objects").as_int(), 2);
    EXPECT_STREQ(first.select_node("Item[@Name='DS-P-101A']").node().attribute("Class").value(),
                 "Datasheet");
    EXPECT_STREQ(
        releases.select_node("/Releases/Release[@ID='2']").node().attribute("Workspace").value(),
        "B");
}

} // namespace
