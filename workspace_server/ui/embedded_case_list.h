#pragma once

#include "server/case_components.h"
#include "workspace_server/model/case_store.h"

#include <vector>

namespace workspace_server {

// The case list of the embedded server: the workspace's cases in the server's order,
// read by Load, at positions from 1. It has no window.
class EmbeddedCaseList : public IVXCaseList {
public:
    HRESULT Load(const WorkspacePtr& workspace) override;
    HRESULT GetCount(std::int32_t& count) override;
    HRESULT GetCaseName(std::int32_t position, std::string& name) override;
    HRESULT GetCaseId(std::int32_t position, std::int32_t& caseId) override;

private:
    std::vector<CaseInfo> cases_;
};

} // namespace workspace_server
