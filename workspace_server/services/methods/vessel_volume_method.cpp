/*
 * Computes a vessel's volume from two positive lengths in metres and stores it. Run reads Diameter
 * and TangentLength through MethodInputs, passes them to Volume, rounds the answer with
 * RoundToSignificantDigits and writes it as Volume in m3.
 */
#include "workspace_server/services/methods/vessel_volume_method.h"

#include "workspace_server/services/methods/method_inputs.h"

#include <numbers>

namespace workspace_server {

std::string VesselVolumeMethod::Description() const {
    return "Computes Volume from Diameter and Tangent Length: a cylinder with two 2:1 "
           "elliptical heads";
}

double VesselVolumeMethod::Volume(double diameter, double tangentLength) {
    // Example: D = 2 m and L = 3 m give pi * 4 * (3 + 0.667) / 4 = pi * 3.667, about 11.52 m3; the
    // D / 3 term holds both heads' volume.
    return std::numbers::pi * diameter * diameter * (tangentLength + diameter / 3) / 4;
}

platform::Variant VesselVolumeMethod::Run(ServiceContext& context, const ObjectRecord& object) {
    MethodInputs inputs(context, object, Name());
    double diameter = inputs.PositiveQuantity("Diameter", "m");
    double tangentLength = inputs.PositiveQuantity("TangentLength", "m");
    // The rounded value is both written and returned, so the attribute and the result agree.
    double volume = RoundToSignificantDigits(Volume(diameter, tangentLength));
    inputs.WriteQuantity("Volume", volume, "m3");
    return platform::Variant(volume);
}

} // namespace workspace_server
