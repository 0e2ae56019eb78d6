/*
 * Checks that a plain file the server writes over an earlier good copy is either written whole or
 * left untouched when the file cannot grow far enough. Each writer first writes once without a
 * limit to learn the file's size. Then, for each limit, it puts the earlier bytes back and writes
 * again under ScopedFileSizeLimit. It expects STG_E_MEDIUMFULL, a "disk is full" message, the
 * earlier bytes, no other file in the folder and an unchanged workspace. A last write without a
 * limit must succeed again.
 */
#include "tests/robustness/database_snapshot.h"
#include "tests/robustness/workspace_copy.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/packages/embedded_package_service.h"
#include "workspace_server/services/documents/embedded_file_services.h"
#include "workspace_server/storage/storage_error.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

using namespace workspace_server;
using robustness::WorkspaceCopy;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

constexpr const char* kEarlierBytes = "the earlier, good copy of the file";

// A plain file the server writes over an earlier good one: what it writes and where.
struct FileWriter {
    const char* name;
    std::function<void(WorkspaceCopy&)> prepare;
    std::function<HRESULT(WorkspaceCopy&, const fs::path& target)> write;
};

FileWriter FetchWriter() {
    return {"FetchOverAnEarlierCopy",
            [](WorkspaceCopy& copy) {
                robustness::WriteFileBytes(copy.Beside("Datasheet.bin"),
                                           std::string(3 * 1024 * 1024, 'd'));
                // AddFile stores the 3 MiB file and sets preparedOid, which the write step later
                // fetches into the target.
                ASSERT_EQ(EmbeddedFileServices().AddFile(copy.Beside("Datasheet.bin").string(), 0,
                                                         copy.workspace, copy.preparedOid),
                          S_OK);
            },
            [](WorkspaceCopy& copy, const fs::path& target) {
                return EmbeddedFileServices().GetFile(copy.preparedOid, 0, target.string(),
                                                      copy.workspace);
            }};
}

platform::VariantArray ExportToFile(const fs::path& target) {
    platform::VariantArray options(1);
    // Positions 1 up to kPackageFile - 1 get empty variants, so the path appended after them sits
    // at kPackageFile as the loop counts positions.
    for (std::int32_t position = 1; position < kPackageFile; ++position) {
        options.Append(platform::Variant());
    }
    options.Append(platform::Variant(target.string()));
    return options;
}

FileWriter PackageExportWriter() {
    return {"PackageExportOverAnEarlierPackage", [](WorkspaceCopy&) {},
            [](WorkspaceCopy& copy, const fs::path& target) {
                EmbeddedPackageService exporter;
                // The package holds every member of the folder "Area 100 Feed", found afresh on
                // each write.
                for (Oid oid : copy.Store().Folders().MemberOids(copy.OidOf("Area 100 Feed"))) {
                    exporter.AddObject(oid);
                }
                std::string text;
                return exporter.Export(copy.workspace, ExportToFile(target), "", text);
            }};
}

class PlainFileOnFullDisk : public ::testing::TestWithParam<FileWriter> {
protected:
    void SetUp() override {
        fs::create_directories(out);
        ASSERT_EQ(copy.Open(), S_OK) << robustness::TakeErrorText();
        GetParam().prepare(copy);
    }

    // The names in the target's folder.
    std::set<std::string> NamesInOut() {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(out)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    test_support::TempDir dir;
    fs::path out = dir / "out";
    fs::path target = out / "result.out";
    // Members are built in declaration order, so dir exists before out, target and the workspace
    // copy placed inside it.
    WorkspaceCopy copy{dir / "Demo Plant.vxws"};
};

TEST_P(PlainFileOnFullDisk, AFailedWriteLeavesTheEarlierFileWhole) {
    ASSERT_EQ(GetParam().write(copy, target), S_OK) << robustness::TakeErrorText();
    std::string written = robustness::FileBytes(target);
    // Above 8192 bytes the limits 4096 and half the size both fall short of the whole file. For
    // the 3 MiB fetch the limits are 0, 1, 4096, 1572864 and 3145727.
    ASSERT_GT(written.size(), 8192u);
    std::string before = robustness::ContentDigest(copy.file);
    for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, written.size() / 2,
                              written.size() - 1}) {
        SCOPED_TRACE("the file may grow to " + std::to_string(limit) + " bytes");
        // Each attempt starts from the same earlier bytes, so the check below compares against
        // known content.
        robustness::WriteFileBytes(target, kEarlierBytes);
        HRESULT result = E_FAIL;
        {
            // The limit ends with this scope, before the checks below read the target and the
            // workspace.
            test_support::ScopedFileSizeLimit nearlyFull(limit);
            result = GetParam().write(copy, target);
        }
        EXPECT_EQ(result, STG_E_MEDIUMFULL);
        EXPECT_THAT(robustness::TakeErrorText(), HasSubstr("disk is full"));
        EXPECT_EQ(robustness::FileBytes(target), kEarlierBytes);
        // Only result.out may be in the folder, so a failed write must leave no partial or
        // temporary file beside it.
        EXPECT_EQ(NamesInOut(), std::set<std::string>{"result.out"});
        EXPECT_EQ(robustness::ContentDigest(copy.file), before);
    }
    ASSERT_EQ(GetParam().write(copy, target), S_OK) << robustness::TakeErrorText();
    // A package names the moment of its export, so only its size is compared.
    std::string rewritten = robustness::FileBytes(target);
    EXPECT_NEAR(static_cast<double>(rewritten.size()), static_cast<double>(written.size()), 64);
}

INSTANTIATE_TEST_SUITE_P(Writers, PlainFileOnFullDisk,
                         ::testing::Values(FetchWriter(), PackageExportWriter()),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
