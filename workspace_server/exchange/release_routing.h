#pragma once

#include "workspace_server/exchange/exchange_hub.h"
#include "workspace_server/exchange/exchange_records.h"
#include "workspace_server/model/object_record.h"

#include <set>
#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// One released object a retrievable folder has still to take in: the latest release of
// its ReleasedOID among the folder's pending releases.
struct PendingItem {
    const HubRelease* release = nullptr;
    const HubReleaseItem* item = nullptr;
};

// Which hub releases reach which retrievable folder. A folder takes the releases of other
// workspaces whose discipline or workspace name matches a Bridge filed in it (its
// "Discipline" or "LinkedWorkspace", without regard to case); a folder without a Bridge
// takes those of every other workspace. A workspace never takes its own releases.
class ReleaseRouting {
public:
    ReleaseRouting(WorkspaceStore& store, ExchangeHub& hub);

    const std::vector<HubRelease>& Releases() const { return releases_; }
    ExchangeRecords& Records() { return records_; }
    bool IsOwn(const HubRelease& release) const;

    // Every folder of the class "RetrievableFolder" (and derived), by OID.
    std::vector<ObjectRecord> RetrievableFolders();
    // The releases the folder has not taken in yet, oldest first.
    std::vector<const HubRelease*> PendingReleases(Oid folder);
    // Per ReleasedOID its latest version among the pending releases not skipped.
    std::vector<PendingItem> PendingItems(Oid folder, const std::set<std::int64_t>& skipped = {});

private:
    bool Receives(Oid folder, const HubRelease& release);
    std::vector<std::string> BridgeNames(Oid folder);

    WorkspaceStore& store_;
    std::vector<HubRelease> releases_;
    std::string ownId_;
    ExchangeRecords records_;
};

} // namespace workspace_server
