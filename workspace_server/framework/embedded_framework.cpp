/*
 * Implements the engineering framework component over the workspace's exchange services. Run wraps
 * every entry point as one service operation, and Initialize creates the exchange and class
 * service components that the other entries need. Publish and FindDocumentsToPublish read the
 * unreleased summary, let the user tick entries and release them. Retrieve shows the unretrieved
 * summary and hands each folder to the host. Browse lists the hub's releases, and AsksRevise reads
 * the integration mode.
 */
#include "workspace_server/framework/embedded_framework.h"

#include "platform/com_error.h"
#include "platform/component_registry.h"
#include "platform/ui_host.h"
#include "server/class_services.h"
#include "server/component_names.h"
#include "server/object_services.h"
#include "workspace_server/framework/framework_dialogs.h"
#include "workspace_server/framework/framework_replies.h"
#include "workspace_server/framework/release_choice_model.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/dialog_owner.h"

#include <algorithm>

namespace workspace_server {
namespace {

void Inform(const std::string& text, const char* caption) {
    platform::CurrentUiHost().ShowMessage(
        {text, caption, platform::MessageIcon::Information, platform::MessageButtons::Ok});
}

// A component that cannot be created becomes an E_NOINTERFACE service error naming it.
template <typename Interface>
std::shared_ptr<Interface> Create(const char* name) {
    std::shared_ptr<Interface> component = platform::CreateComponent<Interface>(name);
    if (!component) {
        ThrowServiceError(E_NOINTERFACE,
                          std::string("The component \"") + name + "\" is not available");
    }
    return component;
}

} // namespace

// A ComError thrown in the body is caught inside the operation so that its own code and error info
// are returned. The error info is set after the operation ends, so it is the last one set. Other
// failures take whatever result RunServiceOperation gives.
HRESULT EmbeddedFramework::Run(const char* operation, const std::function<void()>& body) {
    HRESULT forwarded = S_OK;
    platform::ErrorInfoPtr info;
    HRESULT hr = RunServiceOperation(operation, [&] {
        try {
            body();
        } catch (const platform::ComError& error) {
            forwarded = error.Error();
            info = error.ErrorInfo();
        }
    });
    if (Failed(forwarded)) {
        platform::SetErrorInfo(info);
        return forwarded;
    }
    return hr;
}

void EmbeddedFramework::RequireInitialized() const {
    // Initialize assigns workspace_ only after both components were created, so an Initialize that
    // fails on a first call leaves it empty and every entry refuses.
    if (!workspace_ || !exchange_) {
        ThrowServiceError(E_UNEXPECTED, "The engineering framework was not initialised");
    }
}

HRESULT EmbeddedFramework::Initialize(const WorkspacePtr& workspace, IVXFrameworkHost* host) {
    return Run("Framework::Initialize", [&] {
        if (!workspace) {
            ThrowServiceError(E_POINTER, "The engineering framework needs a workspace");
        }
        exchange_ = Create<IVXExchangeServices>(component_names::kExchangeServices);
        classes_ = Create<IVXClassServices>(component_names::kClassServices);
        workspace_ = workspace;
        host_ = host;
    });
}

// Reads the unreleased summary from the exchange services. With documentsOnly, it keeps only
// entries whose class derives from "Document", asking the class services once per entry. An empty
// list shows a message and answers nothing without a dialog, and a cancelled dialog also answers
// nothing.
std::vector<std::int32_t> EmbeddedFramework::Choose(const QString& title, bool documentsOnly,
                                                    std::int32_t ownerWindow) {
    std::string reply;
    platform::ThrowIfFailed(exchange_->GetUnreleasedDataSummary(workspace_, reply));
    std::vector<ExchangeEntry> entries = framework_replies::ReadUnreleased(reply);
    if (documentsOnly) {
        std::erase_if(entries, [this](const ExchangeEntry& entry) {
            bool document = false;
            platform::ThrowIfFailed(
                classes_->IsDerived(workspace_, entry.className, "Document", document));
            return !document;
        });
    }
    if (entries.empty()) {
        Inform(documentsOnly ? "Every document of the workspace is released as it stands."
                             : "Everything releasable in the workspace is released as it stands.",
               "Publish");
        return {};
    }
    RequireWidgetApplication();
    ReleaseChoiceModel model(entries);
    ReleaseChoiceDialog dialog(title, model, OwnerWidget(ownerWindow));
    return RunModal(dialog) ? model.Chosen() : std::vector<std::int32_t>{};
}

// An empty choice, such as a cancelled or empty Choose, returns without calling the exchange
// services.
void EmbeddedFramework::Release(const std::vector<std::int32_t>& oids) {
    if (oids.empty()) {
        return;
    }
    std::string message;
    platform::ThrowIfFailed(exchange_->ReleaseObjects(workspace_, oids, message));
    Inform(message, "Publish");
}

HRESULT EmbeddedFramework::Publish(const std::vector<std::int32_t>& documents,
                                   std::int32_t ownerWindow) {
    return Run("Framework::Publish", [&] {
        RequireInitialized();
        // Documents given by the caller are released directly; with none given, the user chooses
        // among everything releasable.
        Release(documents.empty() ? Choose("Publish", false, ownerWindow) : documents);
    });
}

HRESULT EmbeddedFramework::FindDocumentsToPublish(std::int32_t ownerWindow) {
    return Run("Framework::FindDocumentsToPublish", [&] {
        RequireInitialized();
        Release(Choose("Find Documents to Publish", true, ownerWindow));
    });
}

// Shows what was released since the last retrieval and, once the user confirms, asks the host to
// retrieve each listed folder in order.
void EmbeddedFramework::RetrievePending(std::int32_t ownerWindow) {
    std::string reply;
    platform::ThrowIfFailed(exchange_->GetUnretrievedDataSummary(workspace_, reply));
    UnretrievedSummary summary = framework_replies::ReadUnretrieved(reply);
    if (summary.folders.empty()) {
        Inform("Nothing was released for this workspace since its last retrieval.", "Retrieve");
        return;
    }
    RequireWidgetApplication();
    RetrieveSummaryDialog dialog(summary, OwnerWidget(ownerWindow));
    // A cancelled dialog or a missing host retrieves nothing.
    if (!RunModal(dialog) || !host_) {
        return;
    }
    for (const ExchangeEntry& folder : summary.folders) {
        // The first folder the host answers false for stops the loop, and later folders are not
        // retrieved.
        if (!host_->RetrieveFolder(workspace_, folder.oid)) {
            return;
        }
    }
}

HRESULT EmbeddedFramework::Retrieve(std::int32_t ownerWindow) {
    return Run("Framework::Retrieve", [&] {
        RequireInitialized();
        RetrievePending(ownerWindow);
    });
}

HRESULT EmbeddedFramework::Browse(std::int32_t ownerWindow) {
    return Run("Framework::Browse", [&] {
        RequireInitialized();
        std::string reply;
        platform::ThrowIfFailed(exchange_->GetReleases(workspace_, reply));
        std::vector<HubRelease> releases = framework_replies::ReadReleases(reply);
        RequireWidgetApplication();
        ReleasesDialog dialog(releases, OwnerWidget(ownerWindow));
        RunModal(dialog);
    });
}

HRESULT EmbeddedFramework::AsksRevise(bool& revise) {
    // revise is reset before Run, so any failure answers false.
    revise = false;
    return Run("Framework::AsksRevise", [&] {
        RequireInitialized();
        auto objects = Create<IVXObjectServices>(component_names::kObjectServices);
        // Mode starts at 1 and revise is true only for a mode above 1.
        std::int32_t mode = 1;
        platform::ThrowIfFailed(objects->GetIntegrationMode(workspace_, mode));
        revise = mode > 1;
    });
}

void RegisterFramework() {
    platform::RegisterComponent<EmbeddedFramework>(component_names::kEngineeringFramework);
}

} // namespace workspace_server
