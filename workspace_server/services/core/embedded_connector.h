#pragma once

#include "server/workspace_connector.h"
#include "workspace_server/model/workspace_catalog.h"

#include <memory>
#include <string>
#include <vector>

namespace workspace_server {

// Lets the user pick a workspace of the catalog: the connect dialog, a Qt dialog of the
// server's user interface, registered under kConnectDialogComponent.
class IVXConnectDialog : public virtual platform::Component {
public:
    // `chosen` is the chosen workspace's name; `ok` is false when the user cancelled.
    virtual HRESULT Choose(WorkspaceCatalog& catalog, std::int32_t ownerWindow, std::string& chosen,
                           bool& ok) = 0;
};

inline constexpr const char* kConnectDialogComponent = "VXWorkspace.ConnectDialog";

// The connector of the embedded server: binds workspace objects to the files of the
// workspaces folder (see WorkspaceCatalog).
class EmbeddedConnector : public IVXWorkspaceConnector {
public:
    explicit EmbeddedConnector(std::shared_ptr<WorkspaceCatalog> catalog);

    HRESULT Connect(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                    bool& connected) override;
    // Binds and opens the named workspace.
    HRESULT OpenNamed(const WorkspacePtr& workspace, const std::string& name) override;
    HRESULT RegisterApplication(const platform::Variant& title,
                                const platform::Variant& executablePath) override;
    HRESULT ShowAbout(std::int32_t ownerWindow) override;
    HRESULT GetVersionKey(std::string& versionKey) override;
    HRESULT GetWorkspaceMoniker(const WorkspacePtr& workspace, std::string& moniker) override;
    // The project management dialog; OK writes the description and the management
    // restriction in one transaction.
    HRESULT ShowProjectManagement(const WorkspacePtr& workspace, std::int32_t ownerWindow) override;
    // The data dictionary browser over a copy of the workspace's class model.
    HRESULT OpenDataDictionary(const WorkspacePtr& workspace,
                               const platform::Variant& masterDictionary) override;
    // A dimension object for an open workspace of this server.
    HRESULT GetDimensionObject(const WorkspacePtr& workspace,
                               std::shared_ptr<IVXDimensionObject>& dimensionObject) override;

    // What RegisterApplication recorded, for the about box.
    const std::vector<std::string>& RegisteredApplications() const { return applications_; }

private:
    std::shared_ptr<WorkspaceCatalog> catalog_;
    std::vector<std::string> applications_;
};

// The server's product and version keys.
inline constexpr const char* kProductKey = "Software\\CorvaneTech\\Corvane Halvorn";
inline constexpr const char* kVersionKey = "38.0";

} // namespace workspace_server
