/*
 * Checks the rules a release must pass and how the summaries follow releases and later edits,
 * using the same two-workspace ExchangeFixture. Unreleased fetches and parses a side's unreleased
 * summary, and Lists and ListsUnreleased test it for an item by OID with XPath. The tests cover
 * folders and objects that are refused, claims by other users, stable released OIDs across
 * releases, and the replies from an empty hub. They also cover how a Bridge object chooses whose
 * releases a folder takes, the integration mode, and migration of a workspace stored at schema
 * version 5.
 */
#include "platform/xml.h"
#include "tests/support/exchange_fixture.h"
#include "workspace_server/model/schema.h"
#include "workspace_server/services/objects/embedded_object_services.h"
#include "workspace_server/storage/sqlite_database.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

using namespace workspace_server;

class ReleaseRulesTest : public test_support::ExchangeFixture {
protected:
    pugi::xml_document Unreleased(Side& side) {
        std::string reply;
        EXPECT_EQ(exchange.GetUnreleasedDataSummary(side.workspace, reply), S_OK) << LastError();
        pugi::xml_document document;
        EXPECT_TRUE(platform::LoadXml(reply, document)) << reply;
        return document;
    }

    // Appends an OID predicate to the path, so Lists(s, "/X/Item", 42) evaluates
    // "/X/Item[@OID='42']" and is true if any node matches.
    static bool Lists(const pugi::xml_document& summary, const std::string& path, Oid oid) {
        return summary.select_node((path + "[@OID='" + std::to_string(oid) + "']").c_str());
    }

    // Listed as unreleased: in a folder group or outside folders.
    static bool ListsUnreleased(const pugi::xml_document& summary, Oid oid) {
        return Lists(summary, "/UnreleasedDataSummary/Item[@Class='Folder']/Item", oid) ||
               Lists(summary, "/UnreleasedDataSummary/Item[@Class!='Folder']", oid);
    }
};

TEST_F(ReleaseRulesTest, FoldersWhoseContentComesFromElsewhereAreRefused) {
    // Each of these folders is refused with E_INVALIDARG and an error saying it cannot be
    // released.
    for (const char* name : {"Released Documents and Data", "Information by Status",
                             "Issued Documents", "Standard Breakdown"}) {
        SCOPED_TRACE(name);
        std::string message;
        EXPECT_EQ(exchange.ReleaseFolder(a.workspace, OidOf(a, name), message), E_INVALIDARG);
        EXPECT_NE(LastError().find("cannot be released"), std::string::npos);
    }
    std::string message;
    ASSERT_EQ(exchange.ReleaseFolder(a.workspace, OidOf(a, "Area 100 Feed"), message), S_OK)
        << LastError();
    // The ordinary folder becomes release 1, which shows that none of the refused folders left a
    // release behind.
    EXPECT_NE(message.find("as release 1"), std::string::npos) << message;
}

TEST_F(ReleaseRulesTest, OnlyDocumentsAndReleasableObjectsAreReleased) {
    std::string message;
    // A Bridge object is not releasable, an empty list is refused the same way, and an OID that
    // does not exist gives DB_E_NOTFOUND.
    EXPECT_EQ(exchange.ReleaseObjects(a.workspace, {OidOf(a, "Instrumentation Bridge")}, message),
              E_INVALIDARG);
    EXPECT_EQ(exchange.ReleaseObjects(a.workspace, {}, message), E_INVALIDARG);
    EXPECT_EQ(exchange.ReleaseObjects(a.workspace, {99999999}, message), DB_E_NOTFOUND);
    // None of the failed calls wrote a package file.
    EXPECT_FALSE(std::filesystem::exists(Hub() / "packages" / "release-1.vxpkg"));
}

