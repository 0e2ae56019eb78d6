/*
 * Runs seven workspace operations on a disk that fills up, through the shared FullDiskVfs. Each
 * must either succeed whole or fail with STG_E_MEDIUMFULL and a full-disk message, leaving the
 * workspace file intact and unchanged. A Scenario's prepare sets up what its run needs and may
 * hand values on through the copy's prepared fields. expectDone checks a success and expectKept
 * what a failure must leave. MeasureWrites counts the bytes one run writes on a separate copy,
 * RoomsShortOf picks the rooms to try, and the test reopens the workspace to see a success kept.
 */
#include "platform/text.h"
#include "tests/robustness/database_snapshot.h"
#include "tests/robustness/full_disk_vfs.h"
#include "tests/robustness/workspace_copy.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/packages/embedded_package_service.h"
#include "workspace_server/services/documents/embedded_file_services.h"
#include "workspace_server/services/documents/working_copy_location.h"
#include "workspace_server/services/folders/embedded_folder_services.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

using namespace workspace_server;
using robustness::WorkspaceCopy;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Shared by the check-in, check-out and add-file scenarios: 3145728 bytes.
constexpr std::size_t kCheckInBytes = 3 * 1024 * 1024;

// Bytes that do not repeat at any page or chunk size.
std::string PatternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The byte at i is i * 7 plus i / 251, kept to its low eight bits. So i = 1 gives 7, i =
        // 37 gives 259 & 0xff = 3, and i = 251 gives 1758 & 0xff = 222.
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    }
    return bytes;
}

// One workspace operation on a disk that fills up: what it needs first (written with room
// to spare), the call, what a success leaves, and what a failure must keep.
struct Scenario {
    const char* name;
    std::function<void(WorkspaceCopy&)> prepare;
    std::function<HRESULT(WorkspaceCopy&)> run;
    std::function<void(WorkspaceCopy&)> expectDone;
    // Scenarios that set no expectKept rely only on the digest and integrity checks after a
    // failure.
    std::function<void(WorkspaceCopy&)> expectKept = [](WorkspaceCopy&) {};
};

std::string PasteRequest(WorkspaceCopy& copy) {
    Oid pumps = copy.OidOf("Pumps");
    // The request pastes each member of "Pumps" into "Area 300 Separation". It lists the source
    // folder's OID and one Object element per member.
    std::string data =
        platform::Format("<PasteData FromWorkspace=\"Demo Plant\" FromFolderOID=\"%d\" >", pumps);
    for (const ObjectRecord& member : copy.Store().Folders().Members(pumps)) {
        data += platform::Format("<Object OID=\"%d\" />", member.oid);
    }
    return platform::Format("<PasteObjects ToFolderOID=\"%d\" PasteType=\"1\">",
                            copy.OidOf("Area 300 Separation")) +
           data + "</PasteData></PasteObjects>";
}

Scenario PasteScenario() {
    return {"PasteCopiesOfAFolderOfPumps", [](WorkspaceCopy&) {},
            [](WorkspaceCopy& copy) {
                return EmbeddedFolderServices().PasteObjects(PasteRequest(copy), copy.workspace);
            },
            [](WorkspaceCopy& copy) {
                // The paste must have made exactly one copy of pump P-101A.
                EXPECT_EQ(copy.Store().Objects().FindByName("Copy of P-101A").size(), 1u);
            }};
}

std::string FlowRateUpdate(Oid pump) {
    return platform::Format("<?xml version=\"1.0\"?><Attributes OID=\"%d\" ClassView=\"\">", pump) +
           "<Attribute Name=\"FlowRate\" DataType=\"Real\" Multiplicity=\"1\" IsSet=\"1\" "
           "Data=\"48.5\" Units=\"m3/h\" Prefix=\"\" Postfix=\"\" Substitution=\"\" View=\"\" "
           "ParentView=\"\"/></Attributes>";
}

