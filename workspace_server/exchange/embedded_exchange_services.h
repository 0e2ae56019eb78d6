#pragma once

#include "server/exchange_services.h"

namespace workspace_server {

// The exchange through the hub folder the workspace's project settings name. Every
// operation opens the hub afresh (another workspace may have released meanwhile) and runs
// in one workspace transaction; without a hub set it fails with a message saying so.
class EmbeddedExchangeServices : public IVXExchangeServices {
public:
    HRESULT GetUnreleasedDataSummary(const WorkspacePtr& workspace, std::string& reply) override;
    HRESULT GetUnretrievedDataSummary(const WorkspacePtr& workspace, std::string& reply) override;
    HRESULT GetRetrieveData(const WorkspacePtr& workspace, std::int32_t folderOid,
                            std::string& reply) override;
    HRESULT ReleaseObjects(const WorkspacePtr& workspace, const std::vector<std::int32_t>& oids,
                           std::string& message) override;
    HRESULT ReleaseFolder(const WorkspacePtr& workspace, std::int32_t folderOid,
                          std::string& message) override;
    HRESULT RetrieveFolder(const WorkspacePtr& workspace, std::int32_t folderOid,
                           const std::vector<std::string>& correlation,
                           const std::vector<std::int64_t>& skippedReleases,
                           std::string& message) override;
    HRESULT GetReleases(const WorkspacePtr& workspace, std::string& reply) override;
};

} // namespace workspace_server
