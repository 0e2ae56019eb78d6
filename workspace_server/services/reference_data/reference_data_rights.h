#pragma once

#include <string_view>

namespace workspace_server {

class WorkspaceStore;

// Who may change the reference data of a workspace: the workspace rights
// "ModifyEnumerations" (open enumerations) and "ModifyComponents" (the component lists and
// their mapping), both taken away while project management restricts reference data
// management ("ManagementRestricted").
class ReferenceDataRights {
public:
    static constexpr std::string_view kModifyEnumerations = "ModifyEnumerations";
    static constexpr std::string_view kModifyComponents = "ModifyComponents";

    static bool MayModifyEnumerations(WorkspaceStore& store);
    static bool MayModifyComponents(WorkspaceStore& store);
    // True for the two enumerations that hold the component lists.
    static bool IsComponentList(std::string_view enumeration);
    // E_ACCESSDENIED unless the user may change the enumeration: a component list needs
    // "ModifyComponents", any other "ModifyEnumerations".
    static void RequireMayModify(WorkspaceStore& store, std::string_view enumeration);
    static void RequireMayModifyComponents(WorkspaceStore& store);
};

} // namespace workspace_server
