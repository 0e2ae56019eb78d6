#pragma once

#include "server/workspace.h"

#include <cstdint>
#include <string>

// Desktop components the main frame drives: the user's task list and the product's web
// pages.

// Lists what the user holds in the workspace: claimed objects and checked-out files.
class IVXTaskList : public virtual platform::Component {
public:
    virtual HRESULT SetWorkspace(const WorkspacePtr& workspace) = 0;
    virtual HRESULT Show(std::int32_t ownerWindow) = 0;
};

// Opens the support or training page of a product in the desktop's browser.
// `available` is false when the page cannot be opened; that is no failure of the call.
class IVXWebLink : public virtual platform::Component {
public:
    virtual HRESULT OpenSupportPage(const std::string& product, const std::string& version,
                                    std::int32_t ownerWindow, bool& available) = 0;
    virtual HRESULT OpenTrainingPage(const std::string& product, const std::string& version,
                                     std::int32_t ownerWindow, bool& available) = 0;
};
