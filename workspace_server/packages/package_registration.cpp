/*
 * Registers the package dialog, the package service and the XMpLant import with the platform
 * component registry, each under its name from the component names.
 */
#include "workspace_server/packages/package_registration.h"

#include "platform/component_registry.h"
#include "server/component_names.h"
#include "workspace_server/packages/embedded_package_dialog.h"
#include "workspace_server/packages/embedded_package_service.h"
#include "workspace_server/packages/embedded_xmplant_import.h"

namespace workspace_server {

void RegisterPackageComponents() {
    platform::RegisterComponent<EmbeddedPackageDialog>(component_names::kPackageDialog);
    platform::RegisterComponent<EmbeddedPackageService>(component_names::kPackageService);
    platform::RegisterComponent<EmbeddedXMpLantImport>(component_names::kXMpLantImport);
}

} // namespace workspace_server
