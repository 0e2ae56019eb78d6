/*
 * Maps ProjectSettings onto four named workspace properties, plus the store's own name. Read falls
 * back to empty text, or false, for any missing property, so a workspace that never stored
 * settings reads as all defaults. Write checks every field before it sets any property, so a
 * rejected call changes none of the four.
 */
#include "workspace_server/services/core/project_settings.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"

#include <filesystem>
#include <string_view>

namespace workspace_server {

namespace {

constexpr std::string_view kDescriptionProperty = "Description";
constexpr std::string_view kManagementRestrictedProperty = "ManagementRestricted";
constexpr std::string_view kExchangeHubFolderProperty = "ExchangeHubFolder";
constexpr std::string_view kDisciplineProperty = "Discipline";

void CheckLength(const std::string& text, std::size_t limit, const char* what) {
    // The limit counts bytes of the stored text, not characters, so a 255-byte discipline holds
    // fewer characters when each takes several bytes.
    if (text.size() > limit) {
        ThrowServiceError(E_INVALIDARG, std::string("The ") + what + " is longer than " +
                                            std::to_string(limit) + " bytes");
    }
}

} // namespace

ProjectSettings ProjectSettingsStore::Read(WorkspaceStore& store) {
    return {store.Name(), store.Property(kDescriptionProperty).value_or(""),
            IsManagementRestricted(store), ExchangeHubFolder(store), Discipline(store)};
}

void ProjectSettingsStore::Write(WorkspaceStore& store, const ProjectSettings& settings) {
    CheckLength(settings.description, kMaxDescriptionBytes, "description");
    CheckLength(settings.exchangeHubFolder, kMaxHubFolderBytes, "exchange hub folder");
    CheckLength(settings.discipline, kMaxDisciplineBytes, "discipline");
    // A relative folder would depend on where the program was started.
    if (!settings.exchangeHubFolder.empty() &&
        !std::filesystem::path(settings.exchangeHubFolder).is_absolute()) {
        // An empty folder skips this check because empty means no hub; "/share/hub" passes and
        // "hub" fails.
        ThrowServiceError(E_INVALIDARG, "The exchange hub folder must be an absolute path");
    }
    store.SetProperty(kDescriptionProperty, settings.description);
    // The flag is written as "True" or "False"; IsManagementRestricted also accepts "1", so a
    // value stored elsewhere as "1" still reads as restricted.
    store.SetProperty(kManagementRestrictedProperty,
                      settings.managementRestricted ? "True" : "False");
    store.SetProperty(kExchangeHubFolderProperty, settings.exchangeHubFolder);
    store.SetProperty(kDisciplineProperty, settings.discipline);
}

std::string ProjectSettingsStore::ExchangeHubFolder(WorkspaceStore& store) {
    return store.Property(kExchangeHubFolderProperty).value_or("");
}

std::string ProjectSettingsStore::Discipline(WorkspaceStore& store) {
    return store.Property(kDisciplineProperty).value_or("");
}

bool ProjectSettingsStore::IsManagementRestricted(WorkspaceStore& store) {
    std::string value = store.Property(kManagementRestrictedProperty).value_or("");
    // Any other value, such as "yes" or "0", reads as not restricted, and so does a missing
    // property.
    return platform::IEquals(value, "True") || value == "1";
}

} // namespace workspace_server
