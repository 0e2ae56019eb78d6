#pragma once

#include "server/exchange_services.h"

#include <QString>
#include <functional>
#include <memory>

class IVXClassServices;

namespace workspace_server {

// The engineering framework of the embedded server: its windows (what to publish, what
// others released, the hub's releases) over the workspace's exchange services. Retrieving a
// folder goes back to the host, which owns the correlation window.
class EmbeddedFramework : public IVXEngineeringFramework {
public:
    HRESULT Initialize(const WorkspacePtr& workspace, IVXFrameworkHost* host) override;
    HRESULT Publish(const std::vector<std::int32_t>& documents, std::int32_t ownerWindow) override;
    HRESULT FindDocumentsToPublish(std::int32_t ownerWindow) override;
    HRESULT Retrieve(std::int32_t ownerWindow) override;
    HRESULT Browse(std::int32_t ownerWindow) override;
    HRESULT AsksRevise(bool& revise) override;

private:
    // Runs the body as one operation; a failed call of the exchange services ends it with
    // that call's own code and message.
    HRESULT Run(const char* operation, const std::function<void()>& body);
    void RequireInitialized() const;
    std::vector<std::int32_t> Choose(const QString& title, bool documentsOnly,
                                     std::int32_t ownerWindow);
    void Release(const std::vector<std::int32_t>& oids);
    void RetrievePending(std::int32_t ownerWindow);

    WorkspacePtr workspace_;
    IVXFrameworkHost* host_ = nullptr;
    std::shared_ptr<IVXExchangeServices> exchange_;
    std::shared_ptr<IVXClassServices> classes_;
};

// Registers the framework component under its name.
void RegisterFramework();

} // namespace workspace_server
