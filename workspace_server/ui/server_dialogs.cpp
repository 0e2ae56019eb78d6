/*
 * Registers the embedded server's dialog, selector and web link components with the platform
 * component registry, each class under one component name, all in RegisterServerDialogs. Most
 * names come from component_names. The connect, project management, data dictionary, dimension set
 * and dimension units dialogs use name constants from outside that set.
 */
#include "workspace_server/ui/server_dialogs.h"

#include "platform/component_registry.h"
#include "server/component_names.h"
#include "workspace_server/services/core/embedded_web_link.h"
#include "workspace_server/ui/embedded_case_list.h"
#include "workspace_server/ui/embedded_case_picker.h"
#include "workspace_server/ui/embedded_case_rename.h"
#include "workspace_server/ui/embedded_case_selector.h"
#include "workspace_server/ui/embedded_claim_dialog.h"
#include "workspace_server/ui/embedded_class_selector.h"
#include "workspace_server/ui/embedded_class_view_selector.h"
#include "workspace_server/ui/embedded_connect_dialog.h"
#include "workspace_server/ui/embedded_connector_dialogs.h"
#include "workspace_server/ui/embedded_datasheet_creator.h"
#include "workspace_server/ui/embedded_datasheet_selector.h"
#include "workspace_server/ui/embedded_method_selector.h"
#include "workspace_server/ui/embedded_object_selector.h"
#include "workspace_server/ui/embedded_selection_services.h"
#include "workspace_server/ui/embedded_task_list.h"
#include "workspace_server/ui/embedded_unclaim_dialog.h"

namespace workspace_server {

void RegisterServerDialogs() {
    // Each call pairs one class with one name, twenty in all; a component class not listed here is
    // not registered by this function.
    platform::RegisterComponent<EmbeddedClassSelector>(component_names::kClassSelector);
    platform::RegisterComponent<EmbeddedObjectSelector>(component_names::kObjectSelector);
    platform::RegisterComponent<EmbeddedSelectionServices>(component_names::kSelectionServices);
    platform::RegisterComponent<EmbeddedClassViewSelector>(component_names::kClassViewSelector);
    platform::RegisterComponent<EmbeddedClaimDialog>(component_names::kClaimDialog);
    platform::RegisterComponent<EmbeddedUnclaimDialog>(component_names::kUnclaimDialog);
    platform::RegisterComponent<EmbeddedCaseSelector>(component_names::kCaseSelector);
    platform::RegisterComponent<EmbeddedCasePicker>(component_names::kCasePicker);
    platform::RegisterComponent<EmbeddedCaseRename>(component_names::kCaseRename);
    platform::RegisterComponent<EmbeddedCaseList>(component_names::kCaseList);
    // This line and the four after it take their names from constants outside component_names.
    platform::RegisterComponent<EmbeddedConnectDialog>(kConnectDialogComponent);
    platform::RegisterComponent<EmbeddedProjectManagementDialog>(kProjectManagementDialogComponent);
    platform::RegisterComponent<EmbeddedDataDictionaryDialog>(kDataDictionaryDialogComponent);
    platform::RegisterComponent<EmbeddedDimensionSetDialog>(kDimensionSetDialogComponent);
    platform::RegisterComponent<EmbeddedDimensionUnitsDialog>(kDimensionUnitsDialogComponent);
    platform::RegisterComponent<EmbeddedMethodSelector>(component_names::kMethodSelector);
    platform::RegisterComponent<EmbeddedDatasheetSelector>(component_names::kDatasheetSelector);
    platform::RegisterComponent<EmbeddedDatasheetCreator>(component_names::kDatasheetCreator);
    platform::RegisterComponent<EmbeddedTaskList>(component_names::kTaskList);
    // EmbeddedWebLink comes from the core services rather than the ui folder, but is registered
    // here with the dialogs.
    platform::RegisterComponent<EmbeddedWebLink>(component_names::kWebLink);
}

} // namespace workspace_server
