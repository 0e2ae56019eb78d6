#pragma once

#include "workspace_server/exchange/release_routing.h"
#include "workspace_server/model/object_record.h"
#include "workspace_server/packages/package.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace workspace_server {

class ExchangeHub;
class ReleasePackages;
class RetrieveCorrelation;
struct ServiceContext;

// Takes a retrievable folder's pending releases into the workspace, inside the caller's
// transaction, so that it completes or changes nothing. Everything is checked before the
// first write: the packages (a damaged one not skipped fails the retrieve) and the
// correlation (every item pending for the folder, targets of the item's class or derived,
// no two items on one object). Items with a target update it; the others are created in
// the folder. The workspace then remembers the releases the folder took in and where each
// ReleasedOID went; skipped releases stay pending.
class Retriever {
public:
    Retriever(ServiceContext& context, ExchangeHub& hub);

    // Answers the message for the user.
    std::string Retrieve(Oid folder, const RetrieveCorrelation& correlation,
                         const std::set<std::int64_t>& skipped);

private:
    struct Planned {
        PendingItem pending;
        Oid target = 0; // 0: to be created
        bool created = false;
    };

    std::vector<Planned> Plan(const std::vector<PendingItem>& items,
                              const RetrieveCorrelation& correlation);
    std::set<Oid> CheckNamed(const std::vector<PendingItem>& items,
                             const std::map<std::int64_t, Oid>& named);
    Oid CheckedTarget(const PendingItem& item, Oid target);
    void Create(Oid folder, std::vector<Planned>& plan, const ReleasePackages& packages);
    void Update(const std::vector<Planned>& plan, const ReleasePackages& packages);
    std::string Summary(const std::vector<Planned>& plan, std::size_t releases,
                        const std::string& folder) const;
    ChangeAuthor AuthorFor(const HubRelease& release) const;
    std::optional<PackageReference> LocalReference(const HubRelease& release, int packageId);
    std::optional<Oid> LocalObject(const HubRelease& release, int packageId);

    ServiceContext& context_;
    ExchangeHub& hub_;
    ReleaseRouting routing_;
    std::vector<Planned>* plan_ = nullptr;
    std::vector<std::string> notes_;
};

} // namespace workspace_server
