#pragma once

#include "platform/variant.h"
#include "server/workspace.h"

// Connects a workspace object to a workspace: by the user's choice in the connect
// dialog, or by name. Also the product's registration and about box.
class IVXWorkspaceConnector : public virtual platform::Component {
public:
    // `connected` is true when the user chose a workspace and it was connected.
    virtual HRESULT Connect(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                            bool& connected) = 0;
    virtual HRESULT OpenNamed(const WorkspacePtr& workspace, const std::string& name) = 0;
    virtual HRESULT RegisterApplication(const platform::Variant& title,
                                        const platform::Variant& executablePath) = 0;
    virtual HRESULT ShowAbout(std::int32_t ownerWindow) = 0;
    virtual HRESULT GetVersionKey(std::string& versionKey) = 0;
    // A text that names the open workspace to other programs.
    virtual HRESULT GetWorkspaceMoniker(const WorkspacePtr& workspace, std::string& moniker) = 0;
};
