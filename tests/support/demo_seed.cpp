/*
 * Builds the demo workspace file that tests copy. WriteDemoSeed builds it next to the target under
 * a ".partial" name and renames it only after the store is closed. DemoSeed reuses a file named by
 * EXPLORER_TEST_DEMO_SEED when that file exists, and otherwise builds one once per process.
 */
#include "tests/support/demo_seed.h"

#include "tests/support/temp_dir.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/services/core/embedded_workspace.h"

#include <cstdlib>

namespace test_support {

workspace_server::ChangeAuthor DemoAuthor() {
    return {workspace_server::CurrentLoginName(), "Explorer",
            workspace_server::CurrentComputerName()};
}

void WriteDemoSeed(const std::filesystem::path& file) {
    std::filesystem::path partial = file;
    partial += ".partial";
    // Clears a leftover partial file from an earlier run so that Create starts from nothing.
    std::filesystem::remove(partial);
    {
        auto store = workspace_server::WorkspaceStore::Create(partial, "Demo Plant", DemoAuthor());
        workspace_server::SeedDemoPlant(*store, DemoAuthor());
    } // closing the store folds its log into the file, so the file alone is the workspace
    std::filesystem::rename(partial, file);
}

const std::filesystem::path& DemoSeed() {
    static const std::filesystem::path seed = [] {
        const char* written = std::getenv("EXPLORER_TEST_DEMO_SEED");
        if (written && std::filesystem::exists(written)) {
            return std::filesystem::path(written);
        }
        // Static, so the folder and its file outlive the returned path for the whole process.
        static TempDir folder;
        WriteDemoSeed(folder / "demo.vxws");
        return folder / "demo.vxws";
    }();
    return seed;
}

} // namespace test_support
