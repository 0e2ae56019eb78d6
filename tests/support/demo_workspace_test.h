#pragma once

#include "foundation/reply_cache.h"
#include "foundation/settings_store.h"
#include "platform/error_info.h"
#include "platform/scripted_ui_host.h"
#include "platform/settings_backend.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/services/embedded_server.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace test_support {

// A copy of the demo workspace in a workspaces folder of the test's own, the embedded
// server registered over it, temporary settings and a scripted user: what the tests of the
// document, the views and the shell start from.
class DemoWorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SettingsBackend::ResetDefault();
        std::filesystem::create_directories(dir / "workspaces");
        catalog = std::make_shared<workspace_server::WorkspaceCatalog>(
            dir / "workspaces", DemoWorkspaceFixture::Author());
        std::filesystem::copy_file(DemoSeed(), catalog->PathOf("Demo Plant"));
        workspace_server::RegisterEmbeddedServer(catalog);
        ExpiringReplyCache::Instance().Reset();
        ClassDerivationCache::Instance().Clear();
    }
    void TearDown() override {
        SetSettingsRootKey("");
        ExpiringReplyCache::Instance().Reset();
        ClassDerivationCache::Instance().Clear();
        platform::SettingsBackend::ResetDefault();
        platform::GetErrorInfo();
    }

    TempDir dir;
    ScopedEnv settings{"EXPLORER_SETTINGS_FILE", (dir / "settings.db").string()};
    platform::ScriptedUiHost user;
    std::shared_ptr<workspace_server::WorkspaceCatalog> catalog;
};

} // namespace test_support
