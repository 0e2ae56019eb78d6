#include "workspace_server/services/embedded_server.h"

#include "platform/component_registry.h"
#include "server/component_names.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/services/embedded_auxiliary_services.h"
#include "workspace_server/services/embedded_class_services.h"
#include "workspace_server/services/embedded_connector.h"
#include "workspace_server/services/embedded_field_formatter.h"
#include "workspace_server/services/embedded_file_services.h"
#include "workspace_server/services/embedded_folder_services.h"
#include "workspace_server/services/embedded_history_services.h"
#include "workspace_server/services/embedded_object_services.h"
#include "workspace_server/services/embedded_product_locator.h"
#include "workspace_server/services/embedded_workspace.h"

namespace workspace_server {
namespace {

template <class Implementation>
void Register(const char* name) {
    platform::ComponentRegistry::Instance().Register(
        name, [] { return std::make_shared<Implementation>(); });
}

} // namespace

std::shared_ptr<WorkspaceCatalog> DefaultCatalog() {
    ChangeAuthor author{CurrentLoginName(), "Explorer", CurrentComputerName()};
    return std::make_shared<WorkspaceCatalog>(WorkspaceCatalog::DefaultFolder(), author,
                                              DemoPlantSeeder(author));
}

void RegisterEmbeddedServer(std::shared_ptr<WorkspaceCatalog> catalog) {
    if (!catalog) {
        catalog = DefaultCatalog();
    }
    using namespace component_names;
    Register<EmbeddedWorkspace>(kWorkspace);
    platform::ComponentRegistry::Instance().Register(
        kWorkspaceConnector, [catalog] { return std::make_shared<EmbeddedConnector>(catalog); });
    platform::ComponentRegistry::Instance().Register(kProductLocator, [catalog] {
        return std::make_shared<EmbeddedProductLocator>(catalog->Folder());
    });
    Register<EmbeddedFolderServices>(kFolderServices);
    Register<EmbeddedObjectServices>(kObjectServices);
    Register<EmbeddedFileServices>(kFileServices);
    Register<EmbeddedHistoryServices>(kHistoryServices);
    Register<EmbeddedClassServices>(kClassServices);
    Register<EmbeddedAuxiliaryServices>(kAuxiliaryServices);
    Register<EmbeddedFieldFormatter>(kFieldFormatter);
}

} // namespace workspace_server
