#pragma once

#include "workspace_server/services/methods/built_in_method.h"

namespace workspace_server {

// "Vessel volume": the volume of a vessel from its Diameter and TangentLength, as a
// cylinder between the tangent lines plus two 2:1 elliptical heads (each pi D^3 / 24):
// V = pi D^2 (L + D / 3) / 4. Writes Volume in m3; the result is that number.
class VesselVolumeMethod : public BuiltInMethod {
public:
    std::string Name() const override { return "Vessel volume"; }
    std::string Description() const override;
    MethodKind Kind() const override { return MethodKind::Method; }
    std::string AppliesTo() const override { return "Vessel"; }
    platform::Variant Run(ServiceContext& context, const ObjectRecord& object) override;

    // In m3, from metres.
    static double Volume(double diameter, double tangentLength);
};

} // namespace workspace_server
