/*
 * Checks per-object security settings, whose restriction flag and writer list are read and
 * replaced as a whole and removed with the object. It also checks the list of known users gathered
 * from several sources. Enumeration tests show that a new value is appended to an open enumeration
 * and flagged as an extension. A version 3 workspace must gain those flags and the security tables
 * on upgrade.
 */
#include "tests/workspace_server/workspace_fixture.h"
#include "workspace_server/model/schema.h"
#include "workspace_server/storage/sqlite_database.h"

#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using testing::CodeOf;
using testing::kAuthor;

class ObjectSecurityStoreTest : public testing::WorkspaceFixture {
protected:
    ObjectSecurityStore& Security() { return store->Security(); }
};

TEST_F(ObjectSecurityStoreTest, AnObjectWithNothingStoredIsNotRestricted) {
    ObjectSecurity security = Security().Get(NewObject("Tank", "T-1"));
    EXPECT_FALSE(security.isRestricted);
    EXPECT_TRUE(security.writers.empty());
}

TEST_F(ObjectSecurityStoreTest, SettingsAreReplacedWholeAndWritersSorted) {
    Oid tank = NewObject("Tank", "T-1");
    // Writers are sorted, duplicates dropped and an all-blank name discarded, so four inputs leave
    // two.
    Security().Set(tank, {true, {"z.last", "a.first", "  ", "a.first"}});
    ObjectSecurity stored = Security().Get(tank);
    EXPECT_TRUE(stored.isRestricted);
    EXPECT_EQ(stored.writers, (std::vector<std::string>{"a.first", "z.last"}));
    // Lifting the restriction keeps the writers for the next time.
    Security().Set(tank, {false, stored.writers});
    EXPECT_FALSE(Security().Get(tank).isRestricted);
    EXPECT_EQ(Security().Get(tank).writers.size(), 2u);
    // Set replaces the writer list whole, so an empty list clears the stored writers.
    Security().Set(tank, {true, {}});
    EXPECT_TRUE(Security().Get(tank).writers.empty());
}

TEST_F(ObjectSecurityStoreTest, AnUnknownObjectIsRefused) {
    EXPECT_EQ(CodeOf([&] { Security().Set(999999, {true, {"x"}}); }), DB_E_NOTFOUND);
}

TEST_F(ObjectSecurityStoreTest, DeletingTheObjectRemovesItsRows) {
    Oid tank = NewObject("Tank", "T-1");
    Security().Set(tank, {true, {"a.first"}});
    store->Objects().Delete(tank);
    EXPECT_EQ(store->GetDatabase().QueryInt64("SELECT COUNT(*) FROM object_security"), 0);
    EXPECT_EQ(store->GetDatabase().QueryInt64("SELECT COUNT(*) FROM object_writers"), 0);
}

TEST_F(ObjectSecurityStoreTest, KnownUsersAreOwnersClaimersHistoryUsersAndWriters) {
    Oid tank = NewObject("Tank", "T-1");
    Oid pump = store->Objects().Create(workspace_server::NewObject("Tank", "T-2"),
                                       {"m.owner", "Explorer", "WS-02"});
    store->Objects().Claim(pump, "c.claimer");
    store->Objects().Rename(tank, "T-1A", {"h.historian", "Explorer", "WS-03"});
    Security().Set(tank, {true, {"w.writer"}});
    // The expected list is sorted and merges, each once, the owner passed to Create, the claimer,
    // the rename's history user, the writer and the fixture's author.
    EXPECT_EQ(Security().KnownUsers(),
              (std::vector<std::string>{"c.claimer", "h.historian", kAuthor.user, "m.owner",
                                        "w.writer"}));
}

class EnumerationExtensionTest : public testing::WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        // The third argument of Define decides whether extensions are accepted: the tests below
        // extend Open but are refused on Shut.
        store->Enumerations().Define("Open", {"Running", "Stopped"}, false);
        store->Enumerations().Define("Shut", {"Yes", "No"}, true);
    }
    EnumerationStore& Enumerations() { return store->Enumerations(); }
};

