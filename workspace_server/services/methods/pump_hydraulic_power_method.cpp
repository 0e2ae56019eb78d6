/*
 * Computes a pump's hydraulic power from three positive inputs in the default case and stores it
 * back in kW.
 */
#include "workspace_server/services/methods/pump_hydraulic_power_method.h"

#include "workspace_server/services/methods/method_inputs.h"

namespace workspace_server {

namespace {

constexpr double kStandardGravity = 9.80665; // m/s2
constexpr double kSecondsPerHour = 3600;
constexpr double kWattsPerKilowatt = 1000;

} // namespace

std::string PumpHydraulicPowerMethod::Description() const {
    return "Computes Hydraulic Power from Flow Rate, Density and Differential Head";
}

double PumpHydraulicPowerMethod::HydraulicPower(double flowRate, double density, double head) {
    // Q in m3/h becomes m3/s, rho g Q H is then in W, and dividing by 1000 gives kW. Example: 36
    // m3/h, 998 kg/m3 and 25 m give 2.446759 kW, written as 2.4468.
    return density * kStandardGravity * (flowRate / kSecondsPerHour) * head / kWattsPerKilowatt;
}

platform::Variant PumpHydraulicPowerMethod::Run(ServiceContext& context,
                                                const ObjectRecord& object) {
    MethodInputs inputs(context, object, Name());
    // The first missing input throws, so nothing is written unless all three inputs are read.
    double flowRate = inputs.PositiveQuantity("FlowRate", "m3/h");
    double density = inputs.PositiveQuantity("Density", "kg/m3");
    double head = inputs.PositiveQuantity("DifferentialHead", "m");
    double power = RoundToSignificantDigits(HydraulicPower(flowRate, density, head));
    inputs.WriteQuantity("HydraulicPower", power, "kW");
    return platform::Variant(power);
}

} // namespace workspace_server
