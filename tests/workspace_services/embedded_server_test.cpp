/*
 * Registers the embedded server over a catalog in a temporary directory seeded with the demo
 * plant. The tests then check that each component name resolves through the global component
 * registry to the interface a client asks for, and walk a client's path from the connector to the
 * folders and the class hierarchy. SetUp must register before any Create call. TearDown
 * unregisters every name so that the next test registers afresh.
 */
#include "platform/component_registry.h"
#include "platform/error_info.h"
#include "platform/xml.h"
#include "server/auxiliary_services.h"
#include "server/class_services.h"
#include "server/component_names.h"
#include "server/field_formatter.h"
#include "server/file_services.h"
#include "server/folder_services.h"
#include "server/history_services.h"
#include "server/object_services.h"
#include "server/product_locator.h"
#include "server/security_components.h"
#include "server/workspace_connector.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/services/embedded_server.h"

#include <gtest/gtest.h>

using namespace workspace_server;
namespace names = component_names;

namespace {

// Every component the client creates, by name, with the interface it asks for.
class EmbeddedServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto author = test_support::DemoWorkspaceFixture::Author();
        // The catalog lives in the fixture's temporary directory, so each test gets a fresh
        // workspace seeded with the same author.
        RegisterEmbeddedServer(
            std::make_shared<WorkspaceCatalog>(dir.Path(), author, DemoPlantSeeder(author)));
    }
    void TearDown() override {
        // The list must name every component that RegisterEmbeddedServer adds to the process-wide
        // registry; any name left out would still be registered when the next test's SetUp runs.
        for (const char* name :
             {names::kWorkspace, names::kWorkspaceConnector, names::kProductLocator,
              names::kFolderServices, names::kObjectServices, names::kFileServices,
              names::kHistoryServices, names::kClassServices, names::kAuxiliaryServices,
              names::kFieldFormatter, names::kSecurity}) {
            platform::ComponentRegistry::Instance().Unregister(name);
        }
        platform::GetErrorInfo();
    }

    template <class Interface>
    std::shared_ptr<Interface> Create(const char* name) {
        std::shared_ptr<Interface> component;
        // EXPECT rather than ASSERT, so a failure returns an empty pointer and the test carries
        // on. Streaming the name identifies the component that failed.
        EXPECT_EQ(platform::ComponentRegistry::Instance().CreateInstance(name, component), S_OK)
            << name;
        return component;
    }

    test_support::TempDir dir;
};

} // namespace

TEST_F(EmbeddedServerTest, EveryComponentIsCreatedByItsName) {
    auto workspace = Create<IVXWorkspace>(names::kWorkspace);
    ASSERT_TRUE(workspace);
    EXPECT_TRUE(platform::QueryInterface<IVXWorkspaceMonitor>(workspace))
        << "the client polls for other clients' changes through it";
    EXPECT_TRUE(Create<IVXWorkspaceConnector>(names::kWorkspaceConnector));
    EXPECT_TRUE(Create<IVXProductLocator>(names::kProductLocator));
    EXPECT_TRUE(Create<IVXFolderServices>(names::kFolderServices));
    EXPECT_TRUE(Create<IVXObjectServices>(names::kObjectServices));
    EXPECT_TRUE(Create<IVXFileServices>(names::kFileServices));
    EXPECT_TRUE(Create<IVXHistoryServices>(names::kHistoryServices));
    EXPECT_TRUE(Create<IVXClassServices>(names::kClassServices));
    EXPECT_TRUE(Create<IVXAuxiliaryServices>(names::kAuxiliaryServices));
    EXPECT_TRUE(Create<IVXFieldFormatter>(names::kFieldFormatter));
    // A new security object each time: it holds one object's settings.
    auto security = Create<IVXSecurity>(names::kSecurity);
    EXPECT_TRUE(security);
    // Comparing the shared pointers proves that two requests give two distinct objects rather than
    // one shared instance.
    EXPECT_NE(security, Create<IVXSecurity>(names::kSecurity));

    std::shared_ptr<IVXFolderServices> wrong;
    // Asking a registered component for an interface it does not implement must fail with
    // E_NOINTERFACE rather than hand back an unrelated object.
    EXPECT_EQ(platform::ComponentRegistry::Instance().CreateInstance(names::kObjectServices, wrong),
              E_NOINTERFACE);
}

TEST_F(EmbeddedServerTest, ClientPathFromConnectorToFolders) {
    auto workspace = Create<IVXWorkspace>(names::kWorkspace);
    auto connector = Create<IVXWorkspaceConnector>(names::kWorkspaceConnector);
    ASSERT_TRUE(workspace && connector);
    // The workspace is opened through the connector and not directly, because that is the order
    // the client uses.
    ASSERT_EQ(connector->OpenNamed(workspace, "Demo Plant"), S_OK);
    std::int32_t state = 0;
    workspace->GetState(state);
    EXPECT_EQ(state, kWorkspaceStateOpen);

    auto folders = Create<IVXFolderServices>(names::kFolderServices);
    std::string reply;
    ASSERT_EQ(folders->GetSubFolders(workspace, 0, 1, reply), S_OK);
    pugi::xml_document document;
    ASSERT_TRUE(platform::LoadXml(reply, document));
    std::vector<std::string> top;
    // "//Folder" selects Folder elements at any depth, so the check only needs each name to appear
    // and ignores order and nesting.
    for (auto folder : document.select_nodes("//Folder")) {
        top.push_back(folder.node().attribute("Name").value());
    }
    EXPECT_NE(std::find(top.begin(), top.end(), "Equipment by Type"), top.end());
    EXPECT_NE(std::find(top.begin(), top.end(), "Information by Status"), top.end());

    auto classes = Create<IVXClassServices>(names::kClassServices);
    bool derived = false;
    // The pump class is expected to derive from FolderItem through the hierarchy the class
    // services report.
    EXPECT_EQ(classes->IsDerived(workspace, "CentrifugalPump", "FolderItem", derived), S_OK);
    EXPECT_TRUE(derived);
}
