/*
 * Holds the server's built-in methods and rules in a fixed order and looks them up by name or by
 * the class of an object.
 */
#include "workspace_server/services/methods/method_catalog.h"

#include "platform/text.h"
#include "workspace_server/model/class_model.h"
#include "workspace_server/services/methods/pump_hydraulic_power_method.h"
#include "workspace_server/services/methods/required_attributes_rule.h"
#include "workspace_server/services/methods/sum_components_all_method.h"
#include "workspace_server/services/methods/vessel_volume_method.h"

namespace workspace_server {

// Push order is catalog order. It decides which entry Find returns first and the order within each
// kind in ApplicableTo.
MethodCatalog::MethodCatalog() {
    methods_.push_back(std::make_unique<VesselVolumeMethod>());
    methods_.push_back(std::make_unique<PumpHydraulicPowerMethod>());
    methods_.push_back(std::make_unique<RequiredAttributesRule>());
    methods_.push_back(std::make_unique<SumComponentsAllMethod>());
}

BuiltInMethod* MethodCatalog::Find(std::string_view name) const {
    for (const auto& method : methods_) {
        // The first name that matches regardless of letter case wins.
        if (platform::IEquals(method->Name(), name)) {
            return method.get();
        }
    }
    return nullptr;
}

std::vector<BuiltInMethod*> MethodCatalog::ApplicableTo(ClassModel& classes,
                                                        std::string_view className) const {
    std::vector<BuiltInMethod*> applicable;
    // Two passes over the catalog put every applicable method ahead of every applicable rule,
    // keeping catalog order within each kind.
    for (MethodKind kind : {MethodKind::Method, MethodKind::Rule}) {
        for (const auto& method : methods_) {
            if (method->Kind() == kind && classes.IsDerived(className, method->AppliesTo())) {
                applicable.push_back(method.get());
            }
        }
    }
    return applicable;
}

} // namespace workspace_server
