/*
 * Decides which hub releases a retrievable folder still has to take in. The constructor copies the
 * hub's release list and this workspace's id. PendingReleases filters that copy by the releases
 * ExchangeRecords lists as retrieved for the folder and by the Bridge filter in Receives.
 * PendingItems collapses the pending releases to one item per ReleasedOID. PendingItem pointers
 * point into the copy, so they live only as long as this object.
 */
#include "workspace_server/exchange/release_routing.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"

#include <algorithm>
#include <map>

namespace workspace_server {

ReleaseRouting::ReleaseRouting(WorkspaceStore& store, ExchangeHub& hub)
    : store_(store), releases_(hub.Releases()), ownId_(ExchangeRecords::WorkspaceId(store, false)),
      records_(store, hub.Id()) {}

bool ReleaseRouting::IsOwn(const HubRelease& release) const {
    // An empty own id never matches, so then no release counts as own.
    return !ownId_.empty() && release.workspaceId == ownId_;
}

std::vector<ObjectRecord> ReleaseRouting::RetrievableFolders() {
    return store_.Objects().OfClass("RetrievableFolder");
}

// Reads Bridge values in every case; since empty names never match, a folder whose Bridges name
// nothing receives no release at all.
std::vector<std::string> ReleaseRouting::BridgeNames(Oid folder) {
    std::vector<CaseId> cases;
    for (const CaseInfo& info : store_.Cases().List()) {
        cases.push_back(info.id);
    }
    std::vector<std::string> names;
    for (const ObjectRecord& bridge : store_.Folders().Members(folder, "Bridge")) {
        names.emplace_back(); // a Bridge that names nothing still makes the folder selective
        for (const ValueRecord& record : store_.Attributes().Read(bridge.oid, cases)) {
            if ((record.attribute == "LinkedWorkspace" || record.attribute == "Discipline") &&
                !record.value.data.empty()) {
                names.push_back(platform::ToLowerAscii(record.value.data));
            }
        }
    }
    return names;
}

bool ReleaseRouting::Receives(Oid folder, const HubRelease& release) {
    if (IsOwn(release)) {
        return false;
    }
    std::vector<std::string> names = BridgeNames(folder);
    if (names.empty()) {
        return true;
    }
    std::string workspace = platform::ToLowerAscii(release.workspaceName);
    std::string discipline = platform::ToLowerAscii(release.discipline);
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return !name.empty() && (name == workspace || name == discipline);
    });
}

std::vector<const HubRelease*> ReleaseRouting::PendingReleases(Oid folder) {
    std::set<std::int64_t> retrieved = records_.RetrievedReleases(folder);
    std::vector<const HubRelease*> pending;
    // Order follows the copied hub list.
    for (const HubRelease& release : releases_) {
        if (!retrieved.contains(release.id) && Receives(folder, release)) {
            pending.push_back(&release);
        }
    }
    return pending;
}

std::vector<PendingItem> ReleaseRouting::PendingItems(Oid folder,
                                                      const std::set<std::int64_t>& skipped) {
    std::map<std::int64_t, PendingItem> latest; // ReleasedOID: its newest pending version
    std::vector<std::int64_t> order;
    for (const HubRelease* release : PendingReleases(folder)) {
        if (skipped.contains(release->id)) {
            continue;
        }
        for (const HubReleaseItem& item : release->items) {
            // A later release replaces the entry but keeps the first-seen position. E.g. release 1
            // holds OIDs 10 and 11, release 2 holds 10: the result is 10 from release 2, then 11
            // from release 1.
            auto [entry, added] = latest.try_emplace(item.releasedOid, PendingItem{release, &item});
            if (added) {
                order.push_back(item.releasedOid);
            } else {
                entry->second = PendingItem{release, &item};
            }
        }
    }
    std::vector<PendingItem> items;
    for (std::int64_t releasedOid : order) {
        items.push_back(latest.at(releasedOid));
    }
    return items;
}

} // namespace workspace_server
