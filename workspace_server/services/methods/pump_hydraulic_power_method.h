#pragma once

#include "workspace_server/services/methods/built_in_method.h"

namespace workspace_server {

// "Pump hydraulic power": the power a pump gives the liquid, P = rho g Q H, from its
// FlowRate (Q), Density (rho) and DifferentialHead (H). Writes HydraulicPower in kW; the
// result is that number.
class PumpHydraulicPowerMethod : public BuiltInMethod {
public:
    std::string Name() const override { return "Pump hydraulic power"; }
    std::string Description() const override;
    MethodKind Kind() const override { return MethodKind::Method; }
    std::string AppliesTo() const override { return "Pump"; }
    platform::Variant Run(ServiceContext& context, const ObjectRecord& object) override;

    // In kW, from m3/h, kg/m3 and m.
    static double HydraulicPower(double flowRate, double density, double head);
};

} // namespace workspace_server
