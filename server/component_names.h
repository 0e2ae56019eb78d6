#pragma once

// Names under which the server's components are registered with the component
// registry. The client creates every server component by one of these.
namespace component_names {

inline constexpr const char* kWorkspace = "VXWorkspace.Workspace";
inline constexpr const char* kWorkspaceConnector = "VXWorkspace.Connector";
inline constexpr const char* kProductLocator = "VXWorkspace.ProductLocator";
inline constexpr const char* kFolderServices = "VXWorkspace.FolderServices";
inline constexpr const char* kObjectServices = "VXWorkspace.ObjectServices";
inline constexpr const char* kFileServices = "VXWorkspace.FileServices";
inline constexpr const char* kHistoryServices = "VXWorkspace.HistoryServices";
inline constexpr const char* kClassServices = "VXWorkspace.ClassServices";
inline constexpr const char* kAuxiliaryServices = "VXWorkspace.AuxiliaryServices";
inline constexpr const char* kFieldFormatter = "VXWorkspace.FieldFormatter";
// Reference data: open enumerations and components (server/reference_data_services.h).
inline constexpr const char* kEnumerationServices = "VXWorkspace.EnumerationServices";
inline constexpr const char* kComponentServices = "VXWorkspace.ComponentServices";
// The exchange with other disciplines through a shared hub (server/exchange_services.h).
inline constexpr const char* kExchangeServices = "VXWorkspace.ExchangeServices";
inline constexpr const char* kEngineeringFramework = "VuzirAvavo.Framework";

inline constexpr const char* kClassSelector = "VXGenSvcs.ClassSelector";
inline constexpr const char* kObjectSelector = "VXGenSvcs.ObjectSelector";
inline constexpr const char* kSelectionServices = "VXGenSvcs.SelectionServices";
inline constexpr const char* kClassViewSelector = "VXGenSvcs.ClassViewSelector";
inline constexpr const char* kClaimDialog = "VXGenSvcs.ClaimDialog";
inline constexpr const char* kUnclaimDialog = "VXGenSvcs.UnclaimDialog";
inline constexpr const char* kCaseSelector = "VXGenSvcs.CaseSelector";
inline constexpr const char* kCasePicker = "VXGenSvcs.CasePicker";
inline constexpr const char* kCaseRename = "VXGenSvcs.CaseRename";
inline constexpr const char* kCaseList = "VXGenSvcs.CaseList";
// An object's owner and write rights (server/security_components.h).
inline constexpr const char* kSecurity = "VXGenSvcs.Security";

// Packages and plant model import (workspace_server/packages).
inline constexpr const char* kPackageDialog = "VXGenSvcs.PackageDialog";
inline constexpr const char* kPackageService = "VXWorkspace.PackageService";
inline constexpr const char* kXMpLantImport = "VXWorkspace.XMpLantImport";

// Workspace methods and rules (workspace_server/ui/embedded_method_selector).
inline constexpr const char* kMethodSelector = "VXGenSvcs.MethodSelector";

// Engineering documents (workspace_server/ui/embedded_datasheet_*).
inline constexpr const char* kDatasheetSelector = "VXGenSvcs.DatasheetSelector";
inline constexpr const char* kDatasheetCreator = "VXGenSvcs.DatasheetCreator";

// The user's task list and the product's web pages (server/desktop_components.h).
inline constexpr const char* kTaskList = "VXGenSvcs.TaskList";
inline constexpr const char* kWebLink = "VXGenSvcs.WebLink";

} // namespace component_names
