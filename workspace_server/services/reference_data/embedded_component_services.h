#pragma once

#include "server/reference_data_services.h"

namespace workspace_server {

// The unit-operation and display component lists and the mapping between them. The lists
// are the open enumerations "eUOComponentNames" and "eDisplayComponentNames"; a workspace
// made before they existed gets them, empty, on its first SetComponentMappings. Changes need
// the workspace right "ModifyComponents" (ReferenceDataRights). Removing and renaming a
// component belongs to the enumeration services' RemoveReplaceEnumerationOption.
class EmbeddedComponentServices : public IVXComponentServices {
public:
    // "ComponentMappings" with "ModifyComponents", "UOComponents", "DPComponents" and
    // "Mapping".
    HRESULT GetComponentMappings(const WorkspacePtr& workspace, std::string& reply) override;
    // Adds the record's components that are new (as extensions) and replaces the whole
    // mapping with the record's; a component the record leaves out stays. A mapping must
    // name components of the lists (E_INVALIDARG).
    HRESULT SetComponentMappings(const WorkspacePtr& workspace, const std::string& record) override;
};

} // namespace workspace_server
