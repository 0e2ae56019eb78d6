/*
 * Decides whether reference data may be changed: each right needs both the workspace grant and
 * project management not restricting reference data. RequireMayModify chooses which right an
 * enumeration needs and throws E_ACCESSDENIED when it is missing.
 */
#include "workspace_server/services/reference_data/reference_data_rights.h"

#include "platform/text.h"
#include "workspace_server/model/component_mapping_store.h"
#include "workspace_server/services/core/project_settings.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/core/workspace_rights.h"

namespace workspace_server {

bool ReferenceDataRights::MayModifyEnumerations(WorkspaceStore& store) {
    return !ProjectSettingsStore::IsManagementRestricted(store) &&
           WorkspaceRights::Grants(store, kModifyEnumerations);
}

bool ReferenceDataRights::MayModifyComponents(WorkspaceStore& store) {
    return !ProjectSettingsStore::IsManagementRestricted(store) &&
           WorkspaceRights::Grants(store, kModifyComponents);
}

bool ReferenceDataRights::IsComponentList(std::string_view enumeration) {
    // Names compare case-insensitively, so any spelling of the two component list names goes to
    // the components right.
    return platform::IEquals(enumeration, ComponentMappingStore::kUOComponents) ||
           platform::IEquals(enumeration, ComponentMappingStore::kDisplayComponents);
}

void ReferenceDataRights::RequireMayModify(WorkspaceStore& store, std::string_view enumeration) {
    // A component list is checked against ModifyComponents alone; holding ModifyEnumerations does
    // not open it.
    if (IsComponentList(enumeration)) {
        RequireMayModifyComponents(store);
    } else if (!MayModifyEnumerations(store)) {
        ThrowServiceError(E_ACCESSDENIED,
                          "You have no right to modify the enumerations of this workspace");
    }
}

void ReferenceDataRights::RequireMayModifyComponents(WorkspaceStore& store) {
    if (!MayModifyComponents(store)) {
        ThrowServiceError(E_ACCESSDENIED,
                          "You have no right to modify the components of this workspace");
    }
}

} // namespace workspace_server
