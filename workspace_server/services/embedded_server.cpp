/*
 * Wires the embedded server into the component registry so the client can create each service by
 * name. When the caller supplies no catalog, it also builds the default workspace catalog that the
 * connector works on. DefaultCatalog records the current login and computer as the author of
 * changes and hands the demo plant seeder that same author. RegisterEmbeddedServer then registers
 * fourteen components, and the connector's registration is the one given the catalog.
 */
#include "workspace_server/services/embedded_server.h"

#include "platform/component_registry.h"
#include "server/component_names.h"
#include "workspace_server/exchange/embedded_exchange_services.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/services/attributes/embedded_field_formatter.h"
#include "workspace_server/services/attributes/embedded_history_services.h"
#include "workspace_server/services/core/embedded_auxiliary_services.h"
#include "workspace_server/services/core/embedded_class_services.h"
#include "workspace_server/services/core/embedded_connector.h"
#include "workspace_server/services/core/embedded_product_locator.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/documents/embedded_file_services.h"
#include "workspace_server/services/folders/embedded_folder_services.h"
#include "workspace_server/services/objects/embedded_object_services.h"
#include "workspace_server/services/objects/embedded_security.h"
#include "workspace_server/services/reference_data/embedded_component_services.h"
#include "workspace_server/services/reference_data/embedded_enumeration_services.h"

namespace workspace_server {

std::shared_ptr<WorkspaceCatalog> DefaultCatalog() {
    // The author of the catalog's changes is made of the login name, the program name "Explorer"
    // and the computer name, and the seeder is constructed with the same author.
    ChangeAuthor author{CurrentLoginName(), "Explorer", CurrentComputerName()};
    return std::make_shared<WorkspaceCatalog>(WorkspaceCatalog::DefaultFolder(), author,
                                              DemoPlantSeeder(author));
}

void RegisterEmbeddedServer(std::shared_ptr<WorkspaceCatalog> catalog) {
    // A null catalog is replaced before any registration, so the connector is never registered
    // with a null catalog.
    if (!catalog) {
        catalog = DefaultCatalog();
    }
    using namespace component_names;
    platform::RegisterComponent<EmbeddedWorkspace>(kWorkspace);
    // Only the connector's registration receives the catalog object; the folder services, for
    // example, receive their workspace as an argument of each call instead.
    platform::RegisterComponent<EmbeddedConnector>(kWorkspaceConnector, catalog);
    platform::RegisterComponent<EmbeddedProductLocator>(kProductLocator, catalog->Folder());
    platform::RegisterComponent<EmbeddedFolderServices>(kFolderServices);
    platform::RegisterComponent<EmbeddedObjectServices>(kObjectServices);
    platform::RegisterComponent<EmbeddedFileServices>(kFileServices);
    platform::RegisterComponent<EmbeddedHistoryServices>(kHistoryServices);
    platform::RegisterComponent<EmbeddedClassServices>(kClassServices);
    platform::RegisterComponent<EmbeddedAuxiliaryServices>(kAuxiliaryServices);
    platform::RegisterComponent<EmbeddedFieldFormatter>(kFieldFormatter);
    platform::RegisterComponent<EmbeddedSecurity>(kSecurity);
    platform::RegisterComponent<EmbeddedEnumerationServices>(kEnumerationServices);
    platform::RegisterComponent<EmbeddedComponentServices>(kComponentServices);
    platform::RegisterComponent<EmbeddedExchangeServices>(kExchangeServices);
}

} // namespace workspace_server
