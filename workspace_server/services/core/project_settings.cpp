#include "workspace_server/services/core/project_settings.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"

#include <string_view>

namespace workspace_server {

namespace {

constexpr std::string_view kDescriptionProperty = "Description";
constexpr std::string_view kManagementRestrictedProperty = "ManagementRestricted";

} // namespace

ProjectSettings ProjectSettingsStore::Read(WorkspaceStore& store) {
    return {store.Name(), store.Property(kDescriptionProperty).value_or(""),
            IsManagementRestricted(store)};
}

void ProjectSettingsStore::Write(WorkspaceStore& store, const ProjectSettings& settings) {
    if (settings.description.size() > kMaxDescriptionBytes) {
        ThrowServiceError(E_INVALIDARG, "The description is longer than " +
                                            std::to_string(kMaxDescriptionBytes) + " bytes");
    }
    store.SetProperty(kDescriptionProperty, settings.description);
    store.SetProperty(kManagementRestrictedProperty,
                      settings.managementRestricted ? "True" : "False");
}

bool ProjectSettingsStore::IsManagementRestricted(WorkspaceStore& store) {
    std::string value = store.Property(kManagementRestrictedProperty).value_or("");
    return platform::IEquals(value, "True") || value == "1";
}

} // namespace workspace_server
