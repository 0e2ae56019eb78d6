/*
 * Tests the embedded file services against a demo workspace: adding files from disk, fetching
 * them, and checking them out, in and back. Content is stored in fixed-size chunks with a SHA-256
 * checksum, and each file's name, size and checker-out are mirrored as attributes. The fixture
 * sends working copies to a checkout folder under the test directory through an environment
 * variable. Its Call helper keeps the error document and the message inside it, so a test can
 * check both the code and the text. Lower-level tests cover the errno-to-code mapping, the
 * working-copy location rules, the attribute updates and streaming a file of over a hundred
 * megabytes.
 */
#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/model/file_checksum.h"
#include "workspace_server/model/file_store.h"
#include "workspace_server/services/documents/embedded_file_services.h"
#include "workspace_server/services/documents/file_attributes.h"
#include "workspace_server/services/documents/file_system_error.h"
#include "workspace_server/services/documents/working_copy_location.h"
#include "workspace_server/services/objects/embedded_object_services.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

using namespace workspace_server;
namespace fs = std::filesystem;

namespace {

// The store's chunk size, so chunk counts and boundary cases follow whatever the store uses.
constexpr std::size_t kChunk = FileStore::kChunkSize;
// Another user's login name, used to check a file out as someone else directly in the store.
const std::string kColleague = "a.kowalski";

// Bytes with every byte value, in a pattern that does not repeat at the chunk size.
std::string PatternBytes(std::size_t size, std::size_t offset = 0) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        std::size_t at = offset + i;
        // The at / 251 term shifts the 7-step sequence as the position grows, so position 256
        // gives (1792 + 1) & 0xff = 1, where position 0 gives 0. The offset lets a file built
        // block by block match one built whole.
        bytes[i] = static_cast<char>((at * 7 + at / 251) & 0xff);
    }
    return bytes;
}

void WriteDiskFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Fails the test when the stream cannot be opened or written.
    ASSERT_TRUE(out.good()) << path;
}

std::string ReadDiskFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, hidden ones (temporary files) included.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // The error_code overload makes a missing folder yield an empty list instead of throwing, so
    // tests can assert that nothing was created.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted, so the list compares the same whatever order the directory gives.
    std::sort(names.begin(), names.end());
    return names;
}

class FileServicesTest : public test_support::DemoWorkspaceFixture {
protected:
    // Paths on disk are inside the fixture's test directory.
    fs::path Disk(const std::string& name) { return dir / name; }

    // Adds a file with the given content from disk; answers the new OID.
    Oid AddContent(const std::string& name, std::string_view content) {
        WriteDiskFile(Disk(name), content);
        std::int32_t oid = 0;
        EXPECT_EQ(services->AddFile(Disk(name).string(), 0, workspace, oid), S_OK) << LastError();
        return oid;
    }

    std::string CheckOut(Oid oid) {
        platform::Variant answer;
        EXPECT_EQ(services->CheckoutFile(oid, workspace, answer), S_OK) << LastError();
        // A successful check-out answers the working copy's path as text; any other answer becomes
        // an empty string.
        return answer.Type() == platform::VarType::Text ? answer.Text() : std::string();
    }

    std::string Fetch(Oid oid) {
        // Fetches to a fixed name and removes it afterwards, so later folder listings do not see
        // it.
        fs::path target = Disk("fetched.out");
        EXPECT_EQ(services->GetFile(oid, 0, target.string(), workspace), S_OK) << LastError();
        std::string content = ReadDiskFile(target);
        fs::remove(target);
        return content;
    }

    std::optional<AttributeValue> FileAttribute(Oid oid, const char* name) {
        // Looks the attribute up by object, name and the store's default case.
        return Store().Attributes().Get({oid, name, Store().Cases().Default().id});
    }

    // The failure code of a call, with its error document and the message in it kept for
    // the checks (the document shows double quotes as apostrophes).
    HRESULT Call(const std::function<HRESULT()>& call) {
        HRESULT result = call();
        // Cleared on success, so a later check never sees the error of an earlier call.
        document = Failed(result) ? LastError() : std::string();
        // The offset 6 is the length of Desc=" so the message is the text between that marker and
        // " Src=. When either marker is missing, the whole document is kept.
        std::size_t start = document.find("Desc=\"");
        std::size_t end = document.find("\" Src=");
        message = start == std::string::npos || end == std::string::npos
                      ? document
                      : document.substr(start + 6, end - start - 6);
        return result;
    }

    fs::path WorkingCopy(Oid oid, const std::string& name) {
        // Same layout as WorkingCopyLocation::For: root, workspace name, object id, file name.
        return dir / "checkout" / "Demo Plant" / std::to_string(oid) / name;
    }

