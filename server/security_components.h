#pragma once

#include "platform/variant.h"
#include "server/workspace.h"

#include <cstdint>
#include <string>

// The security of one object: its owner, and whether changes to it are restricted to the
// users given the write right. An unrestricted object may be changed by every user; a
// restricted one by its owner and the users with the right. Only the owner may change the
// settings. Changes are kept in the component until ApplyChanges writes them in one
// transaction. Created per use through the registry (component_names::kSecurity).
class IVXSecurity : public virtual platform::Component {
public:
    virtual HRESULT SetWorkspace(const WorkspacePtr& workspace) = 0;
    // The object, as a 32-bit integer variant; reads its settings.
    virtual HRESULT SetObject(const platform::Variant& oid) = 0;
    virtual HRESULT GetOwner(std::string& user) = 0;
    // Whether the workspace's user may change the settings (is the owner).
    virtual HRESULT CanChange(bool& canChange) = 0;
    virtual HRESULT GetRestricted(bool& restricted) = 0;
    virtual HRESULT SetRestricted(bool restricted) = 0;
    // The users the settings can name: every user the workspace knows, sorted.
    virtual HRESULT GetUserCount(std::int32_t& count) = 0;
    // index from 0
    virtual HRESULT GetUser(std::int32_t index, std::string& user, bool& mayWrite) = 0;
    virtual HRESULT SetMayWrite(const std::string& user, bool mayWrite) = 0;
    virtual HRESULT IsChanged(bool& changed) = 0;
    // Writes the changed settings; refused (E_ACCESSDENIED) unless the user is the owner.
    virtual HRESULT ApplyChanges() = 0;
};
