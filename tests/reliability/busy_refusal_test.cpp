/*
 * Checks what happens when another process holds the workspace's write lock: three different
 * writes through EmbeddedFolderServices must each wait, then fail with STG_E_LOCKVIOLATION and a
 * "busy" message, and leave the workspace file unchanged. A child process started from
 * WriterProgram holds the lock. The fixture waits until that child creates a marker file before
 * any write is tried. Once the child is ended, the first write is repeated and must succeed.
 */
#include "platform/text.h"
#include "tests/reliability/child_process.h"
#include "tests/reliability/workspace_checks.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/services/folders/embedded_folder_services.h"
#include "workspace_server/storage/storage_error.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using workspace_server::Oid;

// Another process holds the workspace's write lock longer than the busy timeout, as a
// long change of another user does.
class BusyRefusalTest : public test_support::DemoWorkspaceFixture {
protected:
    // Starts the writer in "hold" mode on the workspace file and polls every 10 ms, for up to 10
    // seconds, until the marker file exists. The writes below would prove nothing if they ran
    // before the lock was held.
    void HoldWriteLock() {
        const auto ready = dir / "held";
        holder = std::make_unique<reliability::ChildProcess>(
            reliability::WriterProgram(),
            std::vector<std::string>{"hold", File().string(), ready.string(), "30000"});
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(std::filesystem::exists(ready)) << "the holder did not take the lock";
    }

    // Destroying this kills and reaps the holder process, as ChildProcess's destructor does.
    std::unique_ptr<reliability::ChildProcess> holder;
    workspace_server::EmbeddedFolderServices folders;
};

struct BusyCase {
    const char* name;
    // Each write is given the fixture, the services and the workspace, so one loop can run very
    // different operations.
    std::function<HRESULT(BusyRefusalTest&, IVXFolderServices&, const WorkspacePtr&)> write;
};

TEST_F(BusyRefusalTest, AWriterThatWaitsTooLongIsRefusedAsBusyAndChangesNothing) {
    const Oid pump = OidOf("P-101A");
    const Oid pumps = OidOf("Pumps");
    const std::vector<BusyCase> cases = {
        {"attribute edit in two cases",
         [&](BusyRefusalTest&, IVXFolderServices& services, const WorkspacePtr& ws) {
             return services.SetObjectAttributes(
                 platform::Format("<Attributes OID=\"%d\"><Case Name=\"Design\"><Attribute "
                                  "Name=\"Service\" DataType=\"String\" Data=\"late\"/></Case>"
                                  "<Case Name=\"Operating\"><Attribute Name=\"Service\" "
                                  "DataType=\"String\" Data=\"late\"/></Case></Attributes>",
                                  pump),
                 ws);
         }},
        {"new folder",
         [&](BusyRefusalTest&, IVXFolderServices& services, const WorkspacePtr& ws) {
             std::int32_t oid = 0;
             return services.NewFolder("Folder", "Late Folder", 0, ws, oid);
         }},
        {"folder deletion",
         [&](BusyRefusalTest&, IVXFolderServices& services, const WorkspacePtr& ws) {
             return services.DeleteFolderAndContents(ws, pumps);
         }},
    };
    // The fingerprint is taken before the lock is held, so every refused write can be compared
    // with the untouched file.
    const std::string before = reliability::WorkspaceFingerprint(File());
    HoldWriteLock();
    for (const BusyCase& busy : cases) {
        SCOPED_TRACE(busy.name);
        auto started = std::chrono::steady_clock::now();
        // Each write must wait at least 4 seconds before it is refused, and its failure must leave
        // the fingerprint as it was.
        EXPECT_EQ(busy.write(*this, folders, workspace), workspace_server::STG_E_LOCKVIOLATION);
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(4))
            << "it waited for the busy timeout first";
        std::string message = LastError();
        EXPECT_NE(message.find("The workspace is busy: another client"), std::string::npos)
            << message;
        EXPECT_EQ(reliability::WorkspaceFingerprint(File()), before);
    }

    // Once the other writer is done, the same change goes through.
    holder.reset();
    // Only the first case is repeated. Its success, and the changed fingerprint, show that the
    // earlier refusals came from the held lock alone.
    EXPECT_EQ(cases.front().write(*this, folders, workspace), S_OK) << LastError();
    EXPECT_NE(reliability::WorkspaceFingerprint(File()), before);
}

} // namespace
