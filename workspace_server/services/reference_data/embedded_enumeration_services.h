#pragma once

#include "server/reference_data_services.h"

namespace workspace_server {

// The open enumerations of a workspace and the changes users make to them (rules in
// EnumerationChanges). The component lists are open enumerations too, but they are
// managed with their mapping (EmbeddedComponentServices), so "OpenEnumerations" leaves them
// out; the other operations accept them under the right "ModifyComponents".
class EmbeddedEnumerationServices : public IVXEnumerationServices {
public:
    HRESULT GetOpenEnumerations(const WorkspacePtr& workspace, const std::string& request,
                                std::string& reply) override;
    HRESULT CreateNewEnumerationOption(const WorkspacePtr& workspace,
                                       const std::string& enumerationName,
                                       const std::string& optionName, std::string& reply) override;
    HRESULT RemoveReplaceEnumerationOption(const WorkspacePtr& workspace,
                                           const std::string& enumerationName,
                                           const std::string& optionName,
                                           const std::string& replacement,
                                           std::string& reply) override;
    HRESULT EnumerationUsage(const WorkspacePtr& workspace, const std::string& enumerationName,
                             const std::string& optionName, std::string& reply) override;
};

} // namespace workspace_server
