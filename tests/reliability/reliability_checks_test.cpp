/*
 * Tests the checks the crash harness relies on. CheckWorkspaceFile must pass a workspace the write
 * stream left sound and must report each of several planted damages. A seed must reproduce the
 * same workspace. CheckSettingsFile must accept whole and cut-off settings generations and report
 * specific damage. The workspace tests run WriteStream on the fixture's demo workspace. Damage
 * goes in through a separate SQLite connection after the workspace is closed.
 */
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "platform/settings_backend.h"
#include "tests/reliability/settings_generations.h"
#include "tests/reliability/sqlite_reader.h"
#include "tests/reliability/workspace_checks.h"
#include "tests/reliability/write_stream.h"
#include "tests/support/scoped_env.h"
#include "tests/support/workspace_fixture.h"

#include <gtest/gtest.h>

namespace {

using reliability::CheckWorkspaceFile;

// The demo workspace after a stretch of the write stream: pastes, edits, imports, files.
class WorkspaceChecksTest : public test_support::DemoWorkspaceFixture {
protected:
    // The predicate lets calls 1..calls through and stops the stream after that.
    void RunStream(std::uint64_t seed, std::int64_t calls) {
        std::filesystem::create_directories(dir / "scratch");
        reliability::WriteStream stream(embedded, seed, dir / "scratch",
                                        [&](std::int64_t call) { return call <= calls; });
        stream.Run();
    }

    // Runs SQL on a connection of its own with foreign keys off, as damage would.
    void Damage(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        // sqlite3_free is a no-op on null, so this holds whether or not exec failed.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    static bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
        for (const std::string& problem : problems) {
            if (problem.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Keeps checkouts of the stream's files inside the test directory.
    test_support::ScopedEnv checkout{"EXPLORER_CHECKOUT_DIR", (dir / "checkout").string()};
};

TEST_F(WorkspaceChecksTest, ASoundWorkspaceAfterTheStreamPassesEveryCheck) {
    RunStream(7, 60);
    EXPECT_EQ(CheckWorkspaceFile(File()), std::vector<std::string>{});
}

TEST_F(WorkspaceChecksTest, TheSameSeedMakesTheSameWorkspace) {
    // The replay oracle of the crash harness rests on this.
    std::filesystem::copy_file(File(), dir / "twin.vxws");
    auto twin = std::make_shared<workspace_server::EmbeddedWorkspace>();
    twin->Bind(dir / "twin.vxws", "Demo Plant");
    ASSERT_EQ(twin->Open(), S_OK);
    RunStream(11, 40);
    reliability::WriteStream again(twin, 11, dir / "scratch",
                                   [](std::int64_t call) { return call <= 40; });
    again.Run();
    EXPECT_EQ(reliability::WorkspaceFingerprint(File()),
              reliability::WorkspaceFingerprint(dir / "twin.vxws"));
    // A stream that changed nothing would also make equal fingerprints; this rules that out.
    EXPECT_NE(reliability::WorkspaceFingerprint(File()),
              reliability::WorkspaceFingerprint(test_support::DemoSeed()));
    twin->Close();
}

struct DamageCase {
    const char* name;
    const char* sql;
    const char* problem;
};

class WorkspaceDamageTest : public WorkspaceChecksTest,
                            public ::testing::WithParamInterface<DamageCase> {};

TEST_P(WorkspaceDamageTest, IsFound) {
    // 80 calls leave the files, folder members and history the damage statements need. The check
    // before the damage ensures any problem found comes from the damage.
    RunStream(3, 80);
    // Closed before another connection writes to the file.
    embedded->Close();
    ASSERT_EQ(CheckWorkspaceFile(File()), std::vector<std::string>{});
    Damage(GetParam().sql);
    std::vector<std::string> problems = CheckWorkspaceFile(File());
    EXPECT_TRUE(Mentions(problems, GetParam().problem)) << ::testing::PrintToString(problems);
}

// Each case pairs an SQL change with a substring that must appear among the problems. For example,
// ChunkMissing deletes chunk 0 of the lowest oid that has a chunk 1, and "out of place" must
// appear.
INSTANTIATE_TEST_SUITE_P(
    Checks, WorkspaceDamageTest,
    ::testing::Values(
        DamageCase{"ChunkMissing",
                   "DELETE FROM file_chunks WHERE position = 0 AND oid = (SELECT MIN(oid) FROM "
                   "file_chunks WHERE position = 1)",
                   "out of place"},
        DamageCase{"LastChunkMissing",
                   "DELETE FROM file_chunks WHERE (oid, position) = (SELECT oid, MAX(position) "
                   "FROM file_chunks GROUP BY oid LIMIT 1)",
                   "bytes"},
        DamageCase{"ChunkBytesChanged",
                   "UPDATE file_chunks SET data = zeroblob(length(data)) WHERE position = 0 AND "
                   "oid = (SELECT MIN(oid) FROM files)",
                   "SHA-256"},
        DamageCase{"MemberOfNoObject",
                   "INSERT INTO folder_members VALUES ((SELECT MIN(folder_oid) FROM "
                   "folder_members), 2000000000, 999999)",
                   "missing object"},
        DamageCase{"ValueWithoutItsHistory",
                   "UPDATE attribute_values SET data = 'not from history' WHERE (oid, "
                   "attribute_id, case_id) IN (SELECT oid, attribute_id, case_id FROM history "
                   "WHERE application = 'ReliabilityWriter' AND element_index IS NULL) AND "
                   "element_index = -1",
                   "history says"}),
    [](const auto& param) { return std::string(param.param.name); });

class SettingsChecksTest : public ::testing::Test {
protected:
    // Reset before and after each test because each test points the settings at its own temporary
    // file.
    void SetUp() override { platform::SettingsBackend::ResetDefault(); }
    void TearDown() override { platform::SettingsBackend::ResetDefault(); }

    test_support::TempDir dir;
    test_support::ScopedEnv settings{"EXPLORER_SETTINGS_FILE", (dir / "settings.db").string()};
};

TEST_F(SettingsChecksTest, AWholeGenerationPasses) {
    reliability::WriteSettingsGeneration(6);
    reliability::WriteSettingsGeneration(7);
    EXPECT_EQ(reliability::CheckSettingsFile(dir / "settings.db", 7), std::vector<std::string>{});
    // Generation 8 counted as begun while 7 is stored: a cut-off generation is accepted.
    EXPECT_EQ(reliability::CheckSettingsFile(dir / "settings.db", 8), std::vector<std::string>{})
        << "generation 8 began but was cut off";
}

TEST_F(SettingsChecksTest, DamageIsFound) {
    struct Damage {
        std::function<void()> apply;
        std::uint32_t lastStarted;
        std::string problem;
    };
    // Each case rewrites generation 7, applies one change and expects exactly one matching
    // problem. The last case changes nothing but claims generation 9 began, two past the stored 7.
    const std::vector<Damage> damages = {
        {[] { WriteSettingNumber("Reliability\\List\\1", "Generation", 5); }, 7, "entry 1"},
        {[] { WriteSettingNumber("Reliability\\Pair", "Second", 4); }, 7, "pair differs"},
        {[] { DeleteSettingsTree(SettingsKeyPath("Reliability\\List"), "3"); }, 7, "3 entries"},
        {[] {}, 9, "after generation 9"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.problem);
        reliability::WriteSettingsGeneration(7);
        damage.apply();
        std::vector<std::string> problems =
            reliability::CheckSettingsFile(dir / "settings.db", damage.lastStarted);
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        EXPECT_NE(problems.front().find(damage.problem), std::string::npos) << problems.front();
    }
}

} // namespace
