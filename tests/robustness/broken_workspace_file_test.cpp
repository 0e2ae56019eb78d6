/*
 * Checks that a damaged or foreign workspace file fails to open with a one-line message that names
 * the file and says what is wrong, and that the attempt changes neither the file nor the names
 * beside it. Each case takes the demo seed's bytes, breaks them by one recipe and writes them
 * where the catalog keeps the workspace. It then opens the file through the connector, the
 * workspace object or the catalog. The catalog throws StorageError, while the other two return a
 * failure code and leave error info. A separate test reads a damaged page through a store opened
 * directly on the file.
 */
#include "platform/error_info.h"
#include "tests/robustness/database_snapshot.h"
#include "tests/support/demo_seed.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/model/workspace_catalog.h"
#include "workspace_server/services/core/embedded_connector.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/storage/storage_error.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace workspace_server;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// The catalog's name for the workspace: PathOf turns it into the file path, so all three open
// paths reach the same file.
constexpr const char* kBrokenName = "Broken Plant";

std::size_t PageSize(const std::string& database) {
    auto high = static_cast<unsigned char>(database[16]);
    auto low = static_cast<unsigned char>(database[17]);
    std::size_t size = high * 256u + low;
    // The page size is a big-endian two-byte field at offset 16 of the SQLite header, where the
    // value 1 stands for 65536, which does not fit in two bytes.
    return size == 1 ? 65536 : size;
}

std::string ZeroFilled(std::string bytes, std::size_t from, std::size_t count) {
    // The length is kept: `count` bytes from `from` are overwritten with zeros, not removed.
    bytes.replace(from, count, count, '\0');
    return bytes;
}

