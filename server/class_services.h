#pragma once

#include "server/workspace.h"

#include <string>

// Questions about the class model.
class IVXClassServices : public virtual platform::Component {
public:
    // True when `className` is `baseClassName` or derives from it.
    virtual HRESULT IsDerived(const WorkspacePtr& workspace, const std::string& className,
                              const std::string& baseClassName, bool& derived) = 0;
};