    // Points the working-copy root at the test directory for the whole test. It is declared before
    // services, so it is set before the services are constructed.
    test_support::ScopedEnv checkoutRoot{WorkingCopyLocation::kRootVariable,
                                         (dir / "checkout").string()};
    std::shared_ptr<IVXFileServices> services = std::make_shared<EmbeddedFileServices>();
    const std::string user = CurrentLoginName();
    std::string document;
    std::string message;
};

// --- adding and fetching ------------------------------------------------------------

TEST_F(FileServicesTest, AddedFilesComeBackByteExact) {
    // Every byte value once, from 255 down to 0.
    std::string everyByte;
    for (int value = 255; value >= 0; --value) {
        everyByte += static_cast<char>(value);
    }
    struct Case {
        const char* what;
        std::string content;
        std::int64_t chunks;
    };
    // Chunk counts at the edges: empty content takes no chunk, exactly one chunk's worth takes
    // one, and one byte more takes two.
    const Case cases[] = {
        {"empty", "", 0},
        {"every byte value", everyByte, 1},
        {"exactly one chunk", PatternBytes(kChunk), 1},
        {"one chunk and one byte", PatternBytes(kChunk + 1), 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case overwrites the same file on disk, because WriteDiskFile truncates it first.
        Oid oid = AddContent("Source.bin", test.content);
        ASSERT_GT(oid, 0);
        ObjectRecord object = Store().Objects().Get(oid);
        EXPECT_EQ(object.className, "File");
        EXPECT_EQ(object.name, "Source.bin");
        EXPECT_EQ(object.owner, user);
        EXPECT_TRUE(Store().Folders().ContainersOf(oid).empty()); // the client files it
        StoredFile stored = Store().Files().Get(oid);
        EXPECT_EQ(stored.fileName, "Source.bin");
        EXPECT_EQ(stored.size, static_cast<std::int64_t>(test.content.size()));
        EXPECT_EQ(stored.sha256, FileChecksum::HexOf(test.content));
        EXPECT_EQ(Store().Files().ChunkCount(oid), test.chunks);
        EXPECT_EQ(FileAttribute(oid, "FileName"), AttributeValue::Text("Source.bin"));
        EXPECT_EQ(FileAttribute(oid, "FileSize"),
                  AttributeValue::Integer(static_cast<std::int64_t>(test.content.size())));
        // A newly added file has no CheckedOutBy attribute.
        EXPECT_FALSE(FileAttribute(oid, "CheckedOutBy"));
        EXPECT_TRUE(Fetch(oid) == test.content);
    }
}

TEST_F(FileServicesTest, CopiesAndClonesOfAFileCarryItsContent) {
    const std::string content = PatternBytes(kChunk + 7);
    Oid original = AddContent("Datasheet.pdf", content);
    EmbeddedObjectServices objects;
    std::int32_t copy = 0;
    std::int32_t clone = 0;
    ASSERT_EQ(objects.ObjectCopy(workspace, original, copy), S_OK) << LastError();
    ASSERT_EQ(objects.ObjectClone(workspace, original, clone), S_OK) << LastError();
    for (Oid oid : {static_cast<Oid>(copy), static_cast<Oid>(clone)}) {
        EXPECT_TRUE(Fetch(oid) == content) << oid;
        // Copies and clones carry the content but never the check-out state.
        EXPECT_FALSE(Store().Files().Get(oid).IsCheckedOut());
    }
}

TEST_F(FileServicesTest, NamesWithQuotesAndMarkupAreKeptVerbatim) {
    // Quotes, angle brackets, an ampersand and SQL-like text must all come through unchanged, both
    // in the stored name and in the name written to disk.
    const std::string name = "Pump \"A\" <rev> & 'notes'; DROP TABLE files.txt";
    Oid oid = AddContent(name, "data");
    EXPECT_EQ(Store().Objects().Get(oid).name, name);
    fs::create_directory(Disk("out"));
    ASSERT_EQ(services->GetFile(oid, 0, Disk("out").string(), workspace), S_OK) << LastError();
    EXPECT_EQ(NamesIn(Disk("out")), std::vector<std::string>{name});
    EXPECT_EQ(ReadDiskFile(Disk("out") / name), "data");
}

TEST_F(FileServicesTest, AddingWhatIsNoReadableFileCreatesNothing) {
    fs::create_directory(Disk("a folder"));
    WriteDiskFile(Disk("bad\nname.txt"), "x");
    struct Case {
        const char* what;
        std::string path;
        HRESULT code;
    };
    // Each row is a path that is not a readable regular file, with the code that path must give.
    const Case cases[] = {
        {"a missing file", Disk("missing.txt").string(), STG_E_FILENOTFOUND},
        {"a missing folder", Disk("nowhere/missing.txt").string(), STG_E_PATHNOTFOUND},
        {"a folder", Disk("a folder").string(), E_INVALIDARG},
        {"no path", "", E_INVALIDARG},
        {"a control character in the name", Disk("bad\nname.txt").string(), E_INVALIDARG},
        {"a device", "/dev/null", E_INVALIDARG},
    };
    std::int64_t objects = Store().Objects().Count();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Starts at -1 so the check below proves a failure writes 0.
        std::int32_t oid = -1;
        EXPECT_EQ(Call([&] { return services->AddFile(test.path, 0, workspace, oid); }), test.code);
        EXPECT_EQ(oid, 0);
        EXPECT_FALSE(message.empty());
    }
    EXPECT_EQ(Store().Objects().Count(), objects);
    // Only rows added after the root folder are counted, so this checks that no content row was
    // left behind.
    EXPECT_EQ(*Store().GetDatabase().QueryInt64("SELECT COUNT(*) FROM files WHERE oid > ?",
                                                {Store().RootFolder()}),
              4); // the demo's own files
    std::int32_t oid = -1;
    // The message must name the path and the reason.
    Call([&] { return services->AddFile(Disk("missing.txt").string(), 0, workspace, oid); });
    EXPECT_NE(message.find("missing.txt"), std::string::npos) << message;
    EXPECT_NE(message.find("does not exist"), std::string::npos) << message;
}

