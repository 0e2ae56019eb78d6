/*
 * Holds a snapshot of the workspace's cases, taken by Load in a read transaction. The getters
 * answer from that snapshot without touching the store, so they see no later changes until Load
 * runs again.
 */
#include "workspace_server/ui/embedded_case_list.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/indexed_choice.h"

namespace workspace_server {

HRESULT EmbeddedCaseList::Load(const WorkspacePtr& workspace) {
    std::vector<CaseInfo> cases;
    HRESULT hr =
        RunServiceOperation("CaseList::Load", workspace, TransactionKind::Read,
                            [&](ServiceContext& context) { cases = context.store.Cases().List(); });
    // On failure the earlier snapshot stays, so the count and names still agree with each other.
    if (Succeeded(hr)) {
        cases_ = std::move(cases);
    }
    return hr;
}

HRESULT EmbeddedCaseList::GetCount(std::int32_t& count) {
    count = static_cast<std::int32_t>(cases_.size());
    return S_OK;
}

HRESULT EmbeddedCaseList::GetCaseName(std::int32_t position, std::string& name) {
    // The name is cleared first, so a failing call leaves it empty.
    name.clear();
    // The third argument to ItemAt makes positions start at 1, so position 1 is the first case.
    return RunServiceOperation("CaseList::GetCaseName",
                               [&] { name = ItemAt(cases_, position, 1).name; });
}

HRESULT EmbeddedCaseList::GetCaseId(std::int32_t position, std::int32_t& caseId) {
    // The id is zeroed first, so a failing call leaves 0.
    caseId = 0;
    return RunServiceOperation("CaseList::GetCaseId",
                               [&] { caseId = ItemAt(cases_, position, 1).id; });
}

} // namespace workspace_server
