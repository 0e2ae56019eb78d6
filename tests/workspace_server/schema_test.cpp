/*
 * Tests how the schema module creates and upgrades workspace files: a new file, a second
 * migration, a zero-byte file, a file from a newer version, a reopened workspace, Create over an
 * existing file, and the contents of a new workspace. Tables lists the user tables of a connection
 * so that the tests can check the whole schema or its absence.
 */
#include "tests/support/temp_dir.h"
#include "tests/workspace_server/workspace_fixture.h"
#include "workspace_server/model/schema.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/storage/sqlite_database.h"

#include <fstream>
#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using testing::CodeOf;
using testing::kAuthor;

// Sorts by name so that the result can be compared with a sorted list, and leaves out SQLite's own
// tables whose names start with "sqlite".
std::vector<std::string> Tables(Database& db) {
    std::vector<std::string> names;
    Query query = db.Prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                             "LIKE 'sqlite%' ORDER BY name");
    while (query.Step()) {
        names.push_back(query.Text(0));
    }
    return names;
}

TEST(Schema, ANewFileGetsTheWholeSchemaAtTheLatestVersion) {
    test_support::TempDir dir;
    SqliteDatabase db(dir / "new.vxws");
    // A new file reports version 0 before Migrate runs.
    EXPECT_EQ(db.SchemaVersion(), 0);
    Schema::Migrate(db);
    EXPECT_EQ(db.SchemaVersion(), Schema::LatestVersion());
    EXPECT_GE(Schema::LatestVersion(), 1);
    const std::vector<std::string> expected = {"attribute_definitions",
                                               "attribute_values",
                                               "case_members",
                                               "cases",
                                               "class_ancestors",
                                               "class_view_attributes",
                                               "class_views",
                                               "classes",
                                               "component_mappings",
                                               "enumeration_options",
                                               "enumerations",
                                               "exchange_released",
                                               "exchange_retrieved_objects",
                                               "exchange_retrieved_releases",
                                               "file_chunks",
                                               "files",
                                               "filter_conditions",
                                               "filters",
                                               "folder_members",
                                               "history",
                                               "object_security",
                                               "object_writers",
                                               "objects",
                                               "unit_dimensions",
                                               "unit_set_entries",
                                               "unit_sets",
                                               "units",
                                               "workspace_properties"};
    EXPECT_EQ(Tables(db), expected);
}

// The row written between the two migrations would be lost if the second Migrate recreated or
// emptied the tables.
TEST(Schema, MigratingTwiceChangesNothing) {
    test_support::TempDir dir;
    SqliteDatabase db(dir / "twice.vxws");
    Schema::Migrate(db);
    db.Execute("INSERT INTO workspace_properties (name, value) VALUES ('probe', 'kept')");
    Schema::Migrate(db);
    EXPECT_EQ(db.QueryText("SELECT value FROM workspace_properties WHERE name = 'probe'"), "kept");
}

// A zero-byte file is migrated from version 0 but stays uninitialized until Initialize creates its
// contents.
TEST(Schema, AnEmptyFileIsMigratedFromVersionZero) {
    test_support::TempDir dir;
    std::ofstream(dir / "empty.vxws").close(); // zero bytes, as a failed copy might leave
    auto store = WorkspaceStore::Open(dir / "empty.vxws");
    EXPECT_EQ(store->GetDatabase().SchemaVersion(), Schema::LatestVersion());
    EXPECT_FALSE(store->IsInitialized());
    store->Initialize("From Empty", kAuthor);
    EXPECT_TRUE(store->IsInitialized());
}

// The newer version is written in its own scope, so that connection is closed before the file is
// opened again. Migrate must refuse and leave both the version and the empty table list as they
// were.
TEST(Schema, AFileFromANewerServerIsRefusedUntouched) {
    test_support::TempDir dir;
    {
        SqliteDatabase db(dir / "future.vxws");
        db.SetSchemaVersion(Schema::LatestVersion() + 1);
    }
    SqliteDatabase db(dir / "future.vxws");
    EXPECT_EQ(CodeOf([&] { Schema::Migrate(db); }), STG_E_INVALIDHEADER);
    EXPECT_EQ(db.SchemaVersion(), Schema::LatestVersion() + 1);
    EXPECT_TRUE(Tables(db).empty());
}

// Closing the store and opening the file again must keep the name, the objects and the folder
// membership. Initializing it a second time is refused.
TEST(Schema, AReopenedWorkspaceKeepsItsDataAndVersion) {
    test_support::TempDir dir;
    Oid oid = 0;
    {
        auto store = WorkspaceStore::Create(dir / "reopen.vxws", "Reopened", kAuthor);
        oid = store->Objects().Create(NewObject("Tank", "T-900"), kAuthor);
        store->Folders().Add(store->RootFolder(), oid);
    }
    auto store = WorkspaceStore::Open(dir / "reopen.vxws");
    EXPECT_EQ(store->GetDatabase().SchemaVersion(), Schema::LatestVersion());
    EXPECT_EQ(store->Name(), "Reopened");
    EXPECT_EQ(store->Objects().Get(oid).name, "T-900");
    EXPECT_TRUE(store->Folders().Contains(store->RootFolder(), oid));
    EXPECT_EQ(CodeOf([&] { store->Initialize("Again", kAuthor); }), STG_E_FILEALREADYEXISTS);
}

// Create refuses any existing file, even one that is not a database.
TEST(Schema, CreatingOverAnExistingFileIsRefused) {
    test_support::TempDir dir;
    std::ofstream(dir / "taken.vxws") << "x";
    EXPECT_EQ(CodeOf([&] { WorkspaceStore::Create(dir / "taken.vxws", "X", kAuthor); }),
              STG_E_FILEALREADYEXISTS);
}

// A new workspace gets a Folder root named after the workspace and owned by the creating user, the
// Design case as default, the SI and US unit sets, and the class catalog.
TEST(Schema, ANewWorkspaceHasItsRootFolderAndTheDesignCase) {
    test_support::TempDir dir;
    auto store = WorkspaceStore::Create(dir / "new.vxws", "Fresh Plant", kAuthor);
    ObjectRecord root = store->Objects().Get(store->RootFolder());
    EXPECT_EQ(root.className, "Folder");
    EXPECT_EQ(root.name, "Fresh Plant");
    EXPECT_EQ(root.owner, kAuthor.user);
    EXPECT_EQ(store->Cases().Default().name, "Design");
    EXPECT_EQ(store->Units().UnitSetNames(), (std::vector<std::string>{"SI", "US"}));
    EXPECT_TRUE(store->Classes().Find("CentrifugalPump"));
}

} // namespace
} // namespace workspace_server