TEST_F(FileServicesTest, AnUnreadableFileIsAccessDenied) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    WriteDiskFile(Disk("secret.txt"), "x");
    // Removes every permission, so opening the file for reading fails.
    fs::permissions(Disk("secret.txt"), fs::perms::none);
    std::int32_t oid = -1;
    EXPECT_EQ(services->AddFile(Disk("secret.txt").string(), 0, workspace, oid), E_ACCESSDENIED);
    EXPECT_EQ(oid, 0);
}

TEST_F(FileServicesTest, GetFileIntoAFolderUsesTheFileNameAndReplacesAnOldCopy) {
    Oid oid = OidOf("Line List.xlsx");
    fs::create_directory(Disk("out"));
    // The old copy is longer than the stored content, so a leftover tail would show if the target
    // were not replaced whole.
    WriteDiskFile(Disk("out") / "Line List.xlsx", "an older, longer copy of the line list");
    ASSERT_EQ(services->GetFile(oid, 0, Disk("out").string(), workspace), S_OK) << LastError();
    EXPECT_EQ(NamesIn(Disk("out")), std::vector<std::string>{"Line List.xlsx"});
    EXPECT_EQ(ReadDiskFile(Disk("out") / "Line List.xlsx"), "PK Northfield line list export");
    // A target that is a full path uses the name given rather than the stored name.
    ASSERT_EQ(services->GetFile(oid, 0, (Disk("out") / "renamed.xlsx").string(), workspace), S_OK);
    EXPECT_EQ(ReadDiskFile(Disk("out") / "renamed.xlsx"), "PK Northfield line list export");
}

TEST_F(FileServicesTest, AFailedGetFileLeavesNothingBehind) {
    Oid oid = AddContent("big.bin", PatternBytes(kChunk + 1));
    fs::create_directory(Disk("out"));
    WriteDiskFile(Disk("plain file"), "x");
    struct Case {
        const char* what;
        fs::path target;
        HRESULT code;
    };
    // Targets whose folder is missing, is a plain file, or is not given at all.
    const Case cases[] = {
        {"a missing folder", Disk("out") / "missing" / "big.bin", STG_E_PATHNOTFOUND},
        {"a file in place of the folder", Disk("plain file") / "big.bin", STG_E_PATHNOTFOUND},
        {"no target", fs::path(), E_INVALIDARG},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(Call([&] { return services->GetFile(oid, 0, test.target.string(), workspace); }),
                  test.code);
        EXPECT_FALSE(message.empty());
        // Nothing, not even a temporary file, may be left in the folder after a failure.
        EXPECT_TRUE(NamesIn(Disk("out")).empty());
    }
    {
        // The disk fills up after the first bytes: neither the target nor the temporary
        // file may stay.
        test_support::ScopedFileSizeLimit nearlyFull(64 * 1024);
        EXPECT_EQ(Call([&] {
                      return services->GetFile(oid, 0, (Disk("out") / "big.bin").string(),
                                               workspace);
                  }),
                  STG_E_MEDIUMFULL);
    }
    // Checked after the scope ends, so the size limit is lifted by then.
    EXPECT_NE(message.find("the disk is full"), std::string::npos) << message;
    EXPECT_TRUE(NamesIn(Disk("out")).empty());
}

