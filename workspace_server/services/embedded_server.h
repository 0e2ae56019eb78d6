#pragma once

#include "workspace_server/model/workspace_catalog.h"

#include <memory>

namespace workspace_server {

// Registers every component of the embedded server with the component registry under
// the names of server/component_names.h, so the client creates them by name. The
// connector works on `catalog`; without one, the default workspaces folder with the demo
// seeder is used. The server's dialogs register separately (workspace_server/ui).
void RegisterEmbeddedServer(std::shared_ptr<WorkspaceCatalog> catalog = nullptr);

// The catalog of the default workspaces folder, creating "Demo Plant" when it is empty.
std::shared_ptr<WorkspaceCatalog> DefaultCatalog();

} // namespace workspace_server
