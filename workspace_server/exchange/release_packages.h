#pragma once

#include "workspace_server/exchange/exchange_hub.h"
#include "workspace_server/packages/package.h"

#include <map>
#include <string>
#include <vector>

namespace workspace_server {

// The packages of some hub releases, each read and checked once: a package that is
// missing, does not match its size and checksum, or does not read as a package is damaged.
class ReleasePackages {
public:
    struct Damaged {
        const HubRelease* release = nullptr;
        std::string reason;
    };

    ReleasePackages(const ExchangeHub& hub, const std::vector<const HubRelease*>& releases);

    const std::vector<Damaged>& DamagedReleases() const { return damaged_; }
    bool IsDamaged(std::int64_t releaseId) const;
    // The package of an undamaged release.
    const Package& Of(std::int64_t releaseId) const { return packages_.at(releaseId); }

private:
    std::map<std::int64_t, Package> packages_;
    std::vector<Damaged> damaged_;
};

} // namespace workspace_server
