/*
 * Tests WorkspaceCatalog, which maps workspace names to ".vxws" files in one folder. Static checks
 * cover name validation and how DefaultFolder picks that folder from environment variables. The
 * fixture builds a catalog over a temporary folder with a seed function that adds one folder
 * object, so a seeded demo workspace can be told apart from an empty one. Listing an empty folder
 * creates "Demo Plant" once. Create, Open, Exists, CreateDemo and PathOf then act on files in that
 * folder, and their failures are read as StorageError codes through CodeOf.
 */
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace_server/workspace_fixture.h"
#include "workspace_server/model/workspace_catalog.h"

#include <fstream>
#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using test_support::ScopedEnv;
using testing::CodeOf;
using testing::kAuthor;

// A candidate workspace name and whether IsValidName must accept it.
struct NameCase {
    std::string name;
    bool valid;
};

TEST(WorkspaceName, NamesThatCouldLeaveTheFolderAreRefused) {
    // Dots inside a name, quotes, backslashes and non-ASCII letters pass; a leading dot, "..", a
    // slash or a NUL fails. 250 characters is accepted and 251 is refused. The NUL case is built
    // with an explicit length of 8 so the string keeps the bytes after the NUL.
    const NameCase cases[] = {
        {"Demo Plant", true},
        {"Plant 7 – Ünïcødé 日本", true},
        {"O'Neil's \"plant\"", true},
        {"a.b", true},
        {"back\\slash", true},
        {"", false},
        {"..", false},
        {".", false},
        {".hidden", false},
        {"a/b", false},
        {"/etc/passwd", false},
        {"../outside", false},
        {"in..between", false},
        {std::string("nul\0byte", 8), false},
        {std::string(250, 'x'), true},
        {std::string(251, 'x'), false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(WorkspaceCatalog::IsValidName(c.name), c.valid) << c.name;
        if (!c.valid) {
            // Every refused name must also yield a non-empty NameProblem text.
            EXPECT_FALSE(WorkspaceCatalog::NameProblem(c.name).empty());
        }
    }
}

// Precedence: EXPLORER_WORKSPACES_DIR when set and non-empty, else an absolute XDG_DATA_HOME plus
// "explorer/workspaces", else HOME plus ".local/share/explorer/workspaces". Each block holds its
// own ScopedEnv objects, so the three setups are kept apart.
TEST(WorkspaceFolder, TheEnvironmentChoosesTheFolder) {
    {
        ScopedEnv own("EXPLORER_WORKSPACES_DIR", "/srv/workspaces");
        ScopedEnv data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(WorkspaceCatalog::DefaultFolder(), "/srv/workspaces");
    }
    {
        ScopedEnv own("EXPLORER_WORKSPACES_DIR", std::nullopt);
        ScopedEnv data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(WorkspaceCatalog::DefaultFolder(), "/data/explorer/workspaces");
    }
    {
        // An empty EXPLORER_WORKSPACES_DIR counts as unset and a relative XDG_DATA_HOME is passed
        // over, so HOME decides.
        ScopedEnv own("EXPLORER_WORKSPACES_DIR", "");
        ScopedEnv data("XDG_DATA_HOME", "relative/not/allowed");
        ScopedEnv home("HOME", "/home/tester");
        EXPECT_EQ(WorkspaceCatalog::DefaultFolder(),
                  "/home/tester/.local/share/explorer/workspaces");
    }
}

class WorkspaceCatalogTest : public ::testing::Test {
protected:
    // dir is declared before catalog, so it is constructed first and already exists when the
    // catalog's constructor uses it.
    WorkspaceCatalogTest() : catalog(dir / "workspaces", kAuthor, SeedMarker) {}

    // Stands for the demo content: the catalog's part is to run it on a new "Demo Plant".
    static void SeedMarker(WorkspaceStore& store) {
        // Calls the namespace-level NewObject, since this class derives from ::testing::Test and
        // not from WorkspaceFixture.
        Oid oid = store.Objects().Create(NewObject("Folder", "Seeded"), kAuthor);
        store.Folders().Add(store.RootFolder(), oid);
    }

    // Names of everything directly in the catalog's folder, sorted because directory_iterator
    // gives no fixed order.
    std::vector<std::string> FilesInFolder() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(catalog.Folder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test_support::TempDir dir;
    WorkspaceCatalog catalog;
};

TEST_F(WorkspaceCatalogTest, AnEmptyFolderGetsTheDemoWorkspace) {
    // The first List on an empty folder creates the demo, as the single file "Demo Plant.vxws"
    // shows.
    EXPECT_EQ(catalog.List(), (std::vector<std::string>{"Demo Plant"}));
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"Demo Plant.vxws"}));
    auto demo = catalog.Open("Demo Plant");
    EXPECT_EQ(demo->Name(), "Demo Plant");
    auto top = demo->Folders().Members(demo->RootFolder());
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].name, "Seeded");
    // Listing again makes nothing new.
    EXPECT_EQ(catalog.List(), (std::vector<std::string>{"Demo Plant"}));
}

