/*
 * Holds one object's security settings while a client edits them. SetWorkspace and then SetObject
 * load the object's owner, stored settings and candidate users into loaded_, and copy the stored
 * settings into draft_. The getters and setters act only on these in-memory copies through
 * WithObject, which fails with E_UNEXPECTED until an object is loaded. ApplyChanges writes draft_
 * in a write transaction and, on success, makes it the new stored baseline that IsChanged compares
 * against.
 */
#include "workspace_server/services/objects/embedded_security.h"

#include "platform/variant.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"

#include <algorithm>
#include <set>

namespace workspace_server {

namespace {

std::int32_t ReadOid(const platform::Variant& oid) {
    platform::Variant converted;
    // Any variant that converts to Int32 is accepted as the OID; anything else fails with
    // E_INVALIDARG.
    if (Failed(platform::ChangeType(oid, platform::VarType::Int32, converted))) {
        ThrowServiceError(E_INVALIDARG, "The object of the security settings is not an OID");
    }
    return converted.Int();
}

[[noreturn]] void OnlyTheOwner(const std::string& owner) {
    ThrowServiceError(E_ACCESSDENIED,
                      "Only the owner, " + owner + ", may change who may change this object");
}

} // namespace

HRESULT EmbeddedSecurity::SetWorkspace(const WorkspacePtr& workspace) {
    workspace_ = workspace;
    // A new workspace discards the loaded object, so SetObject must be called again before any
    // other call.
    loaded_.reset();
    return S_OK;
}

HRESULT EmbeddedSecurity::SetObject(const platform::Variant& oid) {
    // Clearing first means a failed SetObject leaves no object loaded, and later calls fail with
    // E_UNEXPECTED.
    loaded_.reset();
    Loaded read;
    HRESULT hr = RunServiceOperation(
        "Security::SetObject", workspace_, TransactionKind::Read, [&](ServiceContext& context) {
            ObjectRecord object = context.store.Objects().Get(ReadOid(oid));
            read.oid = object.oid;
            read.owner = object.owner;
            read.canChange = object.owner == context.author.user;
            read.stored = context.store.Security().Get(object.oid);
            // The set sorts and deduplicates the users; the sorted order is what the binary
            // searches rely on. For example, known users {b, a}, author c and owner a give [b, c].
            std::set<std::string> users;
            for (std::string& user : context.store.Security().KnownUsers()) {
                users.insert(std::move(user));
            }
            users.insert(context.author.user);
            users.erase(object.owner);
            read.users.assign(users.begin(), users.end());
        });
    if (Succeeded(hr)) {
        draft_ = read.stored;
        loaded_ = std::move(read);
    }
    return hr;
}

HRESULT EmbeddedSecurity::WithObject(const char* operation,
                                     const std::function<void(Loaded&)>& body) {
    // This overload runs without a workspace or transaction, so the getters and setters never
    // touch the store.
    return RunServiceOperation(operation, [&] {
        if (!loaded_) {
            ThrowServiceError(E_UNEXPECTED, "No object was given to the security settings");
        }
        body(*loaded_);
    });
}

void EmbeddedSecurity::RequireCanChange(const Loaded& loaded) const {
    if (!loaded.canChange) {
        OnlyTheOwner(loaded.owner);
    }
}

bool EmbeddedSecurity::MayWrite(const std::string& user) const {
    // binary_search needs draft_.writers in sorted order; SetMayWrite keeps it sorted by inserting
    // at lower_bound.
    return std::binary_search(draft_.writers.begin(), draft_.writers.end(), user);
}

HRESULT EmbeddedSecurity::GetOwner(std::string& user) {
    user.clear();
    return WithObject("Security::GetOwner", [&](Loaded& loaded) { user = loaded.owner; });
}

HRESULT EmbeddedSecurity::CanChange(bool& canChange) {
    canChange = false;
    return WithObject("Security::CanChange", [&](Loaded& loaded) { canChange = loaded.canChange; });
}

HRESULT EmbeddedSecurity::GetRestricted(bool& restricted) {
    restricted = false;
    return WithObject("Security::GetRestricted",
                      [&](Loaded&) { restricted = draft_.isRestricted; });
}

HRESULT EmbeddedSecurity::SetRestricted(bool restricted) {
    return WithObject("Security::SetRestricted", [&](Loaded& loaded) {
        RequireCanChange(loaded);
        draft_.isRestricted = restricted;
    });
}

HRESULT EmbeddedSecurity::GetUserCount(std::int32_t& count) {
    count = 0;
    return WithObject("Security::GetUserCount", [&](Loaded& loaded) {
        count = static_cast<std::int32_t>(loaded.users.size());
    });
}

HRESULT EmbeddedSecurity::GetUser(std::int32_t index, std::string& user, bool& mayWrite) {
    user.clear();
    mayWrite = false;
    return WithObject("Security::GetUser", [&](Loaded& loaded) {
        // Valid indices are 0 to GetUserCount() - 1; anything else fails with DISP_E_BADINDEX.
        if (index < 0 || index >= static_cast<std::int32_t>(loaded.users.size())) {
            ThrowServiceError(DISP_E_BADINDEX, "There is no user " + std::to_string(index));
        }
        user = loaded.users[static_cast<std::size_t>(index)];
        mayWrite = MayWrite(user);
    });
}

HRESULT EmbeddedSecurity::SetMayWrite(const std::string& user, bool mayWrite) {
    return WithObject("Security::SetMayWrite", [&](Loaded& loaded) {
        RequireCanChange(loaded);
        // Only listed users may be changed, and the owner is never in that list.
        if (!std::binary_search(loaded.users.begin(), loaded.users.end(), user)) {
            ThrowServiceError(E_INVALIDARG, "\"" + user + "\" is not a user of the workspace");
        }
        std::vector<std::string>& writers = draft_.writers;
        auto at = std::lower_bound(writers.begin(), writers.end(), user);
        bool listed = at != writers.end() && *at == user;
        // Granting a right that is already listed, or removing one that is not, changes nothing.
        if (mayWrite && !listed) {
            writers.insert(at, user);
        } else if (!mayWrite && listed) {
            writers.erase(at);
        }
    });
}

HRESULT EmbeddedSecurity::IsChanged(bool& changed) {
    changed = false;
    return WithObject("Security::IsChanged", [&](Loaded& loaded) {
        // The comparison is against the stored settings captured at load or at the last successful
        // apply.
        changed = draft_.isRestricted != loaded.stored.isRestricted ||
                  draft_.writers != loaded.stored.writers;
    });
}

HRESULT EmbeddedSecurity::ApplyChanges() {
    if (!loaded_) {
        // With no object loaded, going through WithObject produces the same E_UNEXPECTED error as
        // the other calls.
        return WithObject("Security::ApplyChanges", [](Loaded&) {});
    }
    HRESULT hr = RunServiceOperation(
        "Security::ApplyChanges", workspace_, TransactionKind::Write, [&](ServiceContext& context) {
            ObjectRecord object = context.store.Objects().Get(loaded_->oid);
            // Ownership is checked against the object as it is stored now, not against the
            // canChange flag captured by SetObject.
            if (object.owner != context.author.user) {
                OnlyTheOwner(object.owner);
            }
            context.store.Security().Set(object.oid, draft_);
        });
    if (Succeeded(hr)) {
        // After a successful apply IsChanged reports false until the next edit; after a failed one
        // the draft remains unapplied.
        loaded_->stored = draft_;
    }
    return hr;
}

} // namespace workspace_server
