#pragma once

#include "platform/error_info.h"
#include "tests/support/demo_seed.h"
#include "workspace_server/services/core/embedded_workspace.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace robustness {

// A copy of the demo workspace opened through the embedded workspace object, as the
// client opens one, with room for what a scenario prepares before its operation.
struct WorkspaceCopy {
    explicit WorkspaceCopy(std::filesystem::path workspaceFile) : file(std::move(workspaceFile)) {
        std::filesystem::copy_file(test_support::DemoSeed(), file);
    }
    ~WorkspaceCopy() { Close(); }
    WorkspaceCopy(const WorkspaceCopy&) = delete;
    WorkspaceCopy& operator=(const WorkspaceCopy&) = delete;

    HRESULT Open() {
        embedded = std::make_shared<workspace_server::EmbeddedWorkspace>();
        embedded->Bind(file, "Demo Plant");
        workspace = embedded;
        return embedded->Open();
    }
    void Close() {
        if (embedded) {
            embedded->Close();
        }
        workspace.reset();
        embedded.reset();
    }

    workspace_server::WorkspaceStore& Store() { return embedded->Store(); }
    workspace_server::Oid OidOf(const std::string& name) {
        auto found = Store().Objects().FindByName(name);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? 0 : found.front().oid;
    }
    // A file beside the workspace, for what an operation reads from or writes to disk.
    std::filesystem::path Beside(const std::string& name) const {
        return file.parent_path() / name;
    }

    std::filesystem::path file;
    std::shared_ptr<workspace_server::EmbeddedWorkspace> embedded;
    WorkspacePtr workspace;
    // What a scenario's preparation hands to its operation and checks.
    workspace_server::Oid preparedOid = 0;
    std::int64_t preparedCount = 0;
    std::string preparedText;
};

// The description of the thread's error object, taking it.
inline std::string TakeErrorText() {
    auto info = platform::GetErrorInfo();
    return info ? info->Description() : std::string();
}

} // namespace robustness
