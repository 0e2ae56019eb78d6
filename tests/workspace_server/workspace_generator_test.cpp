/*
 * Checks GenerateWorkspace, which writes a new workspace file filled with generated objects,
 * folders and attribute values and returns counts of what it made. The first test compares that
 * report with what a reopened store finds. The second covers a refused size and an existing target
 * file.
 */
#include "tests/workspace_server/workspace_fixture.h"
#include "workspace_server/sample/workspace_generator.h"

#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using testing::CodeOf;

TEST(WorkspaceGenerator, MakesTheObjectsAndFoldersAsked) {
    test_support::TempDir dir;
    GeneratorOptions options;
    options.folderSize = 300;
    // With folderSize 300, the 1000 grouped members split into ceil(1000 / 300) = 4 groups of 300,
    // 300, 300 and 100.
    GeneratorReport report = GenerateWorkspace(dir / "gen.vxws", 2000, 1000, options);
    EXPECT_EQ(report.objects, 2000);
    EXPECT_EQ(report.folders, 2 + 4); // the two top folders and 1000 objects in groups of 300
    EXPECT_EQ(report.values, 6000);

    auto store = WorkspaceStore::Open(dir / "gen.vxws");
    // Counts the 2000 objects and 6 folders plus one further object.
    EXPECT_EQ(store->Objects().Count(), 1 + 2000 + 6);
    auto top = store->Folders().Members(store->RootFolder());
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(store->Folders().CountMembers(top[0].oid), 1000);
    auto groups = store->Folders().Members(top[1].oid);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(store->Folders().CountMembers(groups[0].oid), 300);
    EXPECT_EQ(store->Folders().CountMembers(groups[3].oid), 100);
    // The report's value count must equal the rows actually in attribute_values.
    EXPECT_EQ(store->GetDatabase().QueryInt64("SELECT COUNT(*) FROM attribute_values"), 6000);
    ObjectRecord first = store->Folders().Members(top[0].oid)[0];
    EXPECT_EQ(first.name, "P-000001");
    EXPECT_EQ(first.className, "CentrifugalPump");
}

TEST(WorkspaceGenerator, RefusesImpossibleSizesAndExistingFiles) {
    test_support::TempDir dir;
    // A second count (11) larger than the object count (10) is refused with E_INVALIDARG before
    // any file is written.
    EXPECT_EQ(CodeOf([&] { GenerateWorkspace(dir / "a.vxws", 10, 11); }), E_INVALIDARG);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.vxws"));
    GenerateWorkspace(dir / "b.vxws", 10, 10);
    // Generating onto an existing file fails rather than overwriting it.
    EXPECT_EQ(CodeOf([&] { GenerateWorkspace(dir / "b.vxws", 10, 10); }), STG_E_FILEALREADYEXISTS);
}

} // namespace
} // namespace workspace_server
