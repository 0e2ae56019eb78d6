/*
 * Reads each release's package once, keeping it by release id, or lists the release as damaged
 * with the hub's reason or the parse error.
 */
#include "workspace_server/exchange/release_packages.h"

#include "workspace_server/storage/storage_error.h"

#include <algorithm>

namespace workspace_server {

ReleasePackages::ReleasePackages(const ExchangeHub& hub,
                                 const std::vector<const HubRelease*>& releases) {
    for (const HubRelease* release : releases) {
        std::string reason;
        std::optional<std::string> text = hub.ReadPackage(*release, reason);
        if (text) {
            try {
                // On success, continue skips the damaged entry; a StorageError from Read replaces
                // the reason.
                packages_.emplace(release->id, Package::Read(*text));
                continue;
            } catch (const StorageError& error) {
                reason = std::string("its package does not read (") + error.what() + ")";
            }
        }
        damaged_.push_back({release, reason});
    }
}

bool ReleasePackages::IsDamaged(std::int64_t releaseId) const {
    return std::any_of(damaged_.begin(), damaged_.end(),
                       [&](const Damaged& damaged) { return damaged.release->id == releaseId; });
}

} // namespace workspace_server