Scenario AttributeScenario() {
    return {"AttributeUpdate", [](WorkspaceCopy&) {},
            [](WorkspaceCopy& copy) {
                return EmbeddedFolderServices().SetObjectAttributes(
                    FlowRateUpdate(copy.OidOf("P-101A")), copy.workspace);
            },
            [](WorkspaceCopy& copy) {
                // The stored FlowRate of P-101A is looked up under the case named "Operating" and
                // must hold the text the update sent.
                CaseId operating = copy.Store().Cases().Get("Operating").id;
                auto stored = copy.Store().Attributes().Get(
                    ValueKey(copy.OidOf("P-101A"), "FlowRate", operating, std::nullopt));
                ASSERT_TRUE(stored.has_value());
                EXPECT_EQ(stored->data, "48.5");
            }};
}

Scenario PackageImportScenario() {
    return {
        "PackageImport",
        [](WorkspaceCopy& copy) {
            EmbeddedPackageService exporter;
            for (Oid oid : copy.Store().Folders().MemberOids(copy.OidOf("Area 100 Feed"))) {
                exporter.AddObject(oid);
            }
            ASSERT_EQ(
                exporter.Export(copy.workspace, platform::VariantArray(), "", copy.preparedText),
                S_OK);
            // The object count taken before the import lets expectDone check that the import added
            // objects.
            copy.preparedCount = copy.Store().Objects().Count();
        },
        [](WorkspaceCopy& copy) {
            std::string message;
            // The package text exported in prepare goes back into the same workspace, with
            // kPackageRenameClashes passed as an int32.
            return EmbeddedPackageService().Import(copy.workspace, copy.preparedText,
                                                   std::int32_t{kPackageRenameClashes}, 0, 0,
                                                   message);
        },
        [](WorkspaceCopy& copy) { EXPECT_GT(copy.Store().Objects().Count(), copy.preparedCount); }};
}

std::string StoredContent(WorkspaceCopy& copy, Oid oid) {
    // The fetch goes to a file beside the workspace that is removed again, so no later step sees
    // it.
    fs::path target = copy.Beside("fetched.out");
    EXPECT_EQ(EmbeddedFileServices().GetFile(oid, 0, target.string(), copy.workspace), S_OK)
        << robustness::TakeErrorText();
    std::string content = robustness::FileBytes(target);
    fs::remove(target);
    return content;
}

Scenario CheckInScenario() {
    return {"CheckInOfThreeMegabytes",
            [](WorkspaceCopy& copy) {
                robustness::WriteFileBytes(copy.Beside("Pump curve.dat"), "first draft");
                EmbeddedFileServices files;
                ASSERT_EQ(files.AddFile(copy.Beside("Pump curve.dat").string(), 0, copy.workspace,
                                        copy.preparedOid),
                          S_OK);
                platform::Variant path;
                ASSERT_EQ(files.CheckoutFile(copy.preparedOid, copy.workspace, path), S_OK);
                copy.preparedText = path.Text();
                // The working copy now holds 3 MiB of edits while the store still holds "first
                // draft", so a check-in must write the whole new content.
                robustness::WriteFileBytes(copy.preparedText, PatternBytes(kCheckInBytes));
            },
            [](WorkspaceCopy& copy) {
                return EmbeddedFileServices().CheckinFile(copy.preparedOid, copy.workspace);
            },
            [](WorkspaceCopy& copy) {
                EXPECT_TRUE(StoredContent(copy, copy.preparedOid) == PatternBytes(kCheckInBytes));
            },
            [](WorkspaceCopy& copy) {
                // The user's edits are still in the working copy, to check in again.
                EXPECT_TRUE(robustness::FileBytes(copy.preparedText) ==
                            PatternBytes(kCheckInBytes));
                // A failed check-in must keep both the edited working copy and the stored "first
                // draft".
                EXPECT_EQ(StoredContent(copy, copy.preparedOid), "first draft");
            }};
}

