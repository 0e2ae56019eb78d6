#pragma once

#include "server/workspace_connector.h"

namespace workspace_server {

// The connector's dimension object for one workspace: its dialogs choose the default
// unit set and the unit of each dimension within it (see DimensionSettings).
class EmbeddedDimensionObject : public IVXDimensionObject {
public:
    explicit EmbeddedDimensionObject(WorkspacePtr workspace);

    HRESULT ShowDimensionSetDialog(std::int32_t ownerWindow, bool& changed) override;
    HRESULT ShowDimensionUnitsDialog(std::int32_t ownerWindow, bool& changed) override;

private:
    WorkspacePtr workspace_;
};

} // namespace workspace_server
