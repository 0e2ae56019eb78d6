// The exchange with other disciplines through the hub: releases, publishing and retrieves.
#include "document/vx_explorer_doc.h"
#include "platform/component_registry.h"
#include "platform/ui_host.h"
#include "server/component_names.h"
#include "server/exchange_services.h"

namespace {

// Drives the document's exchange with other disciplines: releasing a folder or a set of objects,
// publishing documents and retrieving a folder. Each runs under RunChange with a failure policy
// and a lambda that takes the workspace from its scope. Release and retrieve create the exchange
// services component anew on every call. They show the server's message in an information box and
// then refresh all views. Retrieve first asks the dialogs to plan the work, and the user must
// agree before the server is asked to skip the damaged releases.
std::shared_ptr<IVXExchangeServices> ExchangeServices() {
    return platform::CreateComponent<IVXExchangeServices>(component_names::kExchangeServices);
}

void Inform(const std::string& text) {
    platform::CurrentUiHost().ShowMessage(
        {text, "", platform::MessageIcon::Information, platform::MessageButtons::Ok});
}

// Whether the user goes on without the damaged releases; they stay to be retrieved later.
bool GoOnWithout(const std::vector<RetrievePlan::DamagedRelease>& damaged) {
    // All damaged descriptions go into one message, one per line, so a single Yes covers every one
    // of them.
    std::string text = "These releases cannot be read and cannot be retrieved:\n";
    for (const RetrievePlan::DamagedRelease& release : damaged) {
        text += "\n" + release.description;
    }
    text += "\n\nRetrieve the rest now and leave these for later?";
    return platform::CurrentUiHost().ShowMessage(
               {text, "", platform::MessageIcon::Warning, platform::MessageButtons::YesNo}) ==
           platform::MessageResult::Yes;
}

} // namespace

HRESULT CZOVezazuzeDoc::ReleaseFolder(std::int32_t folderOid) {
    return RunChange("CZOVezazuzeDoc::ReleaseFolder", __LINE__, FailurePolicy::AlwaysAndRefresh,
                     [&](VXComException& scope) {
                         std::string message;
                         platform::ThrowIfFailed(ExchangeServices()->ReleaseFolder(
                             Workspace(scope), folderOid, message));
                         Inform(message);
                         host_.RefreshAllViews();
                     });
}

HRESULT CZOVezazuzeDoc::ReleaseObjects(const std::vector<std::int32_t>& oids) {
    return RunChange("CZOVezazuzeDoc::ReleaseObjects", __LINE__, FailurePolicy::AlwaysAndRefresh,
                     [&](VXComException& scope) {
                         std::string message;
                         platform::ThrowIfFailed(
                             ExchangeServices()->ReleaseObjects(Workspace(scope), oids, message));
                         Inform(message);
                         host_.RefreshAllViews();
                     });
}

HRESULT CZOVezazuzeDoc::PublishDocuments(const std::vector<std::int32_t>& documents) {
    return RunChange("CZOVezazuzeDoc::PublishDocuments", __LINE__, FailurePolicy::AlwaysAndRefresh,
                     [&](VXComException&) {
                         // Publishing goes through the host framework and the main window rather
                         // than the exchange services, and no message is shown afterwards.
                         platform::ThrowIfFailed(
                             host_.Framework()->Publish(documents, host_.MainWindow()));
                         host_.RefreshAllViews();
                     });
}

bool CZOVezazuzeDoc::RetrieveFolder(std::int32_t folderOid, bool automatic) {
    bool retrieved = false;
    // The result of RunChange is dropped, so retrieved is all the caller learns. It stays false on
    // a cancelled plan, a declined warning or a failed server call.
    RunChange("CZOVezazuzeDoc::RetrieveFolder", __LINE__, FailurePolicy::AlwaysAndRefresh,
              [&](VXComException& scope) {
                  WorkspacePtr workspace = Workspace(scope);
                  RetrievePlan plan;
                  if (!host_.Dialogs().PlanRetrieve(workspace, folderOid, automatic, plan)) {
                      return;
                  }
                  // Ids are gathered before asking, so the server skips exactly the releases the
                  // warning listed. With none damaged, the list is empty and no question is shown.
                  std::vector<std::int64_t> skipped;
                  for (const RetrievePlan::DamagedRelease& release : plan.damaged) {
                      skipped.push_back(release.id);
                  }
                  if (!plan.damaged.empty() && !GoOnWithout(plan.damaged)) {
                      return;
                  }
                  std::string message;
                  platform::ThrowIfFailed(ExchangeServices()->RetrieveFolder(
                      workspace, folderOid, plan.correlation, skipped, message));
                  retrieved = true;
                  Inform(message);
                  host_.RefreshAllViews();
              });
    return retrieved;
}
