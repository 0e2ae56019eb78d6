#pragma once

#include "server/workspace.h"

#include <string>
#include <vector>

// Questions about the class model.
class IVXClassServices : public virtual platform::Component {
public:
    // True when `className` is `baseClassName` or derives from it.
    virtual HRESULT IsDerived(const WorkspacePtr& workspace, const std::string& className,
                              const std::string& baseClassName, bool& derived) = 0;
    // The names of the attributes the workspace's classes have, each once, sorted.
    virtual HRESULT GetAttributeNames(const WorkspacePtr& workspace,
                                      std::vector<std::string>& names) = 0;
};
