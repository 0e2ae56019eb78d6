/*
 * Opens one copy of the demo seed workspace per process and runs fuzz work against it.
 * DemoWorkspace copies the seed into a temporary folder on first use and keeps it open. DemoStore
 * and RunRolledBack both reach the workspace through it. RunExpectingServiceErrors accepts
 * StorageError as a normal answer and reports running out of memory, or any other std::exception,
 * as a violation. RunRolledBack runs its work inside a transaction within that wrapper.
 */
#include "tests/fuzz/fuzz_workspace.h"

#include "tests/fuzz/fuzz_target.h"
#include "tests/support/demo_seed.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <new>

namespace fuzz {
namespace {

workspace_server::EmbeddedWorkspace& DemoWorkspace() {
    // Declared before the workspace, so at exit the workspace is destroyed first and the folder
    // outlives it.
    static test_support::TempDir folder;
    static const std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace = [] {
        const std::filesystem::path copy = folder / "fuzz.vxws";
        std::filesystem::copy_file(test_support::DemoSeed(), copy);
        auto opened = std::make_shared<workspace_server::EmbeddedWorkspace>();
        opened->Bind(copy, "Demo Plant");
        // A failed open goes to the violation handler, which aborts under the default one.
        if (Failed(opened->Open())) {
            Violation("the demo workspace does not open");
        }
        return opened;
    }();
    return *workspace;
}

} // namespace

workspace_server::WorkspaceStore& DemoStore() {
    return DemoWorkspace().Store();
}

void RunExpectingServiceErrors(const std::function<void()>& work) {
    try {
        work();
    } catch (const workspace_server::StorageError&) {
    } catch (const std::bad_alloc&) {
        Violation("a request ran out of memory");
    } catch (const std::exception& error) {
        Violation(std::string("an exception other than a service error escaped: ") + error.what());
    }
}

void RunRolledBack(const std::function<void(workspace_server::ServiceContext&)>& work) {
    workspace_server::EmbeddedWorkspace& workspace = DemoWorkspace();
    workspace_server::ServiceContext context{workspace, workspace.Store(), workspace.Author()};
    RunExpectingServiceErrors([&] {
        workspace_server::Transaction transaction(context.store.GetDatabase());
        work(context);
        // Rollback runs only when work returns normally; when work throws, the exception reaches
        // the catches in RunExpectingServiceErrors.
        transaction.Rollback();
    });
}

} // namespace fuzz
