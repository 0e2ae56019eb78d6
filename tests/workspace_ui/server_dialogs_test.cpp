/*
 * Checks that RegisterServerDialogs makes each server dialog creatable through the component
 * registry under its name and interface. It also checks that two creations under one name give two
 * distinct components. Offers wraps one creation, so the table pairs each name with a check for
 * its own interface.
 */
#include "platform/component_registry.h"
#include "server/case_components.h"
#include "server/claim_components.h"
#include "server/component_names.h"
#include "server/selector_components.h"
#include "workspace_server/services/core/embedded_connector.h"
#include "workspace_server/ui/server_dialogs.h"

#include <functional>
#include <gtest/gtest.h>

namespace workspace_server {
namespace {

// True only when the registry reports S_OK and also hands back a non-null component of the
// requested interface.
template <class Interface>
bool Offers(const char* name) {
    std::shared_ptr<Interface> component;
    return platform::ComponentRegistry::Instance().CreateInstance(name, component) == S_OK &&
           component != nullptr;
}

TEST(ServerDialogs, EveryDialogIsRegisteredUnderItsName) {
    // Registration must come first; every lookup below goes through the one shared registry
    // instance.
    RegisterServerDialogs();
    const std::pair<const char*, std::function<bool(const char*)>> table[] = {
        {component_names::kClassSelector, Offers<IVXClassSelector>},
        {component_names::kObjectSelector, Offers<IVXObjectSelector>},
        {component_names::kSelectionServices, Offers<IVXSelectionServices>},
        {component_names::kClassViewSelector, Offers<IVXClassViewSelector>},
        {component_names::kClaimDialog, Offers<IVXClaimDialog>},
        {component_names::kUnclaimDialog, Offers<IVXUnclaimDialog>},
        {component_names::kCaseSelector, Offers<IVXCaseSelector>},
        {component_names::kCasePicker, Offers<IVXCasePicker>},
        {component_names::kCaseRename, Offers<IVXCaseRename>},
        {component_names::kCaseList, Offers<IVXCaseList>},
        {kConnectDialogComponent, Offers<IVXConnectDialog>},
    };
    for (const auto& [name, offers] : table) {
        EXPECT_TRUE(offers(name)) << name;
    }
    // Each creation is a component of its own, for one use.
    std::shared_ptr<IVXCaseList> first, second;
    // Comparing the two shared pointers shows that the registry does not hand back one cached
    // instance for a name.
    platform::ComponentRegistry::Instance().CreateInstance(component_names::kCaseList, first);
    platform::ComponentRegistry::Instance().CreateInstance(component_names::kCaseList, second);
    EXPECT_NE(first, second);
}

} // namespace
} // namespace workspace_server
