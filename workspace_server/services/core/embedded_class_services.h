#pragma once

#include "server/class_services.h"

namespace workspace_server {

// Questions about the class model of the open workspace.
class EmbeddedClassServices : public IVXClassServices {
public:
    // A class name the workspace does not know derives from nothing: the answer is false.
    HRESULT IsDerived(const WorkspacePtr& workspace, const std::string& className,
                      const std::string& baseClassName, bool& derived) override;
    HRESULT GetAttributeNames(const WorkspacePtr& workspace,
                              std::vector<std::string>& names) override;
};

} // namespace workspace_server
