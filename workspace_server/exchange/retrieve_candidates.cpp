/*
 * Proposes and lists the local objects a released hub item may update, reading the workspace
 * store's classes and objects and the exchange records of earlier retrievals.
 */
#include "workspace_server/exchange/retrieve_candidates.h"

#include "workspace_server/exchange/exchange_records.h"
#include "workspace_server/model/workspace_store.h"

namespace workspace_server {

RetrieveCandidates::RetrieveCandidates(WorkspaceStore& store, ExchangeRecords& records)
    : store_(store), records_(records) {}

// The first proposal is the object this ReleasedOID went to before, if it still exists and its
// class is the item's or derived; otherwise the name lookup is used; 0 means the item is created.
Oid RetrieveCandidates::AutoTarget(const HubReleaseItem& item) {
    if (std::optional<ExchangeRecords::Retrieved> before =
            records_.FindRetrieved(item.releasedOid)) {
        std::optional<ObjectRecord> object = store_.Objects().Find(before->oid);
        if (object && MayUpdate(item, *object)) {
            return object->oid;
        }
    }
    // A class this workspace lacks answers 0 before any name lookup.
    if (!store_.Classes().Find(item.className)) {
        return 0;
    }
    std::vector<ObjectRecord> named = store_.Objects().FindByName(item.name, item.className);
    for (const ObjectRecord& object : named) {
        // An object of exactly the item's class wins over the other name matches.
        if (object.className == item.className) {
            return object.oid;
        }
    }
    // No exact-class match: falls back to the first object the lookup answered, or 0 when it
    // answered none.
    return named.empty() ? 0 : named.front().oid;
}

std::vector<ObjectRecord> RetrieveCandidates::Candidates(const HubReleaseItem& item) {
    if (!store_.Classes().Find(item.className)) {
        return {};
    }
    return store_.Objects().OfClass(item.className);
}

bool RetrieveCandidates::MayUpdate(const HubReleaseItem& item, const ObjectRecord& target) {
    return store_.Classes().IsDerived(target.className, item.className);
}

} // namespace workspace_server
