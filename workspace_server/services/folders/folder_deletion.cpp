/*
 * Deletes a folder together with everything filed only inside what is being deleted. Plan collects
 * the doomed objects breadth-first, starting from the folder. Delete refuses the root and the
 * generated top folders, then checks claims and write rights on every planned object before it
 * deletes any. A long deletion is announced through a notice that lasts until Delete returns.
 */
#include "workspace_server/services/folders/folder_deletion.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/long_operation_notice.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/objects/claim_rules.h"
#include "workspace_server/services/objects/write_rights.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace workspace_server {

namespace {

// The groupings the workspace generates and keeps itself, directly below the root.
constexpr std::string_view kGeneratedTopFolders[] = {"Equipment by Type", "Information by Status"};

} // namespace

FolderDeletion::FolderDeletion(ServiceContext& context)
    : store_(context.store), user_(context.author.user), workspace_(context.workspace) {}

// The generated names are compared exactly, and a folder is protected only when it also sits
// directly in the root. A folder named "Equipment by Type" filed deeper down can be deleted.
bool FolderDeletion::CanDelete(WorkspaceStore& store, const ObjectRecord& folder) {
    Oid root = store.RootFolder();
    if (folder.oid == root) {
        return false;
    }
    bool generatedName = std::find(std::begin(kGeneratedTopFolders), std::end(kGeneratedTopFolders),
                                   folder.name) != std::end(kGeneratedTopFolders);
    return !(generatedName && store.Folders().Contains(root, folder.oid));
}

std::vector<Oid> FolderDeletion::Plan(const ObjectRecord& folder) {
    FolderStore& folders = store_.Folders();
    // doomed serves both as the queue being scanned and as the result, in the order objects were
    // added; isDoomed gives constant-time membership tests.
    std::vector<Oid> doomed{folder.oid};
    std::unordered_set<Oid> isDoomed{folder.oid};
    // Each doomed container is scanned once; a member goes when all its containers go.
    // A member filed in two doomed containers is checked again when the second is
    // scanned, by which time both are doomed.
    for (std::size_t next = 0; next < doomed.size(); ++next) {
        for (Oid member : folders.MemberOids(doomed[next])) {
            if (isDoomed.contains(member)) {
                continue;
            }
            // For a member filed in doomed folder A and in folder B that stays, filedOutside is
            // true and the member survives. If B becomes doomed later, scanning B checks the
            // member again.
            std::vector<Oid> containers = folders.ContainersOf(member);
            bool filedOutside =
                std::any_of(containers.begin(), containers.end(),
                            [&](Oid container) { return !isDoomed.contains(container); });
            if (!filedOutside) {
                isDoomed.insert(member);
                doomed.push_back(member);
            }
        }
    }
    return doomed;
}

void FolderDeletion::Delete(const ObjectRecord& folder) {
    if (folder.oid == store_.RootFolder()) {
        ThrowServiceError(E_ACCESSDENIED, "The root folder of the workspace cannot be deleted");
    }
    if (!CanDelete(store_, folder)) {
        ThrowServiceError(E_ACCESSDENIED, "The folder \"" + folder.name +
                                              "\" belongs to the workspace and cannot be deleted");
    }
    std::vector<Oid> doomed = Plan(folder);
    // The notice is sized to the number of planned objects and stays alive until the deletions
    // below are done.
    LongOperationNotice notice(workspace_, "Deleting", doomed.size());
    ObjectStore& objects = store_.Objects();
    ClaimRules claims(user_);
    WriteRights rights(store_, user_);
    // If a claim or a missing right throws during this first pass, nothing has been deleted yet.
    for (Oid oid : doomed) {
        ObjectRecord object = objects.Get(oid);
        claims.RequireNotClaimedByOther(object, "deleted");
        rights.Require(object);
    }
    // Objects are deleted in plan order, the folder first.
    for (Oid oid : doomed) {
        objects.Delete(oid);
    }
}

} // namespace workspace_server