// Another program's SQLite file, given the workspace extension.
std::string ForeignDatabase(const fs::path& folder) {
    fs::path file = folder / "notes.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // A real SQLite database with a table of its own, so the file has a valid header but none of a
    // workspace's content.
    sqlite3_exec(db,
                 "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT);"
                 "INSERT INTO notes (text) VALUES ('call the vendor');"
                 "PRAGMA user_version = 3;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = robustness::FileBytes(file);
    // The scratch file is removed, and only its bytes are written under the workspace's name.
    fs::remove(file);
    return bytes;
}

// A damaged workspace file: how it is made from a good one, and what the message says.
struct BrokenFile {
    const char* name;
    std::function<std::string(const std::string& good, const fs::path& scratch)> make;
    const char* expectedText;
};

const std::vector<BrokenFile>& BrokenFiles() {
    // Each recipe is paired with the phrase the message must contain: empty and foreign files hold
    // no workspace, plain text is not a database, and cut or zeroed databases are damaged.
    static const std::vector<BrokenFile> files = {
        {"Empty", [](const std::string&, const fs::path&) { return std::string(); },
         "holds no workspace"},
        {"TextFile",
         [](const std::string&, const fs::path&) {
             return std::string("Minutes of the design review\nP-101A: check the seal.\n");
         },
         "is not a database"},
        {"CutInsideTheHeader",
         [](const std::string& good, const fs::path&) { return good.substr(0, 60); }, "is damaged"},
        {"OnlyTheFirstPage",
         [](const std::string& good, const fs::path&) { return good.substr(0, PageSize(good)); },
         "is damaged"},
        {"CutToHalf",
         [](const std::string& good, const fs::path&) {
             return good.substr(0, good.size() / 2 / PageSize(good) * PageSize(good));
         },
         "is damaged"},
        {"LastPageMissing",
         [](const std::string& good, const fs::path&) {
             return good.substr(0, good.size() - PageSize(good));
         },
         "is damaged"},
        {"CutMidPage",
         [](const std::string& good, const fs::path&) {
             // Half the size plus 1000 bytes ends inside a page, unlike CutToHalf, which ends on a
             // page boundary.
             return good.substr(0, good.size() / 2 + 1000);
         },
         "is damaged"},
        {"ZeroFilledInTheMiddle",
         [](const std::string& good, const fs::path&) {
             std::size_t page = PageSize(good);
             // Eight pages are zeroed from the page boundary at or below the middle, which is
             // 32768 bytes with 4096-byte pages.
             return ZeroFilled(good, good.size() / 2 / page * page, 8 * page);
         },
         "is damaged"},
        {"SecondPageZeroFilled",
         [](const std::string& good, const fs::path&) {
             return ZeroFilled(good, PageSize(good), PageSize(good));
         },
         "is damaged"},
        {"AnotherProgramsDatabase",
         [](const std::string&, const fs::path& scratch) { return ForeignDatabase(scratch); },
         "holds no workspace"},
    };
    return files;
}

// The ways the client opens a workspace file.
enum class OpenPath { Connector, WorkspaceObject, Catalog };

class BrokenWorkspaceFile : public ::testing::TestWithParam<std::tuple<BrokenFile, OpenPath>> {
protected:
    void SetUp() override {
        // Workspaces and scratch are separate folders, so the foreign recipe's temporary file
        // never sits beside the workspace file.
        fs::create_directories(dir / "workspaces");
        fs::create_directories(dir / "scratch");
        catalog =
            std::make_shared<WorkspaceCatalog>(dir / "workspaces", test_support::DemoAuthor());
        file = catalog->PathOf(kBrokenName);
        const BrokenFile& broken = std::get<0>(GetParam());
        robustness::WriteFileBytes(
            file, broken.make(robustness::FileBytes(test_support::DemoSeed()), dir / "scratch"));
    }

    // Opens the file the chosen way; answers the failure code and the message.
    HRESULT Open(std::string& message) {
        auto workspace = std::make_shared<EmbeddedWorkspace>();
        // The result starts as a failure code and becomes success only if an open reports it.
        HRESULT result = E_FAIL;
        switch (std::get<1>(GetParam())) {
        case OpenPath::Connector:
            result = EmbeddedConnector(catalog).OpenNamed(workspace, kBrokenName);
            break;
        case OpenPath::WorkspaceObject:
            workspace->Bind(file, kBrokenName);
            result = workspace->Open();
            break;
        case OpenPath::Catalog:
            try {
                // Only the catalog path reports through an exception, and on success it returns at
                // once without reading error info.
                catalog->Open(kBrokenName);
                return S_OK;
            } catch (const StorageError& error) {
                message = error.what();
                return error.Code();
            }
        }
        // The connector and workspace-object paths leave their message in the platform error info;
        // when there is none, the message is empty and the substring checks fail.
        auto info = platform::GetErrorInfo();
        message = info ? info->Description() : std::string();
        // The workspace is closed whatever the result, before the test reads the file and its
        // neighbours again.
        workspace->Close();
        return result;
    }

    test_support::TempDir dir;
    std::shared_ptr<WorkspaceCatalog> catalog;
    fs::path file;
};

TEST_P(BrokenWorkspaceFile, OpeningFailsNamingTheFileAndLeavesItAsItWas) {
    // Bytes and neighbouring names are captured after SetUp, so the comparison is with the damaged
    // file, not the good seed.
    std::string bytes = robustness::FileBytes(file);
    std::vector<std::string> beside = robustness::FilesBeside(file);
    std::string message;
    EXPECT_TRUE(Failed(Open(message)));
    EXPECT_THAT(message, HasSubstr(file.string()));
    EXPECT_THAT(message, HasSubstr(std::get<0>(GetParam()).expectedText));
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line for a message box";
    EXPECT_TRUE(robustness::FileBytes(file) == bytes) << "the file was modified";
    // No file named after the workspace may appear or disappear, such as a journal.
    EXPECT_EQ(robustness::FilesBeside(file), beside);
}

// The case's name: the broken file and the way it is opened.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<BrokenFile, OpenPath>>& tested) {
    // The array is indexed by the OpenPath value, so its order must match the enum's declaration.
    static const char* const kPaths[] = {"Connector", "WorkspaceObject", "Catalog"};
    return std::string(std::get<0>(tested.param).name) + "Through" +
           kPaths[static_cast<int>(std::get<1>(tested.param))];
}

// Every recipe is crossed with every open path: ten recipes by three paths make thirty cases.
INSTANTIATE_TEST_SUITE_P(Files, BrokenWorkspaceFile,
                         ::testing::Combine(::testing::ValuesIn(BrokenFiles()),
                                            ::testing::Values(OpenPath::Connector,
                                                              OpenPath::WorkspaceObject,
                                                              OpenPath::Catalog)),
                         CaseName);

} // namespace

namespace {

// A connection that skips the whole-file check (a background query's) still names the
// file when it meets a damaged page.
TEST(DamagedWorkspaceInUse, AReadOfADamagedPageNamesTheFile) {
    test_support::TempDir dir;
    fs::path file = dir / "Damaged Plant.vxws";
    std::string good = robustness::FileBytes(test_support::DemoSeed());
    robustness::WriteFileBytes(file,
                               ZeroFilled(good, PageSize(good), good.size() - PageSize(good)));
    SqliteOptions options;
    // The file must already exist; the store may not create one in its place.
    options.createIfMissing = false;
    try {
        // Reading the root folder needs pages past the header, all of which are zeros.
        WorkspaceStore::Open(file, options)->RootFolder();
        ADD_FAILURE() << "a damaged file was read without complaint";
    } catch (const StorageError& error) {
        // The store reports a damaged file with STG_E_INVALIDHEADER.
        EXPECT_EQ(error.Code(), STG_E_INVALIDHEADER);
        EXPECT_THAT(error.what(), HasSubstr("The workspace file " + file.string() + " is damaged"));
    }
}

} // namespace
