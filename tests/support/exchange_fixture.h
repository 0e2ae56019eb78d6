#pragma once

#include "platform/error_info.h"
#include "tests/support/demo_seed.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/exchange/embedded_exchange_services.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/project_settings.h"
#include "workspace_server/storage/transaction.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace test_support {

// Two copies of the demo workspace, "A" (discipline "Instrumentation") and "B" (discipline
// "Process"), both open and exchanging through one temporary hub folder. B's "Released
// Documents and Data" holds the demo's Bridge to "Instrumentation", so it takes A's
// releases; A's Bridge does not name "Process", so A takes none of B's.
class ExchangeFixture : public ::testing::Test {
protected:
    struct Side {
        std::shared_ptr<workspace_server::EmbeddedWorkspace> embedded;
        WorkspacePtr workspace;
        workspace_server::WorkspaceStore& Store() { return embedded->Store(); }
    };

    void SetUp() override {
        std::filesystem::create_directories(Hub());
        Open(a, "A", "Instrumentation");
        Open(b, "B", "Process");
    }

    void TearDown() override {
        for (Side* side : {&a, &b}) {
            if (side->embedded) {
                side->embedded->Close();
            }
        }
        platform::GetErrorInfo();
    }

    std::filesystem::path Hub() const { return dir / "hub"; }

    // Writes the hub folder and discipline into the workspace's project settings.
    static void SetExchange(Side& side, const std::string& hub, const std::string& discipline) {
        workspace_server::Transaction transaction(side.Store().GetDatabase());
        workspace_server::ProjectSettings settings =
            workspace_server::ProjectSettingsStore::Read(side.Store());
        settings.exchangeHubFolder = hub;
        settings.discipline = discipline;
        workspace_server::ProjectSettingsStore::Write(side.Store(), settings);
        transaction.Commit();
    }

    // The OID of the one object with this name in the workspace (fails the test otherwise).
    static workspace_server::Oid OidOf(Side& side, const std::string& name) {
        auto found = side.Store().Objects().FindByName(name);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? 0 : found.front().oid;
    }

    // The description of the thread's error object (taking it).
    static std::string LastError() {
        auto info = platform::GetErrorInfo();
        return info ? info->Description() : std::string();
    }

    TempDir dir;
    Side a;
    Side b;
    workspace_server::EmbeddedExchangeServices exchange;

private:
    void Open(Side& side, const std::string& name, const std::string& discipline) {
        std::filesystem::path file = dir / (name + ".vxws");
        std::filesystem::copy_file(DemoSeed(), file);
        side.embedded = std::make_shared<workspace_server::EmbeddedWorkspace>();
        side.embedded->Bind(file, name);
        ASSERT_EQ(side.embedded->Open(), S_OK) << LastError();
        side.workspace = side.embedded;
        SetExchange(side, Hub().string(), discipline);
    }
};

} // namespace test_support
