#include "workspace_server/packages/package_registration.h"

#include "platform/component_registry.h"
#include "server/component_names.h"
#include "workspace_server/packages/embedded_package_dialog.h"
#include "workspace_server/packages/embedded_package_service.h"
#include "workspace_server/packages/embedded_xmplant_import.h"

namespace workspace_server {

namespace {

template <class Component>
void Register(const char* name) {
    platform::ComponentRegistry::Instance().Register(name,
                                                     [] { return std::make_shared<Component>(); });
}

} // namespace

void RegisterPackageComponents() {
    Register<EmbeddedPackageDialog>(component_names::kPackageDialog);
    Register<EmbeddedPackageService>(component_names::kPackageService);
    Register<EmbeddedXMpLantImport>(component_names::kXMpLantImport);
}

} // namespace workspace_server
