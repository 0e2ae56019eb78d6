#pragma once

#include "workspace_server/model/model_types.h"

#include <map>
#include <string>

namespace workspace_server {

class WorkspaceStore;

// The demo's reference data in use: extension options of the open enumeration "FluidCode"
// beside its built-in ones, extension UO and display components with their mapping, and
// the process streams whose component flows the mapping sums.
class DemoReferenceData {
public:
    DemoReferenceData(WorkspaceStore& store, const ChangeAuthor& author,
                      const std::map<std::string, Oid>& equipment)
        : store_(store), author_(author), equipment_(equipment) {}

    // The streams are filed in `streamFolder`.
    void Build(Oid streamFolder);

private:
    void MakeFluidCodes();
    void MakeComponents();
    void MakeStreams(Oid folder);

    WorkspaceStore& store_;
    const ChangeAuthor& author_;
    const std::map<std::string, Oid>& equipment_;
};

} // namespace workspace_server
