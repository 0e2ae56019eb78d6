/*
 * Checks ToolStore's loading and saving of tool entries, kept in the product settings under
 * Tools\N keys. On load, the store seeds default tools when the stored install date differs from
 * the product's, picking only defaults found as executable files on PATH. It then reads entries
 * from index 0 up to the first missing index and sorts them into menu tools and retired ones by
 * their Enabled value. Save rewrites the whole list and stamps the install date.
 */
#include "platform/settings_backend.h"
#include "shell/tool_store.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/services/core/embedded_product_locator.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using workspace_server::EmbeddedProductSettings;

// The product's settings in a temporary settings file, with a $PATH that holds only the
// programs a test puts there (never run: the defaults are only looked up).
class ToolStoreTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the ScopedEnv values for both settings files and PATH
    // are already set when the default backend is reset. TearDown resets it again so that a later
    // test does not keep this test's files.
    void SetUp() override {
        platform::SettingsBackend::ResetDefault();
        std::filesystem::create_directories(dir / "bin");
        std::filesystem::create_directories(dir / "workspaces");
    }
    void TearDown() override { platform::SettingsBackend::ResetDefault(); }

    void InstallProgram(const std::string& name) {
        std::filesystem::path file = dir / "bin" / name;
        std::ofstream(file) << "#!/bin/sh\n";
        // owner_all makes the file executable, which seeding requires; the script itself is never
        // run.
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }

    void WriteEntry(int index, const CTool& tool, const char* enabled) {
        std::string entry = "Tools\\" + std::to_string(index);
        settings->SetValue(entry, "MenuName", tool.menuText);
        settings->SetValue(entry, "PathName", tool.command);
        settings->SetValue(entry, "Arguments", tool.arguments);
        settings->SetValue(entry, "Directory", tool.initialDirectory);
        // A null enabled argument leaves the value out, which a load reads as a menu tool.
        if (enabled) {
            settings->SetValue(entry, "Enabled", enabled);
        }
    }

    void StampCurrentInstall() {
        settings->SetValue("Tools", ToolStore::kInstallDateValue,
                           EmbeddedProductSettings::kInstallDateTime);
    }

    std::string Stored(const std::string& key, const std::string& name) {
        std::string value = "<missing>";
        settings->GetValue(key, name, value);
        return value;
    }

    std::vector<std::string> Entries() {
        std::vector<std::string> names;
        settings->GetSubkeys("Tools", names);
        return names;
    }

    test_support::TempDir dir;
    test_support::ScopedEnv userFile{platform::SettingsBackend::kUserFileVariable,
                                     (dir / "settings.db").string()};
    test_support::ScopedEnv machineFile{platform::SettingsBackend::kMachineFileVariable,
                                        (dir / "machine.db").string()};
    test_support::ScopedEnv path{"PATH", (dir / "bin").string()};
    // These are declared after the ScopedEnv members, so the settings and the store are created
    // with the test environment already in place.
    std::shared_ptr<IVXProductSettings> settings =
        std::make_shared<EmbeddedProductSettings>(dir / "workspaces");
    ToolStore store{settings};
};

const CTool kEditor{"Editor", "/usr/bin/editor", "$(Moniker)", ""};
const CTool kShell{"Shell", "/bin/sh", "-c true", "/tmp"};
const CTool kOld{"Old Viewer", "oldview", "", ""};

TEST_F(ToolStoreTest, FirstLoadSeedsTheDefaultsThisMachineHas) {
    InstallProgram("x-terminal-emulator");
    InstallProgram("sqlitebrowser"); // but no xdg-open
    ToolLists lists = store.Load();
    const std::string folder = (dir / "workspaces").string();
    // Only the terminal and the database browser are found. The terminal starts in the workspaces
    // folder and the browser receives the moniker. Seeding writes the install date and marks entry
    // 0 enabled.
    EXPECT_EQ(lists.tools, (std::vector<CTool>{{"Terminal", "x-terminal-emulator", "", folder},
                                               {"Browse Workspace Database", "sqlitebrowser",
                                                "-R $(Moniker)", ""}}));
    EXPECT_TRUE(lists.retired.empty());
    EXPECT_EQ(Stored("Tools", ToolStore::kInstallDateValue),
              EmbeddedProductSettings::kInstallDateTime);
    EXPECT_EQ(Stored("Tools\\0", "Enabled"), "True");
}

TEST_F(ToolStoreTest, SeedingSkipsNamesThatCannotBeRun) {
    // A non-executable file and a directory carrying default names are both skipped.
    std::ofstream(dir / "bin" / "xdg-open") << "not executable\n";
    std::filesystem::create_directories(dir / "bin" / "sqlitebrowser");
    InstallProgram("x-terminal-emulator");
    ToolLists lists = store.Load();
    ASSERT_EQ(lists.tools.size(), 1u);
    EXPECT_EQ(lists.tools[0].command, "x-terminal-emulator");
}

