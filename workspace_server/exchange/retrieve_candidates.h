#pragma once

#include "workspace_server/exchange/exchange_hub.h"
#include "workspace_server/model/object_record.h"

#include <vector>

namespace workspace_server {

class ExchangeRecords;
class WorkspaceStore;

// The local objects a released item may update: the objects of its class (and derived);
// the one proposed is the object its ReleasedOID went to before, else one of its class
// with its name, else none (0: the item is created).
class RetrieveCandidates {
public:
    RetrieveCandidates(WorkspaceStore& store, ExchangeRecords& records);

    Oid AutoTarget(const HubReleaseItem& item);
    std::vector<ObjectRecord> Candidates(const HubReleaseItem& item);
    // An existing object this item may update: its class is the item's or derived.
    bool MayUpdate(const HubReleaseItem& item, const ObjectRecord& target);

private:
    WorkspaceStore& store_;
    ExchangeRecords& records_;
};

} // namespace workspace_server
