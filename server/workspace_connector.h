#pragma once

#include "platform/variant.h"
#include "server/workspace.h"

#include <memory>

// The units a workspace shows its values in: its default unit set and, within a unit
// set, the unit of each dimension. `changed` is true when the user changed something.
class IVXDimensionObject : public virtual platform::Component {
public:
    virtual HRESULT ShowDimensionSetDialog(std::int32_t ownerWindow, bool& changed) = 0;
    virtual HRESULT ShowDimensionUnitsDialog(std::int32_t ownerWindow, bool& changed) = 0;
};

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
    // The workspace's description and management restriction, for the user to change.
    virtual HRESULT ShowProjectManagement(const WorkspacePtr& workspace,
                                          std::int32_t ownerWindow) = 0;
    // The class and attribute dictionary of the workspace; `masterDictionary` names the
    // dictionary it derives from (a text).
    virtual HRESULT OpenDataDictionary(const WorkspacePtr& workspace,
                                       const platform::Variant& masterDictionary) = 0;
    virtual HRESULT GetDimensionObject(const WorkspacePtr& workspace,
                                       std::shared_ptr<IVXDimensionObject>& dimensionObject) = 0;
};