TEST_F(ReleaseRulesTest, AnObjectClaimedByAnotherUserIsRefused) {
    Oid pump = OidOf(a, "P-101A");
    // A claim by another user blocks the release with E_ACCESSDENIED, and the error names the
    // claiming user.
    a.Store().Objects().Claim(pump, "someone.else");
    std::string message;
    EXPECT_EQ(exchange.ReleaseObjects(a.workspace, {pump}, message), E_ACCESSDENIED);
    EXPECT_NE(LastError().find("someone.else"), std::string::npos);
    // Claimed by the user releasing: no claim is needed, and one held is no obstacle.
    a.Store().Objects().Claim(pump, a.embedded->Author().user);
    EXPECT_EQ(exchange.ReleaseObjects(a.workspace, {pump}, message), S_OK) << LastError();
}

TEST_F(ReleaseRulesTest, UnreleasedSummaryFollowsReleasesAndChanges) {
    Oid pump = OidOf(a, "P-101A");
    Oid sheet = OidOf(a, "DS-P-101A");
    pugi::xml_document summary = Unreleased(a);
    // Before any release, the pump is listed under its folder's group, and no ReleasedDocuments
    // element appears at all.
    EXPECT_TRUE(Lists(summary, "/UnreleasedDataSummary/Item[@Class='Folder']/Item", pump));
    EXPECT_FALSE(summary.select_node("//ReleasedDocuments"));

    std::string message;
    ASSERT_EQ(exchange.ReleaseObjects(a.workspace, {pump, sheet}, message), S_OK) << LastError();
    summary = Unreleased(a);
    // After the release, the pump is no longer listed, while the datasheet moves to
    // ReleasedDocuments with its class and a positive released OID.
    EXPECT_FALSE(ListsUnreleased(summary, pump));
    pugi::xml_node released =
        summary
            .select_node(("//ReleasedDocuments/Item[@OID='" + std::to_string(sheet) + "']").c_str())
            .node();
    EXPECT_STREQ(released.attribute("Class").value(), "Datasheet");
    EXPECT_GT(released.attribute("ReleasedOID").as_int(), 0);

    CaseId design = a.Store().Cases().Find("Design")->id;
    // Changing the pump after its release makes it unreleased again; the datasheet, left
    // unchanged, stays released.
    a.Store().Attributes().Set(ValueKey{pump, "Manufacturer", design},
                               AttributeValue::Text("Halden Works"), a.embedded->Author());
    EXPECT_TRUE(Lists(Unreleased(a), "/UnreleasedDataSummary/Item[@Class='Folder']/Item", pump));
    EXPECT_FALSE(ListsUnreleased(Unreleased(a), sheet));
}

TEST_F(ReleaseRulesTest, ReleasedOidIsStableAcrossReleases) {
    Oid pump = OidOf(a, "P-101A");
    std::string message;
    ASSERT_EQ(exchange.ReleaseObjects(a.workspace, {pump}, message), S_OK) << LastError();
    // Release 2 lists another object first, yet the pump keeps the released OID it got in release
    // 1.
    ASSERT_EQ(exchange.ReleaseObjects(a.workspace, {OidOf(a, "T-401"), pump}, message), S_OK)
        << LastError();
    std::string reply;
    ASSERT_EQ(exchange.GetReleases(a.workspace, reply), S_OK);
    pugi::xml_document releases;
    ASSERT_TRUE(platform::LoadXml(reply, releases));
    EXPECT_STREQ(releases.select_node("//Release[@ID='1']/Item[@Name='P-101A']")
                     .node()
                     .attribute("ReleasedOID")
                     .value(),
                 releases.select_node("//Release[@ID='2']/Item[@Name='P-101A']")
                     .node()
                     .attribute("ReleasedOID")
                     .value());
}

