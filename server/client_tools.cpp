/*
 * Creates the client tools component by its versioned registry name, and returns null on failure
 * after fetching the thread's error info and discarding it.
 */
#include "server/client_tools.h"

#include "platform/component_registry.h"
#include "platform/error_display.h"
#include "platform/error_info.h"
#include "platform/text.h"

std::shared_ptr<IVXClientTools> CreateClientTools() {
    std::shared_ptr<IVXClientTools> tools;
    const std::string progId = platform::Format(kClientToolsProgIdFormat, kClientToolsVersion);
    if (Failed(platform::ComponentRegistry::Instance().CreateInstance(progId, tools))) {
        platform::GetErrorInfo();
        return nullptr;
    }
    return tools;
}