TEST_F(WorkspaceCatalogTest, AFolderWithWorkspacesGetsNoDemo) {
    catalog.Create("Plant B");
    catalog.Create("Plant A");
    // A plain file and a directory whose name ends in ".vxws" are both left out. The names come
    // back sorted even though Plant B was created first.
    std::ofstream(catalog.Folder() / "notes.txt") << "not a workspace";
    std::filesystem::create_directory(catalog.Folder() / "folder.vxws");
    EXPECT_EQ(catalog.List(), (std::vector<std::string>{"Plant A", "Plant B"}));
}

TEST_F(WorkspaceCatalogTest, CreatesOpensAndRefusesDuplicates) {
    {
        auto created = catalog.Create("Unit 7");
        EXPECT_TRUE(created->IsInitialized());
        EXPECT_TRUE(created->Folders().Members(created->RootFolder()).empty());
    }
    EXPECT_TRUE(catalog.Exists("Unit 7"));
    EXPECT_EQ(catalog.Open("Unit 7")->Name(), "Unit 7");
    // Creating an existing name fails with STG_E_FILEALREADYEXISTS. Opening an unknown name fails
    // with STG_E_FILENOTFOUND and must not create the file.
    EXPECT_EQ(CodeOf([&] { catalog.Create("Unit 7"); }), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(CodeOf([&] { catalog.Open("Unit 8"); }), STG_E_FILENOTFOUND);
    EXPECT_FALSE(std::filesystem::exists(catalog.Folder() / "Unit 8.vxws"));
    // No temporary file is left behind.
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"Unit 7.vxws"}));
}

TEST_F(WorkspaceCatalogTest, TheDemoIsCreatedBesideOtherWorkspacesOnRequest) {
    catalog.Create("Plant A");
    EXPECT_EQ(catalog.List(), (std::vector<std::string>{"Plant A"}));
    // Because a workspace already existed, List made no demo. CreateDemo adds it with the same
    // seed, and a second call fails as a duplicate.
    catalog.CreateDemo();
    EXPECT_EQ(catalog.List(), (std::vector<std::string>{"Demo Plant", "Plant A"}));
    auto demo = catalog.Open("Demo Plant");
    auto top = demo->Folders().Members(demo->RootFolder());
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].name, "Seeded");
    EXPECT_EQ(CodeOf([&] { catalog.CreateDemo(); }), STG_E_FILEALREADYEXISTS);
}

TEST_F(WorkspaceCatalogTest, BadNamesNeverBecomePaths) {
    for (const char* name : {"../escape", "/tmp/abs", ".hidden", ""}) {
        // Invalid names fail with STG_E_INVALIDNAME in Create and Open alike, while Exists answers
        // false instead of throwing.
        EXPECT_EQ(CodeOf([&] { catalog.Create(name); }), STG_E_INVALIDNAME) << name;
        EXPECT_EQ(CodeOf([&] { catalog.Open(name); }), STG_E_INVALIDNAME) << name;
        EXPECT_FALSE(catalog.Exists(name));
    }
    // "../escape" would have landed in dir, the parent of the catalog folder, had it become a
    // path.
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.vxws"));
    // A valid name with quotes and a semicolon still maps to a file directly inside the folder.
    std::filesystem::path path = catalog.PathOf("Plant 'x'; DROP");
    EXPECT_EQ(path.parent_path(), catalog.Folder());
}

TEST_F(WorkspaceCatalogTest, AFileThatHoldsNoWorkspaceIsNotOpened) {
    std::filesystem::create_directories(catalog.Folder());
    // 4096 bytes of 'x' under a workspace file name must be rejected at the header with
    // STG_E_INVALIDHEADER.
    std::ofstream(catalog.Folder() / "Broken.vxws") << std::string(4096, 'x');
    EXPECT_EQ(CodeOf([&] { catalog.Open("Broken"); }), STG_E_INVALIDHEADER);
}

TEST_F(WorkspaceCatalogTest, AFailedDemoLeavesNoFile) {
    // The seed throws, so the demo creation that List triggers on this empty folder fails.
    WorkspaceCatalog failing(dir / "failing", kAuthor,
                             [](WorkspaceStore&) { throw StorageError(E_FAIL, "seed failed"); });
    // The seed's E_FAIL reaches the caller of List unchanged.
    EXPECT_EQ(CodeOf([&] { failing.List(); }), E_FAIL);
    // std::filesystem::is_empty throws for a missing path, so this also requires that the folder
    // was created. Nothing may remain in it after the failure.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "failing"));
}

} // namespace
} // namespace workspace_server
