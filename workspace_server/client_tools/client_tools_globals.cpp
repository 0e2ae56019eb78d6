#include "workspace_server/client_tools/client_tools_globals.h"

#include "platform/component_registry.h"
#include "platform/text.h"

namespace workspace_server {

void RegisterClientTools() {
    platform::ComponentRegistry::Instance().Register(
        platform::Format(kClientToolsProgIdFormat, kClientToolsVersion),
        [] { return std::make_shared<ClientToolsGlobals>(); });
}

} // namespace workspace_server
