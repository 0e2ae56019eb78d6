/*
 * Checks that exchange retrieves and releases that cannot go ahead change nothing.
 * ExchangeFailuresTest has workspace A release a pump, with a changed value, and its data sheet,
 * and then snapshots what a retrieve into B could change. Correlation errors, damaged or missing
 * packages and an item with no candidates must each be reported, with B matching the snapshot
 * afterwards. HubStateTest breaks the hub a release writes to in several ways, and each refused
 * release must leave A unstamped.
 */
#include "platform/xml.h"
#include "tests/support/exchange_fixture.h"
#include "workspace_server/exchange/exchange_hub.h"
#include "workspace_server/storage/sqlite_database.h"
#include "workspace_server/storage/storage_error.h"

#include <fstream>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

using namespace workspace_server;

// A has released P-101A (values changed first) and DS-P-101A; B has not retrieved them.
class ExchangeFailuresTest : public test_support::ExchangeFixture {
protected:
    void SetUp() override {
        ExchangeFixture::SetUp();
        pumpA = OidOf(a, "P-101A");
        // The Manufacturer value is set before the release, so the released pump carries a value
        // that differs from B's copy.
        CaseId design = a.Store().Cases().Find("Design")->id;
        a.Store().Attributes().Set(ValueKey{pumpA, "Manufacturer", design},
                                   AttributeValue::Text("Halden Works"), a.embedded->Author());
        std::string message;
        // Releasing both objects makes them pending for B, so B's retrieve data lists them.
        ASSERT_EQ(exchange.ReleaseObjects(a.workspace, {pumpA, OidOf(a, "DS-P-101A")}, message),
                  S_OK)
            << LastError();
        folderB = OidOf(b, "Released Documents and Data");
        pumpB = OidOf(b, "P-101A");
        // Taken after setup, so every later Snapshot compared against it must match exactly.
        before = Snapshot();
    }

    // What a retrieve into B could change: the pump's maker, B's exchange records and
    // the items B still has to retrieve.
    std::string Snapshot() {
        CaseId design = b.Store().Cases().Find("Design")->id;
        std::optional<AttributeValue> maker =
            b.Store().Attributes().Get(ValueKey{pumpB, "Manufacturer", design});
        std::int64_t records = *b.Store().GetDatabase().QueryInt64(
            "SELECT (SELECT count(*) FROM exchange_retrieved_releases) + "
            "(SELECT count(*) FROM exchange_retrieved_objects)");
        // The parts are joined with "|", so any one changed part makes the string differ; a
        // missing maker reads as "".
        return (maker ? maker->data : "") + "|" + std::to_string(records) + "|" +
               std::to_string(b.Store().Objects().Count()) + "|" + RetrieveData();
    }

    std::string RetrieveData() {
        std::string reply;
        EXPECT_EQ(exchange.GetRetrieveData(b.workspace, folderB, reply), S_OK) << LastError();
        return reply;
    }

    std::int64_t ItemOid(const std::string& name) {
        pugi::xml_document document;
        EXPECT_TRUE(platform::LoadXml(RetrieveData(), document));
        // The name is put into the XPath literal as is. With no such item the empty attribute
        // gives 0.
        return document.select_node(("//Object[@Name='" + name + "']").c_str())
            .node()
            .attribute("OID")
            .as_llong();
    }

    Oid pumpA = 0;
    Oid folderB = 0;
    Oid pumpB = 0;
    std::string before;
};

