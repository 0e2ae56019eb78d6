/*
 * Checks the folder store's membership rules: members list in insertion order, and an object can
 * sit in several containers but only once in each. It also checks that removal leaves the object
 * itself and that only folders and pipes accept members. Further tests cover refused cycles,
 * all-or-nothing batch adds and the listing speed of a 50,000-member folder. Before each test the
 * fixture files two new, empty folders a and b under the workspace root.
 */
#include "tests/workspace_server/workspace_fixture.h"
#include "workspace_server/sample/workspace_generator.h"

#include <chrono>
#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using testing::CodeOf;
using testing::kAuthor;

class FolderStoreTest : public testing::WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        a = NewObject("Folder", "A");
        b = NewObject("DocumentFolder", "B");
        store->Folders().Add(store->RootFolder(), std::vector<Oid>{a, b});
    }

    // Lists member names in the order Members returns them, which the tests compare with the order
    // of adding.
    std::vector<std::string> Names(Oid folder) {
        std::vector<std::string> names;
        for (const ObjectRecord& record : store->Folders().Members(folder)) {
            names.push_back(record.name);
        }
        return names;
    }

    Oid a = 0, b = 0;
};

TEST_F(FolderStoreTest, MembersKeepTheOrderTheyWereAddedIn) {
    for (const char* name : {"P-3", "P-1", "P-2"}) {
        store->Folders().Add(a, NewObject("CentrifugalPump", name));
    }
    EXPECT_EQ(Names(a), (std::vector<std::string>{"P-3", "P-1", "P-2"}));
    EXPECT_EQ(store->Folders().CountMembers(a), 3);
}

TEST_F(FolderStoreTest, AnObjectCanBeInSeveralFolders) {
    Oid pump = NewObject("CentrifugalPump", "P-1");
    store->Folders().Add(a, pump);
    store->Folders().Add(b, pump);
    store->Folders().Add(a, pump); // already there: stays where it is
    EXPECT_EQ(store->Folders().ContainersOf(pump), (std::vector<Oid>{a, b}));
    EXPECT_EQ(store->Folders().CountMembers(a), 1);
}

TEST_F(FolderStoreTest, RemovalKeepsTheObject) {
    Oid first = NewObject("Tank", "T-1");
    Oid second = NewObject("Tank", "T-2");
    store->Folders().Add(a, std::vector<Oid>{first, second});
    store->Folders().Add(b, first);
    // Remove reports whether a membership was taken away, so removing the same pair a second time
    // returns false.
    EXPECT_TRUE(store->Folders().Remove(a, first));
    EXPECT_FALSE(store->Folders().Remove(a, first));
    EXPECT_TRUE(store->Objects().Exists(first));
    EXPECT_EQ(Names(a), (std::vector<std::string>{"T-2"}));
    EXPECT_TRUE(store->Folders().Contains(b, first));
    // Filed again, it goes to the end.
    store->Folders().Add(a, first);
    EXPECT_EQ(Names(a), (std::vector<std::string>{"T-2", "T-1"}));
}

TEST_F(FolderStoreTest, SubFoldersAreTheMembersDerivedFromFolderBase) {
    Oid sub = NewObject("RetrievableFolder", "Sub");
    store->Folders().Add(a, NewObject("Tank", "T-1"));
    store->Folders().Add(a, sub);
    store->Folders().Add(a, NewObject("PFD", "PFD-1"));
    // The class filter also takes derived classes, and the lowercase "document" is still expected
    // to match one member. An unknown class name gives an empty list rather than an error.
    auto folders = store->Folders().Members(a, "FolderBase");
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].oid, sub);
    EXPECT_EQ(folders[0].className, "RetrievableFolder");
    EXPECT_EQ(store->Folders().Members(a, "document").size(), 1u);
    EXPECT_TRUE(store->Folders().Members(a, "NoSuchClass").empty());
}

TEST_F(FolderStoreTest, OnlyFoldersAndPipesHoldObjects) {
    Oid tank = NewObject("Tank", "T-1");
    Oid pipe = NewObject("Pipe", "100-P-001-150-A1");
    Oid spool = NewObject("PipeSpool", "SP-1");
    // The container must be a folder or pipe, otherwise the call is an invalid argument. An
    // unknown container is also an invalid argument, while an unknown member is not found.
    EXPECT_EQ(CodeOf([&] { store->Folders().Add(tank, spool); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { store->Folders().Add(pipe, spool); }), S_OK);
    EXPECT_EQ(CodeOf([&] { store->Folders().Add(a, 424242); }), DB_E_NOTFOUND);
    EXPECT_EQ(CodeOf([&] { store->Folders().Add(424242, tank); }), E_INVALIDARG);
}

TEST_F(FolderStoreTest, AFolderCannotEndUpInsideItself) {
    Oid inner = NewObject("Folder", "Inner");
    store->Folders().Add(a, inner);
    // Adding a folder to itself, to one of its own members, or adding the root below a folder
    // would close a cycle and is refused.
    EXPECT_EQ(CodeOf([&] { store->Folders().Add(a, a); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { store->Folders().Add(inner, a); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { store->Folders().Add(inner, store->RootFolder()); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { store->Folders().Add(b, inner); }), S_OK); // a second parent is fine
    // The refused adds must leave no membership behind.
    EXPECT_TRUE(store->Folders().Members(inner).empty());
}

TEST_F(FolderStoreTest, AFailedBatchAddsNothing) {
    Oid tank = NewObject("Tank", "T-1");
    // The batch holds one valid object and one unknown OID; the whole call fails, and the valid
    // object must not be filed.
    EXPECT_EQ(CodeOf([&] {
                  store->Folders().Add(a, std::vector<Oid>{tank, 424242});
              }),
              DB_E_NOTFOUND);
    EXPECT_FALSE(store->Folders().Contains(a, tank));
}

TEST(LargeFolder, FiftyThousandMembersListInWellUnderASecond) {
    test_support::TempDir dir;
    GenerateWorkspace(dir / "large.vxws", 50000, 50000);
    auto store = WorkspaceStore::Open(dir / "large.vxws");
    std::vector<ObjectRecord> roots = store->Folders().Members(store->RootFolder());
    ASSERT_FALSE(roots.empty());
    // The first root member is taken as the folder holding 50,000 members; the size check below
    // fails if it is not.
    Oid largest = roots.front().oid;

    auto started = std::chrono::steady_clock::now();
    std::vector<ObjectRecord> members = store->Folders().Members(largest);
    auto listing = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(members.size(), 50000u);
    EXPECT_EQ(members.front().name, "P-000001");
    EXPECT_FALSE(members.back().className.empty());
    // About 0.1 s on the build machine; the bound leaves room for a loaded CI runner.
    EXPECT_LT(listing, std::chrono::seconds(1));

    CaseId design = store->Cases().Get("Design").id;
    started = std::chrono::steady_clock::now();
    // Reading one attribute for every member in a single call must also stay under a second for
    // the design case.
    auto pressures = store->Attributes().ValuesOfMembers(largest, "DesignPressure", design);
    auto column = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(pressures.size(), 50000u);
    EXPECT_LT(column, std::chrono::seconds(1));
}

} // namespace
} // namespace workspace_server
