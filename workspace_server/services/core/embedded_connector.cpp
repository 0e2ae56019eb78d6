/*
 * Connects workspace objects to files in the shared catalog, and runs the connector's dialogs
 * against the workspace bound that way. Each method that takes a workspace first passes it through
 * Embedded, so a workspace from another server fails before any state changes. Work runs inside
 * RunServiceOperation lambdas, which report thrown service errors as the returned HRESULT. The
 * dialog methods follow one order: read in one transaction, show the dialog with no transaction
 * held, then write in a separate transaction only when the user confirmed. Connect and OpenNamed
 * rebind the workspace through EmbeddedWorkspace::Bind, and only OpenNamed also opens it.
 */
#include "workspace_server/services/core/embedded_connector.h"

#include "platform/component_registry.h"
#include "platform/ui_host.h"
#include "workspace_server/services/core/connector_dialog_call.h"
#include "workspace_server/services/core/connector_dialogs.h"
#include "workspace_server/services/core/embedded_dimension_object.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/storage/storage_error.h"

#include <sqlite3.h>

namespace workspace_server {
namespace {

// Recovers the concrete workspace; a workspace of another implementation throws E_INVALIDARG
// inside the surrounding operation.
EmbeddedWorkspace& Embedded(const WorkspacePtr& workspace) {
    EmbeddedWorkspace* embedded = EmbeddedWorkspace::From(workspace);
    if (!embedded) {
        ThrowServiceError(E_INVALIDARG, "The workspace object does not belong to this server");
    }
    return *embedded;
}

// A variant that cannot be converted to text gives an empty string rather than an error, so
// callers never fail on odd input.
std::string TextOf(const platform::Variant& value) {
    platform::Variant text;
    return Succeeded(platform::ChangeType(value, platform::VarType::Text, text)) ? text.Text()
                                                                                 : std::string();
}

} // namespace

EmbeddedConnector::EmbeddedConnector(std::shared_ptr<WorkspaceCatalog> catalog)
    : catalog_(std::move(catalog)) {}

HRESULT EmbeddedConnector::Connect(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                                   bool& connected) {
    // Cleared first so that a failure or a cancel both report false.
    connected = false;
    return RunServiceOperation("Connector::Connect", [&] {
        EmbeddedWorkspace& embedded = Embedded(workspace);
        std::shared_ptr<IVXConnectDialog> dialog;
        if (Failed(platform::ComponentRegistry::Instance().CreateInstance(kConnectDialogComponent,
                                                                          dialog))) {
            ThrowServiceError(E_FAIL, "The connect dialog is not available");
        }
        std::string chosen;
        bool ok = false;
        HRESULT hr = dialog->Choose(*catalog_, ownerWindow, chosen, ok);
        if (Failed(hr)) {
            ThrowServiceError(hr, "The connect dialog failed");
        }
        // A cancel or an empty choice is a success with connected left false, and the workspace
        // keeps its previous binding.
        if (!ok || chosen.empty()) {
            return;
        }
        // The name is checked again after the dialog, so a workspace removed in the meantime is
        // reported as file not found instead of being bound.
        if (!catalog_->Exists(chosen)) {
            ThrowServiceError(STG_E_FILENOTFOUND, "There is no workspace named " + chosen);
        }
        // Bind cancels pending data service calls and drops any open store; the workspace is left
        // bound but not opened.
        embedded.Bind(catalog_->PathOf(chosen), chosen);
        connected = true;
    });
}

HRESULT EmbeddedConnector::OpenNamed(const WorkspacePtr& workspace, const std::string& name) {
    HRESULT hr = RunServiceOperation("Connector::OpenNamed", [&] {
        EmbeddedWorkspace& embedded = Embedded(workspace);
        catalog_->List(); // makes the folder and the demo workspace on first use
        if (!catalog_->Exists(name)) {
            ThrowServiceError(STG_E_FILENOTFOUND, "There is no workspace named " + name);
        }
        embedded.Bind(catalog_->PathOf(name), name);
    });
    // Open runs only after a successful bind, and its result is returned, so a bound file that
    // holds no workspace still makes this call fail.
    return Succeeded(hr) ? workspace->Open() : hr;
}

HRESULT EmbeddedConnector::RegisterApplication(const platform::Variant& title,
                                               const platform::Variant& executablePath) {
    // Entries are appended with duplicates kept; for example the title "Editor" with an
    // unconvertible path is recorded as "Editor ()".
    applications_.push_back(TextOf(title) + " (" + TextOf(executablePath) + ")");
    return S_OK;
}

HRESULT EmbeddedConnector::ShowAbout(std::int32_t) {
    // The about text joins the version key, the version of the linked SQLite library and the
    // catalog's folder.
    std::string text = "Corvane Halvorn V12 - Quorin\nEmbedded workspace server " +
                       std::string(kVersionKey) + ", SQLite " + sqlite3_libversion() +
                       "\nWorkspaces: " + catalog_->Folder().string();
    platform::CurrentUiHost().ShowMessage({text, "About Corvane Halvorn",
                                           platform::MessageIcon::Information,
                                           platform::MessageButtons::Ok});
    return S_OK;
}

HRESULT EmbeddedConnector::GetVersionKey(std::string& versionKey) {
    versionKey = kVersionKey;
    return S_OK;
}

HRESULT EmbeddedConnector::GetWorkspaceMoniker(const WorkspacePtr& workspace,
                                               std::string& moniker) {
    // Cleared first so that a failing call leaves no stale moniker.
    moniker.clear();
    return RunServiceOperation("Connector::GetWorkspaceMoniker", [&] {
        EmbeddedWorkspace& embedded = Embedded(workspace);
        // An empty file path means the workspace was never bound.
        if (embedded.File().empty()) {
            ThrowServiceError(E_FAIL, "No workspace is connected");
        }
        // A relative file path is resolved against the process's current directory.
        moniker = std::filesystem::absolute(embedded.File()).string();
    });
}

HRESULT EmbeddedConnector::ShowProjectManagement(const WorkspacePtr& workspace,
                                                 std::int32_t ownerWindow) {
    constexpr const char* operation = "Connector::ShowProjectManagement";
    ProjectSettings settings;
    // Settings are read in their own read transaction, so no transaction stays open while the
    // dialog waits for the user.
    HRESULT hr = RunServiceOperation(
        operation, workspace, TransactionKind::Read,
        [&](ServiceContext& context) { settings = ProjectSettingsStore::Read(context.store); });
    if (Failed(hr)) {
        return hr;
    }
    bool ok = false;
    hr = CallConnectorDialog<IVXProjectManagementDialog>(
        operation, kProjectManagementDialogComponent, "project management",
        [&](IVXProjectManagementDialog& dialog) { return dialog.Edit(settings, ownerWindow, ok); });
    // A failing dialog returns its error; a cancel returns its success code without writing
    // anything.
    if (Failed(hr) || !ok) {
        return hr;
    }
    return RunServiceOperation(
        operation, workspace, TransactionKind::Write,
        [&](ServiceContext& context) { ProjectSettingsStore::Write(context.store, settings); });
}

HRESULT EmbeddedConnector::OpenDataDictionary(const WorkspacePtr& workspace,
                                              const platform::Variant& masterDictionary) {
    constexpr const char* operation = "Connector::OpenDataDictionary";
    DataDictionary dictionary;
    // The master dictionary variant becomes text through TextOf, so an unconvertible value loads
    // with an empty name.
    HRESULT hr = RunServiceOperation(
        operation, workspace, TransactionKind::Read, [&](ServiceContext& context) {
            dictionary = DataDictionary::Load(context.store, TextOf(masterDictionary));
        });
    if (Failed(hr)) {
        return hr;
    }
    return CallConnectorDialog<IVXDataDictionaryDialog>(
        operation, kDataDictionaryDialogComponent, "data dictionary",
        [&](IVXDataDictionaryDialog& dialog) { return dialog.Browse(dictionary, 0); });
}

HRESULT
EmbeddedConnector::GetDimensionObject(const WorkspacePtr& workspace,
                                      std::shared_ptr<IVXDimensionObject>& dimensionObject) {
    dimensionObject.reset();
    // The empty read transaction does nothing itself; it only runs the workspace checks of
    // RunServiceOperation, and the dimension object is made only when they pass.
    HRESULT hr = RunServiceOperation("Connector::GetDimensionObject", workspace,
                                     TransactionKind::Read, [](ServiceContext&) {});
    if (Succeeded(hr)) {
        dimensionObject = std::make_shared<EmbeddedDimensionObject>(workspace);
    }
    return hr;
}

} // namespace workspace_server