TEST_F(ExchangeFailuresTest, InvalidCorrelationWritesNothing) {
    std::string pump = std::to_string(ItemOid("P-101A"));
    std::string sheet = std::to_string(ItemOid("DS-P-101A"));
    std::string pumpTarget = std::to_string(pumpB);
    std::string sheetTarget = std::to_string(OidOf(b, "DS-P-101A"));
    struct Case {
        const char* what;
        std::vector<std::string> correlation;
        const char* message;
    };
    // Each correlation is two comma-separated texts: pending item OIDs and target OIDs, matched by
    // position. Each case breaks one rule and must be refused whole with E_INVALIDARG.
    const Case cases[] = {
        {"lists of different lengths", {pump + "," + sheet, pumpTarget}, "names 2 items but 1"},
        {"an item not pending", {"999999", "0"}, "not waiting to be retrieved"},
        {"two items on one object",
         {pump + "," + sheet, pumpTarget + "," + pumpTarget},
         "Two items would update the same object"},
        {"a target of another class", {pump, sheetTarget}, "it is no CentrifugalPump"},
        {"a target that does not exist", {pump, "99999999"}, "cannot take the item"},
        {"a number that does not read", {pump + ",x", "0,0"}, "is not an OID"},
        {"one text only", {pump}, "two texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message;
        EXPECT_EQ(exchange.RetrieveFolder(b.workspace, folderB, c.correlation, {}, message),
                  E_INVALIDARG);
        std::string error = LastError();
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("Nothing was retrieved"), std::string::npos) << error;
        // A refused retrieve writes nothing, so B still matches the snapshot.
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(ExchangeFailuresTest, DamagedPackageIsReportedAndFailsTheRetrieve) {
    std::filesystem::path package = Hub() / "packages" / "release-1.vxpkg";
    // Cutting the package file in half damages release 1.
    std::filesystem::resize_file(package, std::filesystem::file_size(package) / 2);

    pugi::xml_document data;
    ASSERT_TRUE(platform::LoadXml(RetrieveData(), data));
    pugi::xml_node damaged = data.select_node("/RetrieveData/DamagedRelease").node();
    EXPECT_EQ(damaged.attribute("ID").as_int(), 1);
    EXPECT_STREQ(damaged.attribute("Workspace").value(), "A");
    EXPECT_STREQ(damaged.attribute("Discipline").value(), "Instrumentation");
    // The damaged release is listed with its workspace and discipline, and none of its items is
    // offered as an object.
    EXPECT_FALSE(data.select_node("//Object"));
    // The retrieve data now lists the damage, so the snapshot is retaken to compare only what the
    // retrieve itself changes.
    before = Snapshot();

    std::string message;
    // Retrieving everything fails on the damaged release and changes nothing.
    EXPECT_EQ(exchange.RetrieveFolder(b.workspace, folderB, {}, {}, message), E_FAIL);
    EXPECT_NE(LastError().find("The release 1 of 'A' is damaged"), std::string::npos);
    EXPECT_EQ(Snapshot(), before);

    // Skipped, it stays pending and the rest is retrieved.
    ASSERT_EQ(exchange.RetrieveFolder(b.workspace, folderB, {}, {1}, message), S_OK) << LastError();
    EXPECT_TRUE(platform::LoadXml(RetrieveData(), data));
    EXPECT_TRUE(data.select_node("/RetrieveData/DamagedRelease[@ID='1']"));
}

TEST_F(ExchangeFailuresTest, MissingPackageIsDamaged) {
    // A removed package is listed as damaged too, with a reason that says it is missing.
    std::filesystem::remove(Hub() / "packages" / "release-1.vxpkg");
    pugi::xml_document data;
    ASSERT_TRUE(platform::LoadXml(RetrieveData(), data));
    EXPECT_NE(std::string(data.select_node("//DamagedRelease").node().attribute("Reason").value())
                  .find("missing"),
              std::string::npos);
}

TEST_F(ExchangeFailuresTest, AnItemWithoutCandidatesCanOnlyBeCreated) {
    // With no CentrifugalPump left in B, the pump item has no automatic target and no candidates.
    for (const ObjectRecord& pump : b.Store().Objects().OfClass("CentrifugalPump")) {
        b.Store().Objects().Delete(pump.oid);
    }
    pugi::xml_document data;
    ASSERT_TRUE(platform::LoadXml(RetrieveData(), data));
    pugi::xml_node pump = data.select_node("//Object[@Name='P-101A']").node();
    EXPECT_EQ(pump.attribute("AutoCorrelateOID").as_int(), 0);
    EXPECT_FALSE(pump.child("CorrelateCandidates").first_child());
}

// The hub a release would write to: a release then fails with the message and changes
// neither the workspace nor the hub.
class HubStateTest : public test_support::ExchangeFixture {
protected:
    // `code` is the expected result and `words` a piece of the expected error. The release must
    // also carry "Nothing was changed", and A must get neither the Released value in its default
    // case nor an ExchangeWorkspaceId property.
    void ExpectReleaseRefused(HRESULT code, const std::string& words) {
        Oid pump = OidOf(a, "P-101A");
        std::string message;
        EXPECT_EQ(exchange.ReleaseObjects(a.workspace, {pump}, message), code);
        std::string error = LastError();
        EXPECT_NE(error.find(words), std::string::npos) << error;
        EXPECT_NE(error.find("Nothing was changed"), std::string::npos) << error;
        CaseId design = a.Store().Cases().Default().id;
        EXPECT_FALSE(a.Store().Attributes().Get(ValueKey{pump, "Released", design}));
        EXPECT_FALSE(a.Store().Property("ExchangeWorkspaceId"));
    }
};

TEST_F(HubStateTest, MissingHubFolder) {
    SetExchange(a, (dir / "nowhere").string(), "Instrumentation");
    ExpectReleaseRefused(STG_E_FILENOTFOUND, "does not exist");
    // The refused release must not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

TEST_F(HubStateTest, HubPathIsAFile) {
    std::ofstream(dir / "plain.txt") << "x";
    SetExchange(a, (dir / "plain.txt").string(), "Instrumentation");
    ExpectReleaseRefused(STG_E_FILENOTFOUND, "does not exist");
}

TEST_F(HubStateTest, NewerCatalogueFormat) {
    { ExchangeHub hub(Hub(), ExchangeHub::Access::Write); }
    {
        SqliteDatabase catalogue(Hub() / ExchangeHub::kCatalogueName);
        // Changing the catalogue's FormatVersion to 2 makes the hub newer than this program reads.
        catalogue.Execute("UPDATE hub_info SET value = '2' WHERE name = 'FormatVersion'");
        // DELETE journal mode keeps no separate log file beside the catalogue once the change is
        // written.
        catalogue.ExecuteScript("PRAGMA journal_mode = DELETE");
    }
    ExpectReleaseRefused(STG_E_INVALIDHEADER, "format 2");
    std::string reply;
    // B's summary is refused for the newer format too, and no packages folder was created.
    EXPECT_EQ(exchange.GetUnretrievedDataSummary(b.workspace, reply), STG_E_INVALIDHEADER);
    EXPECT_FALSE(std::filesystem::exists(Hub() / "packages"));
}

TEST_F(HubStateTest, UnwritableHubFolder) {
    // The superuser can write to any folder, so the case can't happen there and is skipped.
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes to any folder";
    }
    // Read and search only, so nothing can be written into the hub.
    std::filesystem::permissions(Hub(), std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_exec);
    ExpectReleaseRefused(STG_E_ACCESSDENIED, "cannot be written to");
    // ExpectReleaseRefused uses EXPECT only, so this line is always reached and the temporary
    // folder can be removed afterwards.
    std::filesystem::permissions(Hub(), std::filesystem::perms::owner_all);
}

TEST_F(HubStateTest, NoHubSet) {
    SetExchange(a, "", "Instrumentation");
    std::string reply;
    // With no hub set, the summary fails with an error that points to Project Management and
    // leaves the reply empty.
    EXPECT_EQ(exchange.GetUnreleasedDataSummary(a.workspace, reply), E_FAIL);
    EXPECT_NE(LastError().find("Project Management"), std::string::npos);
    EXPECT_TRUE(reply.empty());
}

} // namespace