TEST_F(ToolStoreTest, SeedsAgainOnlyWhenTheInstallDateDiffers) {
    InstallProgram("xdg-open");
    WriteEntry(0, kEditor, "True");
    StampCurrentInstall();
    EXPECT_EQ(store.Load().tools, std::vector<CTool>{kEditor});

    // A different stamp triggers reseeding. This replaces the stored editor with the only default
    // found, xdg-open, and writes the current stamp again.
    settings->SetValue("Tools", ToolStore::kInstallDateValue, "1999-01-01 00:00:00");
    ToolLists reseeded = store.Load();
    ASSERT_EQ(reseeded.tools.size(), 1u);
    EXPECT_EQ(reseeded.tools[0].command, "xdg-open");
    EXPECT_EQ(Stored("Tools", ToolStore::kInstallDateValue),
              EmbeddedProductSettings::kInstallDateTime);
}

TEST_F(ToolStoreTest, LoadSeparatesRetiredToolsAndStopsAtTheFirstGap) {
    StampCurrentInstall();
    WriteEntry(0, kEditor, "True");
    // Enabled is read without regard to case, so "fALSE" retires the tool. Entry 3 is missing, so
    // entry 4 is never read.
    WriteEntry(1, kOld, "fALSE");
    WriteEntry(2, kShell, nullptr); // no "Enabled": a tool of the menu
    WriteEntry(4, CTool{"Beyond", "beyond", "", ""}, "True");
    ToolLists lists = store.Load();
    EXPECT_EQ(lists.tools, (std::vector<CTool>{kEditor, kShell}));
    EXPECT_EQ(lists.retired, std::vector<CTool>{kOld});
}

TEST_F(ToolStoreTest, SaveKeepsRetiredToolsUnlessAToolTakesTheirMenuText) {
    StampCurrentInstall();
    CTool renamedOld = kShell;
    renamedOld.menuText = "OLD VIEWER";
    const CTool stillRetired{"Other", "other", "", ""};
    // Save takes the menu tools first and the retired ones after. kOld is dropped because a menu
    // tool now has its menu text in different case. stillRetired is written after the two tools,
    // at index 2, with Enabled set to False.
    ASSERT_EQ(store.Save({{kEditor, renamedOld}, {kOld, stillRetired}}), S_OK);

    ToolLists lists = store.Load();
    EXPECT_EQ(lists.tools, (std::vector<CTool>{kEditor, renamedOld}));
    EXPECT_EQ(lists.retired, std::vector<CTool>{stillRetired});
    EXPECT_EQ(Stored("Tools\\2", "Enabled"), "False");

    // Every tool of the menu removed: the retired one stays retired.
    ASSERT_EQ(store.Save({{}, lists.retired}), S_OK);
    lists = store.Load();
    EXPECT_TRUE(lists.tools.empty());
    EXPECT_EQ(lists.retired, std::vector<CTool>{stillRetired});
}

TEST_F(ToolStoreTest, SaveReplacesTheWholeListAndStampsTheInstallDate) {
    ASSERT_EQ(store.Save({{kEditor, kShell, kOld}, {}}), S_OK);
    EXPECT_EQ(Stored("Tools", ToolStore::kInstallDateValue),
              EmbeddedProductSettings::kInstallDateTime);
    ASSERT_EQ(store.Save({{kShell}, {}}), S_OK);
    // Saving a shorter list removes the entries beyond it, which leaves only Tools\0.
    EXPECT_EQ(Entries(), std::vector<std::string>{"0"});
    EXPECT_EQ(store.Load().tools, std::vector<CTool>{kShell});
}

TEST(ToolStoreWithoutSettingsTest, GivesEmptyListsAndRefusesToSave) {
    // Without settings, Load gives empty lists and Save returns E_POINTER.
    ToolStore store(nullptr);
    ToolLists lists = store.Load();
    EXPECT_TRUE(lists.tools.empty());
    EXPECT_TRUE(lists.retired.empty());
    EXPECT_EQ(store.Save({{kEditor}, {}}), E_POINTER);
}

TEST(ToolTest, FromCommandNamesTheToolAfterTheFileWithoutFolderAndExtension) {
    // Only the folder and the last extension are removed, so plant.viewer.sh becomes plant.viewer,
    // and a bare name stays as it is.
    EXPECT_EQ(CTool::FromCommand("/usr/local/bin/plant.viewer.sh"),
              (CTool{"plant.viewer", "/usr/local/bin/plant.viewer.sh", "", ""}));
    EXPECT_EQ(CTool::FromCommand("gedit").menuText, "gedit");
}

} // namespace
