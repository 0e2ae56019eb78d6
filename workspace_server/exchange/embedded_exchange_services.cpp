/*
 * Implements the exchange services by opening the workspace's exchange hub inside one service
 * operation. The hub is then handed to ExchangeReplies for the read-only replies, to Releaser for
 * releases and to Retriever for retrieves. RunWithHub carries the shared steps: it reads the hub
 * folder from project settings, fails with a user message when none is set, builds the hub with
 * the requested access, runs the body and passes its text out only on success. Summaries run in a
 * read transaction with read hub access, and releases take write on both. A retrieve writes the
 * workspace but only reads the hub.
 */
#include "workspace_server/exchange/embedded_exchange_services.h"

#include "workspace_server/exchange/exchange_hub.h"
#include "workspace_server/exchange/exchange_replies.h"
#include "workspace_server/exchange/releaser.h"
#include "workspace_server/exchange/retrieve_correlation.h"
#include "workspace_server/exchange/retriever.h"
#include "workspace_server/services/core/project_settings.h"
#include "workspace_server/services/core/service_operation.h"

#include <functional>
#include <set>

namespace workspace_server {

namespace {

using HubBody = std::function<std::string(ServiceContext&, ExchangeHub&)>;

// Runs the body with the workspace's hub open, answering its text only once the
// workspace transaction committed.
HRESULT RunWithHub(const char* operation, const WorkspacePtr& workspace, TransactionKind kind,
                   ExchangeHub::Access access, std::string& answer, const HubBody& body) {
    // Cleared first so that a failed call leaves the caller no text, not even text left over from
    // an earlier call through the same string.
    answer.clear();
    // The body's text is held here rather than written into `answer`, so nothing reaches the
    // caller when RunServiceOperation reports a failure after the body has run.
    std::string text;
    HRESULT hr = RunServiceOperation(operation, workspace, kind, [&](ServiceContext& context) {
        std::string folder = ProjectSettingsStore::ExchangeHubFolder(context.store);
        // An unset hub folder is raised as a service error before any hub is constructed, so no
        // file in any folder is touched.
        if (folder.empty()) {
            ThrowServiceError(E_FAIL, "This workspace exchanges through no hub: set the "
                                      "exchange hub folder in Project Management.");
        }
        // The hub is built fresh for each call and lives only while the body runs; its constructor
        // itself throws for a missing folder, a folder that Write access cannot write to, or a
        // catalogue of a newer format.
        ExchangeHub hub(folder, access);
        text = body(context, hub);
    });
    // Only a successful result moves the text out; on failure `answer` keeps the empty value it
    // was given by the clear above.
    if (Succeeded(hr)) {
        answer = std::move(text);
    }
    return hr;
}

} // namespace

HRESULT EmbeddedExchangeServices::GetUnreleasedDataSummary(const WorkspacePtr& workspace,
                                                           std::string& reply) {
    return RunWithHub("ExchangeServices::GetUnreleasedDataSummary", workspace,
                      TransactionKind::Read, ExchangeHub::Access::Read, reply,
                      [](ServiceContext& context, ExchangeHub& hub) {
                          return ExchangeReplies(context, hub).UnreleasedDataSummary();
                      });
}

HRESULT EmbeddedExchangeServices::GetUnretrievedDataSummary(const WorkspacePtr& workspace,
                                                            std::string& reply) {
    return RunWithHub("ExchangeServices::GetUnretrievedDataSummary", workspace,
                      TransactionKind::Read, ExchangeHub::Access::Read, reply,
                      [](ServiceContext& context, ExchangeHub& hub) {
                          return ExchangeReplies(context, hub).UnretrievedDataSummary();
                      });
}

HRESULT EmbeddedExchangeServices::GetRetrieveData(const WorkspacePtr& workspace,
                                                  std::int32_t folderOid, std::string& reply) {
    return RunWithHub("ExchangeServices::GetRetrieveData", workspace, TransactionKind::Read,
                      ExchangeHub::Access::Read, reply,
                      [&](ServiceContext& context, ExchangeHub& hub) {
                          return ExchangeReplies(context, hub).RetrieveData(folderOid);
                      });
}

HRESULT EmbeddedExchangeServices::ReleaseObjects(const WorkspacePtr& workspace,
                                                 const std::vector<std::int32_t>& oids,
                                                 std::string& message) {
    return RunWithHub("ExchangeServices::ReleaseObjects", workspace, TransactionKind::Write,
                      ExchangeHub::Access::Write, message,
                      [&](ServiceContext& context, ExchangeHub& hub) {
                          return Releaser(context, hub).ReleaseObjects(oids);
                      });
}

HRESULT EmbeddedExchangeServices::ReleaseFolder(const WorkspacePtr& workspace,
                                                std::int32_t folderOid, std::string& message) {
    return RunWithHub("ExchangeServices::ReleaseFolder", workspace, TransactionKind::Write,
                      ExchangeHub::Access::Write, message,
                      [&](ServiceContext& context, ExchangeHub& hub) {
                          return Releaser(context, hub).ReleaseFolder(folderOid);
                      });
}

HRESULT EmbeddedExchangeServices::RetrieveFolder(const WorkspacePtr& workspace,
                                                 std::int32_t folderOid,
                                                 const std::vector<std::string>& correlation,
                                                 const std::vector<std::int64_t>& skippedReleases,
                                                 std::string& message) {
    // The hub is only read: a retrieve writes to the workspace alone.
    return RunWithHub(
        "ExchangeServices::RetrieveFolder", workspace, TransactionKind::Write,
        ExchangeHub::Access::Read, message, [&](ServiceContext& context, ExchangeHub& hub) {
            // The correlation strings are parsed inside the body, so parsing happens within the
            // same workspace transaction as the retrieve itself.
            RetrieveCorrelation pairs = RetrieveCorrelation::Parse(correlation);
            // The set drops duplicate release ids, so {7, 7, 3} becomes {3, 7}.
            std::set<std::int64_t> skipped(skippedReleases.begin(), skippedReleases.end());
            return Retriever(context, hub).Retrieve(folderOid, pairs, skipped);
        });
}

// Lists every release in the hub, this workspace's own included, in the form
// ExchangeReplies::Releases builds.
HRESULT EmbeddedExchangeServices::GetReleases(const WorkspacePtr& workspace, std::string& reply) {
    return RunWithHub("ExchangeServices::GetReleases", workspace, TransactionKind::Read,
                      ExchangeHub::Access::Read, reply,
                      [](ServiceContext& context, ExchangeHub& hub) {
                          return ExchangeReplies(context, hub).Releases();
                      });
}

} // namespace workspace_server