TEST_F(EnumerationExtensionTest, ANewValueIsAppendedAsAnExtension) {
    // The enumeration name is matched regardless of case, and AddExtension returns the option as
    // it is stored.
    EXPECT_EQ(Enumerations().AddExtension("open", "Idle"), "Idle");
    Enumeration open = *Enumerations().Find("Open");
    EXPECT_EQ(open.options, (std::vector<std::string>{"Running", "Stopped", "Idle"}));
    EXPECT_EQ(open.isExtension, (std::vector<bool>{false, false, true}));
}

TEST_F(EnumerationExtensionTest, AValueDifferingOnlyInCaseIsTheExistingOption) {
    EXPECT_EQ(Enumerations().FindOption("Open", "RUNNING"), "Running");
    // A value equal to an existing option except for case adds nothing and returns the existing
    // spelling, so only three options exist after Idle.
    EXPECT_EQ(Enumerations().AddExtension("Open", "running"), "Running");
    Enumerations().AddExtension("Open", "Idle");
    EXPECT_EQ(Enumerations().AddExtension("Open", "IDLE"), "Idle");
    EXPECT_EQ(Enumerations().Find("Open")->options.size(), 3u);
    EXPECT_FALSE(Enumerations().FindOption("Open", "Paused"));
}

TEST_F(EnumerationExtensionTest, AClosedOrUnknownEnumerationTakesNoExtension) {
    // A closed enumeration refuses with access denied and keeps its two options; an unknown one is
    // not found, both when adding and when looking up.
    EXPECT_EQ(CodeOf([&] { Enumerations().AddExtension("Shut", "Maybe"); }), E_ACCESSDENIED);
    EXPECT_EQ(Enumerations().Find("Shut")->options.size(), 2u);
    EXPECT_EQ(CodeOf([&] { Enumerations().AddExtension("Nothing", "x"); }), DB_E_NOTFOUND);
    EXPECT_EQ(CodeOf([&] { Enumerations().FindOption("Nothing", "x"); }), DB_E_NOTFOUND);
}

TEST(SchemaVersion4, AWorkspaceOfTheThirdVersionGainsExtensionFlagsAndSecurity) {
    test_support::TempDir dir;
    auto path = dir.Path() / "v3.vxws";
    Oid tank = 0;
    {
        auto store = WorkspaceStore::Create(path, "Old Plant", kAuthor);
        tank = store->Objects().Create(workspace_server::NewObject("Tank", "T-1"), kAuthor);
    }
    {
        SqliteDatabase database(path);
        // The script removes what later versions add before version 3 is stamped. Reopening must
        // upgrade, flag every existing option as not an extension, and treat the tank as
        // unrestricted until Set is called.
        database.ExecuteScript(
            "DROP TABLE exchange_released; DROP TABLE exchange_retrieved_releases; "
            "DROP TABLE exchange_retrieved_objects; DROP TABLE component_mappings; DROP TABLE "
            "object_writers; "
            "DROP TABLE object_security; "
            "ALTER TABLE enumeration_options DROP COLUMN is_extension;");
        database.SetSchemaVersion(3);
    }
    auto store = WorkspaceStore::Open(path);
    EXPECT_EQ(store->GetDatabase().SchemaVersion(), Schema::LatestVersion());
    Enumeration fluids = *store->Enumerations().Find("FluidCode");
    EXPECT_EQ(fluids.isExtension, std::vector<bool>(fluids.options.size(), false));
    EXPECT_FALSE(store->Security().Get(tank).isRestricted);
    store->Security().Set(tank, {true, {"a.first"}});
    EXPECT_TRUE(store->Security().Get(tank).isRestricted);
}

} // namespace
} // namespace workspace_server