Scenario CheckOutScenario() {
    return {
        "CheckOutOfThreeMegabytes",
        [](WorkspaceCopy& copy) {
            robustness::WriteFileBytes(copy.Beside("Piping spec.pdf"), PatternBytes(kCheckInBytes));
            ASSERT_EQ(EmbeddedFileServices().AddFile(copy.Beside("Piping spec.pdf").string(), 0,
                                                     copy.workspace, copy.preparedOid),
                      S_OK);
        },
        [](WorkspaceCopy& copy) {
            platform::Variant path;
            HRESULT result =
                EmbeddedFileServices().CheckoutFile(copy.preparedOid, copy.workspace, path);
            // The path is kept only on success, so expectDone reads the working copy this
            // check-out returned.
            copy.preparedText = Succeeded(result) ? path.Text() : std::string();
            return result;
        },
        [](WorkspaceCopy& copy) {
            EXPECT_TRUE(robustness::FileBytes(copy.preparedText) == PatternBytes(kCheckInBytes));
        },
        [](WorkspaceCopy& copy) {
            // No working copy stays behind for a check-out the workspace does not know.
            fs::path folder = copy.Beside("checkout") / copy.file.stem();
            // Beside("checkout") is the folder named in the fixture's checkoutRoot, since
            // copy.file sits in dir. For the main copy this is dir/checkout/Demo Plant, apart from
            // the measuring copy's dir/checkout/measure. A folder never made means nothing was
            // left.
            if (!fs::exists(folder)) {
                return;
            }
            for (const auto& entry : fs::recursive_directory_iterator(folder)) {
                // Folders may remain; only a regular file counts as a leftover working copy.
                EXPECT_FALSE(entry.is_regular_file()) << entry.path();
            }
        }};
}

Scenario AddFileScenario() {
    return {"AddFileOfThreeMegabytes",
            [](WorkspaceCopy& copy) {
                robustness::WriteFileBytes(copy.Beside("Vendor manual.pdf"),
                                           PatternBytes(kCheckInBytes));
            },
            [](WorkspaceCopy& copy) {
                return EmbeddedFileServices().AddFile(copy.Beside("Vendor manual.pdf").string(), 0,
                                                      copy.workspace, copy.preparedOid);
            },
            [](WorkspaceCopy& copy) {
                auto found = copy.Store().Objects().FindByName("Vendor manual.pdf");
                ASSERT_EQ(found.size(), 1u);
                // The added object is found by the file's name and must hold all 3 MiB.
                EXPECT_TRUE(StoredContent(copy, found.front().oid) == PatternBytes(kCheckInBytes));
            }};
}

Scenario FolderDeleteScenario() {
    return {
        "DeleteFolderAndContents",
        [](WorkspaceCopy& copy) { copy.preparedOid = copy.OidOf("Area 100 Feed"); },
        [](WorkspaceCopy& copy) {
            // The folder's OID is taken in prepare, so expectDone can check the object is gone
            // once the name can no longer be looked up.
            return EmbeddedFolderServices().DeleteFolderAndContents(copy.workspace,
                                                                    copy.preparedOid);
        },
        [](WorkspaceCopy& copy) { EXPECT_FALSE(copy.Store().Objects().Exists(copy.preparedOid)); }};
}

// Room from none at all to just short of what the operation wrote with room to spare:
// the page and frame edges, then even steps across the whole write.
std::vector<std::int64_t> RoomsShortOf(std::int64_t needed) {
    // With needed 3000, the edges from 4095 up and needed - 4096 = -1096 are filtered out below.
    // That leaves 0, 1, 512, 2999 and the steps 187, 375 and so on up to 2812.
    std::set<std::int64_t> rooms = {0,    1,         512,           4095,      4096,
                                    4097, 4096 + 24, needed - 4096, needed - 1};
    constexpr int kSteps = 16;
    for (int step = 1; step < kSteps; ++step) {
        rooms.insert(needed * step / kSteps);
    }
    std::vector<std::int64_t> result;
    std::copy_if(rooms.begin(), rooms.end(), std::back_inserter(result),
                 [&](std::int64_t room) { return room >= 0 && room < needed; });
    return result;
}