TEST_F(FileServicesTest, AnUnwritableFolderGetsNoFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    Oid oid = OidOf("Line List.xlsx");
    fs::create_directory(Disk("locked"));
    // Read and search only, so no file can be created in the folder.
    fs::permissions(Disk("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(services->GetFile(oid, 0, (Disk("locked") / "x.xlsx").string(), workspace),
              E_ACCESSDENIED);
    // Restored so the folder can be listed and removed afterwards.
    fs::permissions(Disk("locked"), fs::perms::owner_all);
    EXPECT_TRUE(NamesIn(Disk("locked")).empty());
}

// --- check-out, check-in, undo ------------------------------------------------------

TEST_F(FileServicesTest, CheckingOutWritesAWorkingCopyAndAnswersItsPath) {
    Oid oid = OidOf("Line List.xlsx");
    // The answered path follows the layout WorkingCopy builds under the fixture's root.
    std::string path = CheckOut(oid);
    EXPECT_EQ(path, WorkingCopy(oid, "Line List.xlsx").string());
    EXPECT_EQ(ReadDiskFile(path), "PK Northfield line list export");
    StoredFile file = Store().Files().Get(oid);
    EXPECT_EQ(file.checkedOutBy, user);
    EXPECT_FALSE(file.checkedOutAt.empty());
    EXPECT_EQ(file.workingCopy, path);
    EXPECT_EQ(FileAttribute(oid, "CheckedOutBy"), AttributeValue::Text(user));
    // A check-out also records the new CheckedOutBy value in the history.
    EXPECT_EQ(Store().History().Latest({oid, "CheckedOutBy"})->newValue, user);
}

TEST_F(FileServicesTest, CheckingOutAgainAnswersTheSamePathAndKeepsTheEdits) {
    Oid oid = OidOf("Plot Plan.dwg");
    std::string path = CheckOut(oid);
    WriteDiskFile(path, "edited plot plan");
    EXPECT_EQ(CheckOut(oid), path);
    EXPECT_EQ(ReadDiskFile(path), "edited plot plan");
    // A working copy deleted meanwhile is written again at the same place.
    fs::remove(path);
    EXPECT_EQ(CheckOut(oid), path);
    EXPECT_EQ(ReadDiskFile(path), "AC1027 Northfield plot plan");
}

TEST_F(FileServicesTest, CheckingInStoresTheWorkingCopyAndEndsTheCheckOut) {
    Oid oid = AddContent("Heat Balance.bin", PatternBytes(100));
    std::string path = CheckOut(oid);
    // Over two chunks, so the stored content takes 3 chunks. The offset 5 makes it differ from the
    // original at every position.
    std::string edited = PatternBytes(2 * kChunk + 17, 5);
    WriteDiskFile(path, edited);
    ASSERT_EQ(services->CheckinFile(oid, workspace), S_OK) << LastError();
    StoredFile file = Store().Files().Get(oid);
    EXPECT_FALSE(file.IsCheckedOut());
    EXPECT_EQ(file.fileName, "Heat Balance.bin");
    EXPECT_EQ(file.size, static_cast<std::int64_t>(edited.size()));
    EXPECT_EQ(file.sha256, FileChecksum::HexOf(edited));
    // 2 * kChunk + 17 bytes fill two chunks and put 17 bytes in a third.
    EXPECT_EQ(Store().Files().ChunkCount(oid), 3);
    EXPECT_TRUE(Fetch(oid) == edited);
    EXPECT_EQ(FileAttribute(oid, "FileSize"),
              AttributeValue::Integer(static_cast<std::int64_t>(edited.size())));
    EXPECT_FALSE(FileAttribute(oid, "CheckedOutBy"));
    EXPECT_TRUE(fs::exists(path)); // the working copy stays until the next check-out
    // Checked in, the file can be checked out again, and the new copy has the new content.
    EXPECT_EQ(CheckOut(oid), path);
    EXPECT_TRUE(ReadDiskFile(path) == edited);
}

TEST_F(FileServicesTest, UndoingACheckOutKeepsTheStoredContent) {
    Oid oid = OidOf("Process Design Basis.pdf");
    std::string path = CheckOut(oid);
    // These edits to the working copy must not reach the store.
    WriteDiskFile(path, "edits to throw away");
    ASSERT_EQ(services->UndoFileCheckOut(oid, workspace), S_OK) << LastError();
    EXPECT_FALSE(Store().Files().Get(oid).IsCheckedOut());
    EXPECT_FALSE(FileAttribute(oid, "CheckedOutBy"));
    EXPECT_EQ(Fetch(oid), "%PDF-1.4 Northfield process design basis, rev 2");
    // A new check-out replaces the discarded edits.
    EXPECT_EQ(CheckOut(oid), path);
    EXPECT_EQ(ReadDiskFile(path), "%PDF-1.4 Northfield process design basis, rev 2");
}

TEST_F(FileServicesTest, AFileNotCheckedOutCannotBeCheckedInOrUndone) {
    Oid oid = OidOf("Line List.xlsx");
    // Checking in a file that is not checked out fails with E_FAIL; undoing its check-out below
    // fails the same way.
    EXPECT_EQ(Call([&] { return services->CheckinFile(oid, workspace); }), E_FAIL);
    EXPECT_EQ(message, "The file 'Line List.xlsx' is not checked out.");
    // The error document names the reporting method in its Src field.
    EXPECT_NE(document.find("Src=\"FileServices::CheckinFile\""), std::string::npos) << document;
    EXPECT_EQ(Call([&] { return services->UndoFileCheckOut(oid, workspace); }), E_FAIL);
    EXPECT_EQ(Fetch(oid), "PK Northfield line list export");
}

TEST_F(FileServicesTest, AFileCheckedOutByAnotherUserIsTheirsAlone) {
    Oid oid = OidOf("Line List.xlsx");
    // Marks the file as checked out by the other user directly in the store, bypassing the
    // services.
    Store().Files().CheckOut(oid, kColleague, "/home/a.kowalski/Line List.xlsx");

    platform::Variant answer;
    EXPECT_EQ(Call([&] { return services->CheckoutFile(oid, workspace, answer); }), E_ACCESSDENIED);
    EXPECT_NE(message.find("checked out by a.kowalski"), std::string::npos) << message;
    EXPECT_EQ(answer.Type(), platform::VarType::Empty);
    EXPECT_FALSE(fs::exists(dir / "checkout")); // no working copy was written

    // Checking in and undoing are refused for a file someone else has checked out.
    EXPECT_EQ(Call([&] { return services->CheckinFile(oid, workspace); }), E_ACCESSDENIED);
    EXPECT_NE(message.find("a.kowalski"), std::string::npos) << message;
    EXPECT_EQ(Call([&] { return services->UndoFileCheckOut(oid, workspace); }), E_ACCESSDENIED);

    StoredFile file = Store().Files().Get(oid);
    EXPECT_EQ(file.checkedOutBy, kColleague);
    EXPECT_EQ(file.workingCopy, "/home/a.kowalski/Line List.xlsx");
    EXPECT_EQ(Fetch(oid), "PK Northfield line list export"); // anyone may still fetch it
}

TEST_F(FileServicesTest, AMissingWorkingCopyStopsTheCheckInAndChangesNothing) {
    Oid oid = OidOf("Line List.xlsx");
    std::string path = CheckOut(oid);
    fs::remove(path);
    // Deleting the working copy makes the check-in fail, and the check-out must stay as it was.
    EXPECT_EQ(Call([&] { return services->CheckinFile(oid, workspace); }), STG_E_FILENOTFOUND);
    EXPECT_EQ(message, "The working copy '" + path + "' does not exist");
    StoredFile file = Store().Files().Get(oid);
    EXPECT_EQ(file.checkedOutBy, user);
    EXPECT_EQ(Fetch(oid), "PK Northfield line list export");
    EXPECT_EQ(FileAttribute(oid, "CheckedOutBy"), AttributeValue::Text(user));
}

TEST_F(FileServicesTest, AFailureAfterTheWorkingCopyIsWrittenLeavesTheFileNotCheckedOut) {
    Oid oid = OidOf("Line List.xlsx");
    // The trigger aborts any update of checked_out_by, so the check-out fails when it is recorded
    // in the store, after the working copy is written. The copy must then be removed.
    Store().GetDatabase().ExecuteScript(
        "CREATE TRIGGER refuse_check_out BEFORE UPDATE OF checked_out_by ON files "
        "BEGIN SELECT RAISE(ABORT, 'check-outs refused'); END;");
    platform::Variant answer;
    EXPECT_TRUE(Failed(Call([&] { return services->CheckoutFile(oid, workspace, answer); })));
    EXPECT_FALSE(Store().Files().Get(oid).IsCheckedOut());
    EXPECT_FALSE(fs::exists(WorkingCopy(oid, "Line List.xlsx")));
    EXPECT_FALSE(FileAttribute(oid, "CheckedOutBy"));
}

// --- damage and bad requests --------------------------------------------------------

TEST_F(FileServicesTest, DamagedContentIsNeverHandedOut) {
    Oid oid = AddContent("damaged.bin", PatternBytes(kChunk + 100));
    // Replaces one chunk with zeros of the same length, so the sizes still agree and only the
    // checksum can reveal the damage.
    Store().GetDatabase().Execute(
        "UPDATE file_chunks SET data = CAST(zeroblob(length(data)) AS BLOB) "
        "WHERE oid = ? AND position = 1",
        {oid});
    fs::create_directory(Disk("out"));
    EXPECT_EQ(Call([&] {
                  return services->GetFile(oid, 0, (Disk("out") / "d.bin").string(), workspace);
              }),
              STG_E_DOCFILECORRUPT);
    EXPECT_NE(message.find("checksum"), std::string::npos) << message;
    EXPECT_TRUE(NamesIn(Disk("out")).empty());

    platform::Variant answer;
    // A check-out of damaged content is refused too, and no working copy is written.
    EXPECT_EQ(Call([&] { return services->CheckoutFile(oid, workspace, answer); }),
              STG_E_DOCFILECORRUPT);
    EXPECT_FALSE(Store().Files().Get(oid).IsCheckedOut());
    EXPECT_TRUE(NamesIn(WorkingCopy(oid, "damaged.bin").parent_path()).empty());
}

TEST_F(FileServicesTest, EveryOperationRefusesUnknownObjectsAndObjectsThatAreNoFiles) {
    std::int32_t emptyFile = 0;
    // An object that is not a file, and a File object created with no content.
    Oid pump = OidOf("P-101A");
    emptyFile = Store().Objects().Create(NewObject("File", "Created empty"), Author());
    fs::create_directory(Disk("out"));
    std::string target = (Disk("out") / "x").string();
    platform::Variant answer;
    const std::vector<std::pair<const char*, std::function<HRESULT(Oid)>>> operations = {
        {"CheckoutFile", [&](Oid oid) { return services->CheckoutFile(oid, workspace, answer); }},
        {"CheckinFile", [&](Oid oid) { return services->CheckinFile(oid, workspace); }},
        {"GetFile", [&](Oid oid) { return services->GetFile(oid, 0, target, workspace); }},
        {"UndoFileCheckOut", [&](Oid oid) { return services->UndoFileCheckOut(oid, workspace); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        // An id that does not exist, 0 and a negative id all give DB_E_NOTFOUND with the same
        // wording.
        EXPECT_EQ(Call([&] { return operation(987654); }), DB_E_NOTFOUND);
        EXPECT_EQ(message, "There is no object 987654.");
        EXPECT_EQ(Call([&] { return operation(0); }), DB_E_NOTFOUND);
        EXPECT_EQ(Call([&] { return operation(-5); }), DB_E_NOTFOUND);
        EXPECT_EQ(Call([&] { return operation(pump); }), E_INVALIDARG);
        EXPECT_NE(message.find("is not a file"), std::string::npos) << message;
        // A File object with no stored content also gives DB_E_NOTFOUND, with its own message.
        EXPECT_EQ(Call([&] { return operation(emptyFile); }), DB_E_NOTFOUND);
        EXPECT_NE(message.find("holds no content"), std::string::npos) << message;
    }
    EXPECT_TRUE(NamesIn(Disk("out")).empty());
    EXPECT_FALSE(fs::exists(dir / "checkout"));
}

TEST_F(FileServicesTest, EveryOperationNeedsAnOpenWorkspaceOfThisServer) {
    Oid oid = OidOf("Line List.xlsx");
    WriteDiskFile(Disk("a.txt"), "a");
    std::string target = Disk("out.txt").string();
    std::int32_t newOid = 0;
    platform::Variant answer;
    const std::vector<std::function<HRESULT(const WorkspacePtr&)>> operations = {
        [&](const WorkspacePtr& ws) {
            return services->AddFile(Disk("a.txt").string(), 0, ws, newOid);
        },
        [&](const WorkspacePtr& ws) { return services->CheckoutFile(oid, ws, answer); },
        [&](const WorkspacePtr& ws) { return services->CheckinFile(oid, ws); },
        [&](const WorkspacePtr& ws) { return services->GetFile(oid, 0, target, ws); },
        [&](const WorkspacePtr& ws) { return services->UndoFileCheckOut(oid, ws); },
    };
    for (const auto& operation : operations) {
        // A null workspace is refused before anything else.
        EXPECT_EQ(operation(nullptr), E_INVALIDARG);
    }
    // Closes the fixture's workspace, so every operation after this must report that it is not
    // open.
    embedded->Close();
    for (const auto& operation : operations) {
        EXPECT_EQ(Call([&] { return operation(workspace); }), E_FAIL);
        EXPECT_EQ(message, "The workspace is not open");
    }
    // None of the refused calls wrote a target file or created a checkout folder.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(dir / "checkout"));
}

// --- the pieces underneath ----------------------------------------------------------

TEST_F(FileServicesTest, DiskErrorsBecomeClearCodes) {
    fs::create_directory(Disk("folder"));
    const fs::path inFolder = Disk("folder") / "a.txt";
    const fs::path inMissingFolder = Disk("missing") / "a.txt";
    struct Case {
        int error;
        fs::path path;
        HRESULT code;
        const char* says;
    };
    // ENOENT splits on whether the parent folder exists. ENOTDIR, EACCES, EPERM, EROFS, EISDIR and
    // the three full-disk errors each have their own code, and EIO gives the STG_E_WRITEFAULT
    // passed in the call.
    const Case cases[] = {
        {ENOENT, inFolder, STG_E_FILENOTFOUND, "does not exist"},
        {ENOENT, inMissingFolder, STG_E_PATHNOTFOUND, "is in a folder that does not exist"},
        {ENOTDIR, inFolder, STG_E_PATHNOTFOUND, "is not in a folder that exists"},
        {EACCES, inFolder, E_ACCESSDENIED, "access is denied"},
        {EPERM, inFolder, E_ACCESSDENIED, "access is denied"},
        {EROFS, inFolder, E_ACCESSDENIED, "access is denied"},
        {EISDIR, inFolder, E_INVALIDARG, "is a folder, not a file"},
        {ENOSPC, inFolder, STG_E_MEDIUMFULL, "the disk is full"},
        {EDQUOT, inFolder, STG_E_MEDIUMFULL, "the disk is full"},
        {EFBIG, inFolder, STG_E_MEDIUMFULL, "the disk is full"},
        {EIO, inFolder, STG_E_WRITEFAULT, "cannot be used"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.says);
        try {
            ThrowFileSystemError(test.error, "target", test.path, STG_E_WRITEFAULT);
            ADD_FAILURE() << "nothing was thrown";
        } catch (const StorageError& error) {
            EXPECT_EQ(error.Code(), test.code) << test.error;
            std::string text = error.what();
            // The message always starts with the role word passed in and the quoted path.
            EXPECT_EQ(text.find("The target \"" + test.path.string() + "\""), 0u) << text;
            EXPECT_NE(text.find(test.says), std::string::npos) << text;
        }
    }
}

TEST(WorkingCopyLocation, TheRootFollowsTheEnvironment) {
    // HOME is fixed, so the last fallback gives a known path.
    test_support::ScopedEnv home("HOME", "/home/j.doe");
    {
        test_support::ScopedEnv own(WorkingCopyLocation::kRootVariable, "/srv/checkout");
        test_support::ScopedEnv data("XDG_DATA_HOME", "/data");
        // The server's own variable wins over XDG_DATA_HOME.
        EXPECT_EQ(WorkingCopyLocation::Root(), fs::path("/srv/checkout"));
    }
    // Unsets the server's variable, so XDG_DATA_HOME decides next, with explorer/checkout added.
    test_support::ScopedEnv own(WorkingCopyLocation::kRootVariable, std::nullopt);
    {
        test_support::ScopedEnv data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(WorkingCopyLocation::Root(), fs::path("/data/explorer/checkout"));
    }
    // Relative folders in the environment are ignored, as the base directory rules say.
    test_support::ScopedEnv data("XDG_DATA_HOME", "relative/data");
    test_support::ScopedEnv ownRelative(WorkingCopyLocation::kRootVariable, "relative");
    EXPECT_EQ(WorkingCopyLocation::Root(), fs::path("/home/j.doe/.local/share/explorer/checkout"));
}

TEST(WorkingCopyLocation, StoredNamesCannotLeadOutOfTheirFolder) {
    test_support::ScopedEnv own(WorkingCopyLocation::kRootVariable, "/co");
    EXPECT_EQ(WorkingCopyLocation::For("Demo Plant", 42, "Line List.xlsx"),
              fs::path("/co/Demo Plant/42/Line List.xlsx"));
    // A workspace name of ".." becomes "Workspace", and a file name with path parts becomes
    // "File", so the path stays under the root.
    EXPECT_EQ(WorkingCopyLocation::For("..", 42, "../../etc/passwd"),
              fs::path("/co/Workspace/42/File"));
    // Empty, dot, dot-dot, names with a slash and absolute paths all become "File".
    for (const char* name : {"", ".", "..", "a/b", "/etc/passwd"}) {
        EXPECT_EQ(PlainFileName(name), "File") << name;
    }
    EXPECT_EQ(PlainFileName("..hidden"), "..hidden");
    // The length 3 keeps the embedded NUL in the view; a name containing one also becomes "File".
    EXPECT_EQ(PlainFileName(std::string_view("a\0b", 3)), "File");
}

TEST_F(FileServicesTest, ASizeBeyondAnIntegerAttributeIsShownAsText) {
    Oid oid = OidOf("Plot Plan.dwg");
    StoredFile huge;
    huge.oid = oid;
    huge.fileName = "Plot Plan.dwg";
    // 5,000,000,000 is above the 32-bit maximum, so the size is stored as substituted text;
    // 2,147,483,647 below is the maximum itself and stays an integer.
    huge.size = 5'000'000'000;
    FileAttributes::Update(Store(), huge, Author());
    EXPECT_EQ(FileAttribute(oid, "FileSize"), AttributeValue::Substituted("5000000000"));
    huge.size = 2'147'483'647;
    FileAttributes::Update(Store(), huge, Author());
    EXPECT_EQ(FileAttribute(oid, "FileSize"), AttributeValue::Integer(2'147'483'647));
}

TEST_F(FileServicesTest, UnchangedAttributesWriteNoHistory) {
    Oid oid = OidOf("Line List.xlsx");
    std::size_t before = Store().History().ForObject(oid).size();
    // Updating with the stored file's own values must add no history entry.
    FileAttributes::Update(Store(), Store().Files().Get(oid), Author());
    EXPECT_EQ(Store().History().ForObject(oid).size(), before);
}

// --- a large file -------------------------------------------------------------------

// The peak memory of the process so far, in bytes.
std::int64_t PeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so it is multiplied by 1024 to give bytes.
    return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

// Compares two files a chunk at a time, never holding either whole.
bool SameContent(const fs::path& a, const fs::path& b) {
    std::ifstream left(a, std::ios::binary), right(b, std::ios::binary);
    std::string leftChunk(kChunk, '\0'), rightChunk(kChunk, '\0');
    while (left && right) {
        left.read(leftChunk.data(), static_cast<std::streamsize>(kChunk));
        right.read(rightChunk.data(), static_cast<std::streamsize>(kChunk));
        // A difference in read counts means the lengths differ. Comparing only gcount bytes covers
        // the short last chunk.
        if (left.gcount() != right.gcount() ||
            leftChunk.compare(0, static_cast<std::size_t>(left.gcount()), rightChunk, 0,
                              static_cast<std::size_t>(right.gcount())) != 0) {
            return false;
        }
    }
    // Both streams must have reached their end; a loop that stopped on some other failure answers
    // false.
    return left.eof() && right.eof();
}

TEST_F(FileServicesTest, AFileOfOverAHundredMegabytesStreamsThroughWhole) {
    // 100 whole chunks plus 12345 bytes, so the file takes 101 chunks.
    const std::size_t size = 100 * kChunk + 12345;
    fs::path source = Disk("large.bin");
    {
        std::ofstream out(source, std::ios::binary);
        for (std::size_t offset = 0; offset < size; offset += kChunk) {
            // The block's offset keeps the pattern continuous across blocks.
            std::string block = PatternBytes(std::min(kChunk, size - offset), offset);
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        ASSERT_TRUE(out.good());
    }
    // Taken after the source is written, so only what the services do counts.
    std::int64_t peakBefore = PeakMemory();

    std::int32_t oid = 0;
    ASSERT_EQ(services->AddFile(source.string(), 0, workspace, oid), S_OK) << LastError();
    StoredFile stored = Store().Files().Get(oid);
    EXPECT_EQ(stored.size, static_cast<std::int64_t>(size));
    EXPECT_EQ(Store().Files().ChunkCount(oid), 101);
    // No stored chunk may exceed the chunk size.
    EXPECT_EQ(*Store().GetDatabase().QueryInt64(
                  "SELECT MAX(length(data)) FROM file_chunks WHERE oid = ?", {oid}),
              static_cast<std::int64_t>(kChunk));

    std::string workingCopy = CheckOut(oid);
    EXPECT_TRUE(SameContent(source, workingCopy));
    // Checking in the unchanged working copy must keep the same checksum.
    ASSERT_EQ(services->CheckinFile(oid, workspace), S_OK) << LastError();
    EXPECT_EQ(Store().Files().Get(oid).sha256, stored.sha256);

    fs::path fetched = Disk("fetched.bin");
    ASSERT_EQ(services->GetFile(oid, 0, fetched.string(), workspace), S_OK) << LastError();
    EXPECT_EQ(fs::file_size(fetched), size);
    EXPECT_TRUE(SameContent(source, fetched));
    // Streamed, never held whole: the process grew by far less than the file.
    EXPECT_LT(PeakMemory() - peakBefore, static_cast<std::int64_t>(size / 4));
}

} // namespace
