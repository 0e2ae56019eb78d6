#pragma once

#include "platform/variant.h"
#include "server/workspace.h"

#include <cstdint>
#include <string>

// The method selector of the server: lets the user choose one of the workspace's methods
// (or rules) that applies to an object, and runs it. The client sets the object, shows the
// selector, reads the chosen method's name and runs it.
class IVXMethodSelector : public virtual platform::Component {
public:
    // 0 names the workspace's root folder.
    virtual HRESULT SetObject(std::int32_t oid) = 0;
    // `ok` is false when the user cancelled; then no method is chosen.
    virtual HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, bool& ok) = 0;
    // The chosen method's name; empty when none was chosen.
    virtual HRESULT GetSelectedMethod(std::string& method) = 0;
    // Runs the method on the object. `ownerWindow` and `flags` are reserved (the client
    // passes its main window and -1). `result` is the method's result value.
    virtual HRESULT RunMethod(const WorkspacePtr& workspace, std::int32_t oid,
                              const std::string& method, std::int32_t ownerWindow,
                              std::int32_t flags, platform::Variant& result) = 0;
};
