#pragma once

#include "server/workspace.h"

// A server object created with the workspace and handed the workspace object; the
// client calls nothing else on it.
class IVXAuxiliaryServices : public virtual platform::Component {
public:
    virtual HRESULT SetWorkspace(const WorkspacePtr& workspace) = 0;
};