TEST_F(ReleaseRulesTest, EmptyHubGivesEmptyUnretrievedSummary) {
    std::string reply;
    ASSERT_EQ(exchange.GetUnretrievedDataSummary(b.workspace, reply), S_OK) << LastError();
    // With nothing in the hub, the replies are these exact empty documents.
    EXPECT_EQ(reply, "<UnretrievedDataSummary><UnretrievedItems/><ReleasedDocuments/>"
                     "</UnretrievedDataSummary>");
    ASSERT_EQ(exchange.GetReleases(b.workspace, reply), S_OK) << LastError();
    EXPECT_EQ(reply, "<Releases/>");
    // Reading leaves an empty hub folder as it was.
    EXPECT_TRUE(std::filesystem::is_empty(Hub()));
}

TEST_F(ReleaseRulesTest, BridgesChooseWhoseReleasesAFolderTakes) {
    std::string message;
    // b releases so that a has something it could retrieve.
    ASSERT_EQ(exchange.ReleaseObjects(b.workspace, {OidOf(b, "P-101A")}, message), S_OK);
    // A's folder names only "Instrumentation" (and "Northfield Instrumentation").
    std::string reply;
    ASSERT_EQ(exchange.GetRetrieveData(a.workspace, OidOf(a, "Released Documents and Data"), reply),
              S_OK);
    EXPECT_EQ(reply, "<RetrieveData/>");
    // Named by its workspace, in another case of letters, it takes them.
    Oid bridge = OidOf(a, "Instrumentation Bridge");
    CaseId design = a.Store().Cases().Find("Design")->id;
    a.Store().Attributes().Set(ValueKey{bridge, "LinkedWorkspace", design},
                               AttributeValue::Text("b"), a.embedded->Author());
    ASSERT_EQ(exchange.GetRetrieveData(a.workspace, OidOf(a, "Released Documents and Data"), reply),
              S_OK);
    // With LinkedWorkspace set to "b", a's folder now takes B's release.
    EXPECT_NE(reply.find("P-101A"), std::string::npos) << reply;
    // Without a Bridge, a folder takes every other workspace's releases.
    a.Store().Objects().Delete(bridge);
    ASSERT_EQ(exchange.GetRetrieveData(a.workspace, OidOf(a, "Released Documents and Data"), reply),
              S_OK);
    EXPECT_NE(reply.find("P-101A"), std::string::npos) << reply;
}

TEST_F(ReleaseRulesTest, IntegrationModeFollowsTheHub) {
    EmbeddedObjectServices objects;
    std::int32_t mode = 0;
    ASSERT_EQ(objects.GetIntegrationMode(a.workspace, mode), S_OK);
    // With the fixture's hub settings a reports mode 2; clearing the exchange settings with empty
    // strings turns it to 1.
    EXPECT_EQ(mode, 2);
    SetExchange(a, "", "");
    ASSERT_EQ(objects.GetIntegrationMode(a.workspace, mode), S_OK);
    EXPECT_EQ(mode, 1);
}

} // namespace

namespace {

using namespace workspace_server;

// A workspace of the schema before the exchange gains its tables when opened.
TEST_F(ReleaseRulesTest, AWorkspaceOfTheFormerSchemaMigrates) {
    std::filesystem::path file = dir / "A.vxws";
    // The workspace is closed so that its file can be edited directly.
    a.embedded->Close();
    {
        // The block closes this connection before the workspace is opened again.
        SqliteDatabase database(file);
        database.ExecuteScript("DROP TABLE exchange_released; DROP TABLE "
                               "exchange_retrieved_releases; DROP TABLE "
                               "exchange_retrieved_objects;");
        // Dropping the three exchange tables and setting version 5 reproduces a workspace stored
        // before the exchange existed.
        database.SetSchemaVersion(5);
    }
    ASSERT_EQ(a.embedded->Open(), S_OK) << LastError();
    // Opening upgrades it to the latest schema version.
    EXPECT_EQ(a.Store().GetDatabase().SchemaVersion(), Schema::LatestVersion());
    std::string message;
    // A release succeeding afterwards shows that the exchange tables were recreated.
    EXPECT_EQ(exchange.ReleaseObjects(a.workspace, {OidOf(a, "P-101A")}, message), S_OK)
        << LastError();
}

} // namespace
