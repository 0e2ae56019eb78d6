#pragma once

#include "workspace_server/model/enumeration_store.h"
#include "workspace_server/model/model_types.h"

#include <string>
#include <string_view>

namespace workspace_server {

class WorkspaceStore;

// The changes users make to open enumerations, with the rules that hold whatever a client
// sends: the workspace right to modify (ReferenceDataRights), options added only as
// extensions and never twice, built-in options never removed or renamed, and a removal or
// replacement that changes every stored value holding the option or, when one of those
// objects may not be changed by the user, nothing. Runs inside the caller's transaction.
class EnumerationChanges {
public:
    EnumerationChanges(WorkspaceStore& store, ChangeAuthor author)
        : store_(store), author_(std::move(author)) {}

    // Adds the option as an extension; answers the enumeration as it now stands.
    Enumeration Add(std::string_view enumeration, std::string_view option);
    // Removes the extension option. With an empty replacement every value holding it is
    // cleared (an element of a vector where it stands); otherwise every such value is
    // rewritten to the replacement, which is added as an extension when it is new. The
    // mappings of a component go with it. Answers the enumeration as it now stands.
    Enumeration RemoveReplace(std::string_view enumeration, std::string_view option,
                              std::string_view replacement);

private:
    // The open enumeration the user may change; refused otherwise.
    Enumeration Modifiable(std::string_view enumeration);
    // The stored spelling of the replacement, added as an extension when new.
    std::string Replacement(const Enumeration& enumeration, const std::string& option,
                            std::string_view replacement);
    void RewriteUses(const Enumeration& enumeration, const std::string& option,
                     const std::string& replacement);

    WorkspaceStore& store_;
    ChangeAuthor author_;
};

} // namespace workspace_server
