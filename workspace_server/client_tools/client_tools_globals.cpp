/*
 * Registers the combined client tools object as a component, under a prog id formatted from the
 * format constant and version.
 */
#include "workspace_server/client_tools/client_tools_globals.h"

#include "platform/component_registry.h"
#include "platform/text.h"

namespace workspace_server {

void RegisterClientTools() {
    platform::RegisterComponent<ClientToolsGlobals>(
        platform::Format(kClientToolsProgIdFormat, kClientToolsVersion));
}

} // namespace workspace_server
