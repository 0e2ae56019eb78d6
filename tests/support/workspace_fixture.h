#pragma once

#include "platform/error_info.h"
#include "tests/support/demo_seed.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/embedded_workspace.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace test_support {

// The demo workspace, copied for every test from the run's seed and opened through the
// embedded workspace object: each test changes its own copy.
class DemoWorkspaceFixture : public ::testing::Test {
public:
    static workspace_server::ChangeAuthor Author() { return DemoAuthor(); }

protected:
    void SetUp() override {
        std::filesystem::copy_file(DemoSeed(), File());
        embedded = std::make_shared<workspace_server::EmbeddedWorkspace>();
        embedded->Bind(File(), "Demo Plant");
        ASSERT_EQ(embedded->Open(), S_OK) << LastError();
        workspace = embedded;
    }

    void TearDown() override {
        if (embedded) {
            embedded->Close();
        }
        platform::GetErrorInfo();
    }

    std::filesystem::path File() const { return dir / "Demo Plant.vxws"; }
    workspace_server::WorkspaceStore& Store() { return embedded->Store(); }

    // The OID of the one object with this name (fails the test when it is not one).
    workspace_server::Oid OidOf(const std::string& name) {
        auto found = Store().Objects().FindByName(name);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? 0 : found.front().oid;
    }

    // The ids of every case of the workspace, in the server's order.
    std::vector<workspace_server::CaseId> AllCases() {
        std::vector<workspace_server::CaseId> ids;
        for (const workspace_server::CaseInfo& info : Store().Cases().List()) {
            ids.push_back(info.id);
        }
        return ids;
    }

    // Every stored value of the object but its name: (attribute, case, index, value).
    using StoredValue =
        std::tuple<std::string, workspace_server::CaseId, int, workspace_server::AttributeValue>;
    std::vector<StoredValue> Values(workspace_server::Oid oid) {
        std::vector<StoredValue> values;
        for (const auto& record : Store().Attributes().Read(oid, AllCases())) {
            if (record.attribute != "DisplayName") {
                values.emplace_back(record.attribute, record.caseId, record.index.value_or(-1),
                                    record.value);
            }
        }
        return values;
    }

    // The description of the thread's error object (taking it), for failure messages.
    static std::string LastError() {
        auto info = platform::GetErrorInfo();
        return info ? info->Description() : std::string();
    }

    TempDir dir;
    std::shared_ptr<workspace_server::EmbeddedWorkspace> embedded;
    WorkspacePtr workspace;
};

} // namespace test_support