class WorkspaceOnFullDisk : public ::testing::TestWithParam<Scenario> {
protected:
    // What the operation writes with room to spare, on a copy of its own.
    std::int64_t MeasureWrites() {
        // A separate file, measure.vxws, keeps the measuring run away from the workspace the test
        // later checks. It closes when this function returns.
        WorkspaceCopy copy(dir / "measure.vxws");
        EXPECT_EQ(copy.Open(), S_OK) << robustness::TakeErrorText();
        GetParam().prepare(copy);
        // Counting starts after prepare, so only the operation's own writes make up the measure.
        disk.ResetCount();
        EXPECT_EQ(GetParam().run(copy), S_OK) << robustness::TakeErrorText();
        std::int64_t written = disk.BytesWritten();
        // expectDone also confirms that the measured run really did the operation.
        GetParam().expectDone(copy);
        return written;
    }

    // Runs the operation with that much room; answers whether it succeeded, and checks
    // that a failure said the disk is full and left the workspace as it was.
    bool RunWithRoom(WorkspaceCopy& copy, std::int64_t room, const std::string& before) {
        HRESULT result = E_FAIL;
        {
            // The limit ends with this scope, before the checks below read files and fetch through
            // the same shim.
            robustness::RoomOnDisk limit(disk, room);
            result = GetParam().run(copy);
        }
        // The error text is taken at once, before the checks below make calls of their own.
        std::string message = robustness::TakeErrorText();
        EXPECT_EQ(robustness::IntegrityOf(copy.file), "ok");
        if (Succeeded(result)) {
            return true;
        }
        EXPECT_EQ(result, STG_E_MEDIUMFULL) << message;
        EXPECT_THAT(message, HasSubstr("disk holding the workspace is full"));
        EXPECT_EQ(robustness::ContentDigest(copy.file), before);
        GetParam().expectKept(copy);
        return false;
    }

    test_support::TempDir dir;
    test_support::ScopedEnv checkoutRoot{WorkingCopyLocation::kRootVariable,
                                         (dir / "checkout").string()};
    robustness::FullDiskVfs& disk = robustness::SharedFullDisk();
};

TEST_P(WorkspaceOnFullDisk, FailsWhollyWithAClearMessageOrSucceedsWholly) {
    std::int64_t needed = MeasureWrites();
    // A run that wrote nothing through the shim could not be tested against a full disk.
    ASSERT_GT(needed, 0);
    WorkspaceCopy copy(dir / "Demo Plant.vxws");
    ASSERT_EQ(copy.Open(), S_OK) << robustness::TakeErrorText();
    GetParam().prepare(copy);
    // The digest is taken after prepare, so what prepare wrote is part of the state a failed run
    // must keep byte for byte.
    std::string before = robustness::ContentDigest(copy.file);

    bool done = false;
    int failures = 0;
    for (std::int64_t room : RoomsShortOf(needed)) {
        SCOPED_TRACE("room on disk: " + std::to_string(room) + " of " + std::to_string(needed));
        done = RunWithRoom(copy, room, before);
        // The loop stops at the first success, or at the first broken expectation so one fault is
        // reported once.
        if (done || HasFailure()) {
            break;
        }
        ++failures;
    }
    // A broken expectation inside the loop ends the test here, before the steps below.
    ASSERT_FALSE(HasFailure());
    // With no room at all the operation must have failed: else the disk was never full.
    EXPECT_GT(failures, 0);
    // The same workspace, still open, does the operation once there is room.
    if (!done) {
        // No tried room sufficed, so the same open copy runs again with the limit lifted; the
        // earlier failures must have left it usable.
        ASSERT_EQ(GetParam().run(copy), S_OK) << robustness::TakeErrorText();
    }
    GetParam().expectDone(copy);
    // Closing and reopening shows that the success reached the file and is read back from it.
    copy.Close();
    EXPECT_EQ(robustness::IntegrityOf(copy.file), "ok");
    ASSERT_EQ(copy.Open(), S_OK) << robustness::TakeErrorText();
    GetParam().expectDone(copy);
}

INSTANTIATE_TEST_SUITE_P(Operations, WorkspaceOnFullDisk,
                         ::testing::Values(PasteScenario(), AttributeScenario(),
                                           PackageImportScenario(), CheckInScenario(),
                                           CheckOutScenario(), AddFileScenario(),
                                           FolderDeleteScenario()),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
