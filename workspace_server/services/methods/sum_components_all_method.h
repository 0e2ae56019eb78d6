#pragma once

#include "workspace_server/services/methods/built_in_method.h"

#include <map>
#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// One display component's total over the streams.
struct ComponentTotal {
    std::string displayComponent;
    double kgPerHour = 0;
};

// "SumComponentsAll": for each display component, the sum of the mass flows of the UO
// components mapped to it over every process stream of the workspace, in the default case
// and in kg/h. It runs on a folder (the client passes 0, the root) but always sums the
// whole workspace. The totals are reported to the user as a message and are the result
// (the same text); nothing is written, so it runs as a rule, in a read transaction.
class SumComponentsAllMethod : public BuiltInMethod {
public:
    std::string Name() const override { return "SumComponentsAll"; }
    std::string Description() const override;
    MethodKind Kind() const override { return MethodKind::Rule; }
    std::string AppliesTo() const override { return "FolderBase"; }
    platform::Variant Run(ServiceContext& context, const ObjectRecord& object) override;

    // In the order of the display component list; `streams` counts the streams summed.
    static std::vector<ComponentTotal> Totals(WorkspaceStore& store, int& streams);

private:
    // The mass flow of each UO component over all streams, in kg/h.
    static std::map<std::string, double> FlowsByUOComponent(WorkspaceStore& store, int& streams);
};

} // namespace workspace_server
