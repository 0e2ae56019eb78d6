/*
 * Reads a right from a workspace property and grants it unless the value is one of three denying
 * words.
 */
#include "workspace_server/services/core/workspace_rights.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"

#include <optional>
#include <string>

namespace workspace_server {

bool WorkspaceRights::Grants(WorkspaceStore& store, std::string_view property) {
    std::optional<std::string> value = store.Property(property);
    if (!value) {
        return true;
    }
    // Matching is case-insensitive and must cover the whole value: "no" and "FALSE" deny, while "
    // No", "off" or an empty value grant.
    for (const char* no : {"0", "False", "No"}) {
        if (platform::IEquals(*value, no)) {
            return false;
        }
    }
    return true;
}

} // namespace workspace_server
