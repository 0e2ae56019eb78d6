#pragma once

#include "workspace_server/model/model_types.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace workspace_server {

class WorkspaceStore;

// What this workspace remembers of its exchange through one hub (the workspace's own
// tables, written in the caller's transaction): what it released and when it last changed
// then, which releases each retrievable folder took in, and where each ReleasedOID went.
class ExchangeRecords {
public:
    struct Released {
        std::int64_t releasedOid = 0;
        std::int64_t releaseId = 0;
        std::int64_t changeMark = 0;
    };
    struct Retrieved {
        Oid oid = 0;
        std::int64_t releaseId = 0;
    };

    ExchangeRecords(WorkspaceStore& store, std::string hubId);

    // The workspace's stable id, made on first need (it identifies its releases).
    static std::string WorkspaceId(WorkspaceStore& store, bool create);
    // The newest history entry of the object: changes after a release come after it.
    std::int64_t ChangeMark(Oid oid);

    std::optional<Released> FindReleased(Oid oid);
    void MarkReleased(Oid oid, const Released& released);

    std::set<std::int64_t> RetrievedReleases(Oid folder);
    void MarkRetrieved(Oid folder, std::int64_t releaseId, const std::string& at);

    std::optional<Retrieved> FindRetrieved(std::int64_t releasedOid);
    void MarkRetrievedObject(std::int64_t releasedOid, const Retrieved& retrieved);

private:
    WorkspaceStore& store_;
    std::string hubId_;
};

} // namespace workspace_server
