/*
 * Keeps this workspace's own record of its exchange through one hub, in workspace tables keyed by
 * the hub id given at construction. It records the ReleasedOID, release id and change mark of each
 * object the workspace released. It also records which releases each folder has taken in, and
 * which local object each ReleasedOID went into. Every write uses INSERT OR REPLACE, and all reads
 * and writes go through the store's database. WorkspaceId is static and keeps the workspace's
 * exchange id as a store property.
 */
#include "workspace_server/exchange/exchange_records.h"

#include "workspace_server/model/workspace_store.h"

#include <QUuid>

namespace workspace_server {

namespace {

constexpr std::string_view kWorkspaceIdProperty = "ExchangeWorkspaceId";

} // namespace

ExchangeRecords::ExchangeRecords(WorkspaceStore& store, std::string hubId)
    : store_(store), hubId_(std::move(hubId)) {}

std::string ExchangeRecords::WorkspaceId(WorkspaceStore& store, bool create) {
    // A missing property reads as empty; with `create` false, that empty id is what the caller
    // gets.
    std::string id = store.Property(kWorkspaceIdProperty).value_or("");
    // Made on the first release rather than with the workspace, so that copies of one
    // workspace file (a seed, a template) release as different workspaces.
    if (id.empty() && create) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        store.SetProperty(kWorkspaceIdProperty, id);
    }
    return id;
}

std::int64_t ExchangeRecords::ChangeMark(Oid oid) {
    // Compared with the change mark saved at release, this tells whether the object changed since:
    // a mark of 41 at release and 44 now means it changed; no result gives 0.
    return store_.GetDatabase()
        .QueryInt64("SELECT max(id) FROM history WHERE oid = ?", {oid})
        .value_or(0);
}

std::optional<ExchangeRecords::Released> ExchangeRecords::FindReleased(Oid oid) {
    Query query = store_.GetDatabase().Prepare(
        "SELECT released_oid, release_id, change_mark FROM exchange_released WHERE hub_id = ? "
        "AND oid = ?");
    query.BindAll({hubId_, oid});
    if (!query.Step()) {
        return std::nullopt;
    }
    // The fields are read in column order: ReleasedOID, release id, then change mark.
    return Released{query.Int64(0), query.Int64(1), query.Int64(2)};
}

void ExchangeRecords::MarkReleased(Oid oid, const Released& released) {
    store_.GetDatabase().Execute(
        "INSERT OR REPLACE INTO exchange_released (hub_id, oid, released_oid, release_id, "
        "change_mark) VALUES (?, ?, ?, ?, ?)",
        {hubId_, oid, released.releasedOid, released.releaseId, released.changeMark});
}

// The release ids this folder has already taken in from this hub; a folder that never retrieved
// anything gives an empty set.
std::set<std::int64_t> ExchangeRecords::RetrievedReleases(Oid folder) {
    std::set<std::int64_t> releases;
    Query query = store_.GetDatabase().Prepare("SELECT release_id FROM "
                                               "exchange_retrieved_releases WHERE hub_id = ? AND "
                                               "folder_oid = ?");
    query.BindAll({hubId_, folder});
    while (query.Step()) {
        releases.insert(query.Int64(0));
    }
    return releases;
}

// `at` is stored as given, next to the folder and release it marks.
void ExchangeRecords::MarkRetrieved(Oid folder, std::int64_t releaseId, const std::string& at) {
    store_.GetDatabase().Execute("INSERT OR REPLACE INTO exchange_retrieved_releases (hub_id, "
                                 "folder_oid, release_id, retrieved_at) VALUES (?, ?, ?, ?)",
                                 {hubId_, folder, releaseId, at});
}

std::optional<ExchangeRecords::Retrieved> ExchangeRecords::FindRetrieved(std::int64_t releasedOid) {
    Query query = store_.GetDatabase().Prepare("SELECT oid, release_id FROM "
                                               "exchange_retrieved_objects WHERE hub_id = ? AND "
                                               "released_oid = ?");
    query.BindAll({hubId_, releasedOid});
    if (!query.Step()) {
        return std::nullopt;
    }
    // The local OID is read with Int while the release id is read as 64-bit.
    return Retrieved{query.Int(0), query.Int64(1)};
}

void ExchangeRecords::MarkRetrievedObject(std::int64_t releasedOid, const Retrieved& retrieved) {
    store_.GetDatabase().Execute("INSERT OR REPLACE INTO exchange_retrieved_objects (hub_id, "
                                 "released_oid, oid, release_id) VALUES (?, ?, ?, ?)",
                                 {hubId_, releasedOid, retrieved.oid, retrieved.releaseId});
}

} // namespace workspace_server
