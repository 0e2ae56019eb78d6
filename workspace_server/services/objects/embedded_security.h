#pragma once

#include "server/security_components.h"
#include "workspace_server/model/object_security_store.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace workspace_server {

// The security object of the embedded server for one object: SetObject reads the
// object's owner, its settings and the users the workspace knows; the setters change a
// draft that ApplyChanges writes in one transaction. The users offered are every user the
// workspace knows and the workspace's own user, sorted, each once, without the owner, who
// always may change the object. Calls before SetWorkspace and SetObject are E_UNEXPECTED.
class EmbeddedSecurity : public IVXSecurity {
public:
    HRESULT SetWorkspace(const WorkspacePtr& workspace) override;
    HRESULT SetObject(const platform::Variant& oid) override;
    HRESULT GetOwner(std::string& user) override;
    HRESULT CanChange(bool& canChange) override;
    HRESULT GetRestricted(bool& restricted) override;
    // Refused (E_ACCESSDENIED) unless the user may change the settings.
    HRESULT SetRestricted(bool restricted) override;
    HRESULT GetUserCount(std::int32_t& count) override;
    // DISP_E_BADINDEX outside 0 to count - 1.
    HRESULT GetUser(std::int32_t index, std::string& user, bool& mayWrite) override;
    // Refused (E_ACCESSDENIED) unless the user may change the settings; a user not offered
    // is E_INVALIDARG.
    HRESULT SetMayWrite(const std::string& user, bool mayWrite) override;
    HRESULT IsChanged(bool& changed) override;
    // Checks the owner again at the moment of writing: the object may have changed hands.
    HRESULT ApplyChanges() override;

private:
    // What SetObject read.
    struct Loaded {
        std::int32_t oid = 0;
        std::string owner;
        bool canChange = false;
        std::vector<std::string> users;
        ObjectSecurity stored;
    };

    // Runs a call that needs SetObject first.
    HRESULT WithObject(const char* operation, const std::function<void(Loaded&)>& body);
    void RequireCanChange(const Loaded& loaded) const;
    bool MayWrite(const std::string& user) const;

    WorkspacePtr workspace_;
    std::optional<Loaded> loaded_;
    ObjectSecurity draft_;
};

} // namespace workspace_server
