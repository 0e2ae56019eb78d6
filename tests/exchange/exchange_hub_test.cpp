#include "tests/support/temp_dir.h"
#include "workspace_server/exchange/exchange_hub.h"
#include "workspace_server/exchange/hub_database.h"
#include "workspace_server/storage/storage_error.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace workspace_server;

// Builds a release with one item for the given source OID, named "P-" plus that OID, so source 10
// gives an item named "P-10"; the package text is stored as given.
NewRelease Sample(const std::string& workspace, Oid source, const std::string& text) {
    NewRelease release;
    release.workspaceId = workspace;
    release.workspaceName = workspace;
    release.discipline = "Piping";
    release.releasedBy = "tester";
    release.releasedAt = "2026-01-02 03:04:05";
    release.packageText = text;
    release.items.push_back({source, 1, "Pump", "P-" + std::to_string(source)});
    return release;
}

class ExchangeHubTest : public ::testing::Test {
protected:
    // A new empty folder for every test, which is why the read-only test can expect the folder to
    // stay empty.
    test_support::TempDir dir;
};

TEST_F(ExchangeHubTest, CatalogueKeepsARollbackJournal) {
    ExchangeHub hub(dir.Path(), ExchangeHub::Access::Write);
    SqliteDatabase catalogue(dir / ExchangeHub::kCatalogueName,
                             HubCatalogueOptions(std::chrono::seconds(1)));
    // "delete" is the rollback-journal mode, as opposed to write-ahead logging.
    EXPECT_EQ(catalogue.QueryText("PRAGMA journal_mode"), "delete");
    // The journal's deletion commits; EXTRA syncs the folder after it.
    EXPECT_EQ(catalogue.QueryInt64("PRAGMA synchronous"), 3);
    // Opening for writing creates the catalogue and gives the hub an id; contrast the read-only
    // case below, where the id stays empty.
    EXPECT_FALSE(hub.Id().empty());
}

TEST_F(ExchangeHubTest, ReleaseKeepsItsPackageWithSizeAndChecksum) {
    ExchangeHub hub(dir.Path(), ExchangeHub::Access::Write);
    HubRelease first = hub.AddRelease(Sample("ws-1", 10, "<VXPackage/>"));
    HubRelease second = hub.AddRelease(Sample("ws-1", 10, "<VXPackage />"));
    HubRelease other = hub.AddRelease(Sample("ws-2", 10, "<VXPackage/>"));
    // The same workspace releasing the same source object again gets the same released OID, while
    // another workspace releasing source 10 gets its own.
    EXPECT_EQ(first.items[0].releasedOid, second.items[0].releasedOid);
    EXPECT_NE(first.items[0].releasedOid, other.items[0].releasedOid);
    std::vector<HubRelease> releases = hub.Releases();
    ASSERT_EQ(releases.size(), 3u);
    // Releases come back in the order they were added, so index 1 is the second release;
    // "<VXPackage />" is 13 bytes.
    EXPECT_EQ(releases[1].packageSize, 13);
    std::string damage;
    // ReadPackage returns the stored text and leaves the damage string for a reason when the file
    // does not check out.
    EXPECT_EQ(hub.ReadPackage(releases[1], damage), "<VXPackage />");
    // The file name comes from the release id: release 2 lives at packages/release-2.vxpkg.
    EXPECT_EQ(hub.PackagePath(2), dir / "packages" / "release-2.vxpkg");
}

TEST_F(ExchangeHubTest, DamagedPackagesAreFound) {
    ExchangeHub hub(dir.Path(), ExchangeHub::Access::Write);
    HubRelease release = hub.AddRelease(Sample("ws-1", 10, "<VXPackage/>"));
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* reason;
    };
    // The cases run in order on the same package file, each replacing the previous damage: first
    // cut to 3 bytes, then rewritten with other bytes, then deleted.
    const Case cases[] = {
        {"truncated", [&] { std::filesystem::resize_file(hub.PackagePath(1), 3); },
         "does not match"},
        {"same size, other bytes",
         [&] { std::ofstream(hub.PackagePath(1), std::ios::trunc) << "<VXPackage-/>"; },
         "does not match"},
        {"missing", [&] { std::filesystem::remove(hub.PackagePath(1)); }, "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        std::string damage;
        EXPECT_FALSE(hub.ReadPackage(release, damage));
        // The reason text must name the kind of damage, so a caller can tell a changed file from a
        // missing one.
        EXPECT_NE(damage.find(c.reason), std::string::npos) << damage;
    }
}

TEST_F(ExchangeHubTest, ReadingAFolderWithoutCatalogueWritesNothing) {
    // With read access on a folder that has no catalogue, the hub reports no releases and no id,
    // and creates neither a catalogue nor a packages folder.
    ExchangeHub hub(dir.Path(), ExchangeHub::Access::Read);
    EXPECT_TRUE(hub.Releases().empty());
    EXPECT_TRUE(hub.Id().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// Two processes release into one hub at once: every release commits whole, with its
// package, and the catalogue stays sound.
TEST_F(ExchangeHubTest, ConcurrentReleasesFromTwoProcesses) {
    // 25 releases in each of two processes, so 50 in the hub once both finish.
    constexpr int kReleasesEach = 25;
    std::vector<pid_t> children;
    for (int process = 0; process < 2; ++process) {
        // Each child opens its own hub on the same folder, so both processes contend for the same
        // catalogue and packages folder.
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            int failures = 0;
            try {
                ExchangeHub hub(dir.Path(), ExchangeHub::Access::Write);
                for (int i = 0; i < kReleasesEach; ++i) {
                    // Package sizes vary per release (i = 24 gives 1000 + 888 = 1888 bytes) and
                    // are filled with 'a' or 'b' by process, so a mix-up between packages would
                    // show up as damage.
                    std::string text(1000 + i * 37, static_cast<char>('a' + process));
                    // Source OIDs cycle through 0 to 4, so each process releases each of its five
                    // sources five times.
                    hub.AddRelease(Sample("ws-" + std::to_string(process), i % 5, text));
                }
            } catch (const std::exception&) {
                failures = 1;
            }
            // The child reports through its exit status only; _exit skips atexit handlers and
            // stdio flushing, so the forked copy of the test runner's state does nothing on the
            // way out.
            _exit(failures);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        // A zero exit status means all 25 releases of that child went through without an
        // exception.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ExchangeHub hub(dir.Path(), ExchangeHub::Access::Read);
    SqliteDatabase catalogue(dir / ExchangeHub::kCatalogueName,
                             HubCatalogueOptions(std::chrono::seconds(5)));
    EXPECT_EQ(catalogue.QueryText("PRAGMA integrity_check"), "ok");
    std::vector<HubRelease> releases = hub.Releases();
    ASSERT_EQ(releases.size(), 2u * kReleasesEach);
    for (const HubRelease& release : releases) {
        std::string damage;
        // Every package must still match its catalogue entry after the concurrent writes.
        EXPECT_TRUE(hub.ReadPackage(release, damage)) << release.id << ": " << damage;
        ASSERT_EQ(release.items.size(), 1u);
    }
    // Five source objects per process: five ReleasedOIDs each, never shared.
    EXPECT_EQ(catalogue.QueryInt64("SELECT count(*) FROM released_objects"), 10);
}

} // namespace
