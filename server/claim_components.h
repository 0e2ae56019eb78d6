#pragma once

#include "platform/variant.h"
#include "server/workspace.h"

#include <cstdint>

// The claim and unclaim dialogs of the server.

class IVXClaimDialog : public virtual platform::Component {
public:
    virtual HRESULT Initialise(const WorkspacePtr& workspace, std::int32_t oid,
                               const platform::Variant& text) = 0;
    virtual HRESULT ShowModal(std::int32_t ownerWindow, bool& ok) = 0;
    virtual HRESULT Apply(const WorkspacePtr& workspace, const platform::Variant& option1,
                          const platform::Variant& option2) = 0;
    // The claimed object: the same OID, or a new claimed copy.
    virtual HRESULT GetResultOid(std::int32_t& oid) = 0;
};

class IVXUnclaimDialog : public virtual platform::Component {
public:
    virtual HRESULT IsClaimed(const WorkspacePtr& workspace, std::int32_t oid, bool& claimed) = 0;
    virtual HRESULT ShowModal(std::int32_t ownerWindow, bool& ok) = 0;
    virtual HRESULT Apply(const WorkspacePtr& workspace, const platform::Variant& option) = 0;
};
