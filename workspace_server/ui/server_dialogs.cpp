#include "workspace_server/ui/server_dialogs.h"

#include "platform/component_registry.h"
#include "server/component_names.h"
#include "workspace_server/services/embedded_web_link.h"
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

namespace {

template <class Component>
void Register(const char* name) {
    platform::ComponentRegistry::Instance().Register(name,
                                                     [] { return std::make_shared<Component>(); });
}

} // namespace

void RegisterServerDialogs() {
    Register<EmbeddedClassSelector>(component_names::kClassSelector);
    Register<EmbeddedObjectSelector>(component_names::kObjectSelector);
    Register<EmbeddedSelectionServices>(component_names::kSelectionServices);
    Register<EmbeddedClassViewSelector>(component_names::kClassViewSelector);
    Register<EmbeddedClaimDialog>(component_names::kClaimDialog);
    Register<EmbeddedUnclaimDialog>(component_names::kUnclaimDialog);
    Register<EmbeddedCaseSelector>(component_names::kCaseSelector);
    Register<EmbeddedCasePicker>(component_names::kCasePicker);
    Register<EmbeddedCaseRename>(component_names::kCaseRename);
    Register<EmbeddedCaseList>(component_names::kCaseList);
    Register<EmbeddedConnectDialog>(kConnectDialogComponent);
    Register<EmbeddedProjectManagementDialog>(kProjectManagementDialogComponent);
    Register<EmbeddedDataDictionaryDialog>(kDataDictionaryDialogComponent);
    Register<EmbeddedDimensionSetDialog>(kDimensionSetDialogComponent);
    Register<EmbeddedDimensionUnitsDialog>(kDimensionUnitsDialogComponent);
    Register<EmbeddedMethodSelector>(component_names::kMethodSelector);
    Register<EmbeddedDatasheetSelector>(component_names::kDatasheetSelector);
    Register<EmbeddedDatasheetCreator>(component_names::kDatasheetCreator);
    Register<EmbeddedTaskList>(component_names::kTaskList);
    Register<EmbeddedWebLink>(component_names::kWebLink);
}

} // namespace workspace_server
