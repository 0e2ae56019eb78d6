/*
 * Carries out one paste request against the workspace store. Run first checks that the objects
 * come from this workspace and resolves the target as a container the user may change. It refuses
 * to paste a container into itself or into anything below it, then copies, moves or links each
 * object into the target. Copies go through the object copier and recurse into containers. copies_
 * maps each original to its single copy, so an object filed twice in the copied tree is copied
 * once and filed in both places. TouchedCount sizes the long-operation notice, and IsInside walks
 * the folder graph upwards for the self-paste check.
 */
#include "workspace_server/services/folders/paste_operation.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/long_operation_notice.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/folders/folder_membership.h"
#include "workspace_server/services/objects/object_naming.h"

#include <string_view>
#include <unordered_set>
#include <vector>

namespace workspace_server {

namespace {

// Gives the progress text for the long-operation notice. The final return covers a value outside
// the three enumerators, such as one made by a cast.
std::string_view ProgressVerb(PasteType type) {
    switch (type) {
    case PasteType::Copy:
        return "Copying";
    case PasteType::Move:
        return "Moving";
    case PasteType::Link:
        return "Linking";
    }
    return "Pasting";
}

} // namespace

PasteOperation::PasteOperation(ServiceContext& context)
    : context_(context), copier_(context.store, context.author) {}

void PasteOperation::Run(const PasteRequest& request) {
    // Checked before any lookup, so OIDs from another workspace are never looked up in this store.
    RequireSameWorkspace(request);
    WorkspaceStore& store = context_.store;
    FolderMembership membership(store, context_.author.user);
    ObjectRecord target = membership.ChangeableContainer(request.toFolder);
    std::vector<ObjectRecord> objects;
    objects.reserve(request.objects.size());
    for (Oid oid : request.objects) {
        objects.push_back(store.Objects().Get(oid));
        // Checked for each object as it is fetched, so a bad object fails the whole paste before
        // anything is filed.
        RequireNotIntoItself(objects.back(), target);
    }

    // The count is taken before any change, so for a copy it includes everything inside the copied
    // containers.
    LongOperationNotice notice(context_.workspace, ProgressVerb(request.type),
                               TouchedCount(request.type, objects));

    FolderStore& folders = store.Folders();
    switch (request.type) {
    case PasteType::Copy: {
        ObjectNaming naming(store);
        for (const ObjectRecord& object : objects) {
            // Only the pasted objects get the copy name; objects inside them keep their own names
            // (see CopyWithContents).
            folders.Add(target.oid, CopyWithContents(object, naming.CopyName(object)));
        }
        break;
    }
    case PasteType::Move: {
        // fromFolder is set for every move, because Read refuses a move without it; the source
        // must be changeable by the user just like the target.
        ObjectRecord source = membership.ChangeableContainer(*request.fromFolder);
        for (const ObjectRecord& object : objects) {
            // A move within one folder, or of an object not filed in the source, only adds a
            // filing: nothing is removed and the owner check is skipped.
            bool leavesSource =
                source.oid != target.oid && folders.Contains(source.oid, object.oid);
            if (leavesSource) {
                membership.RequireOwner(object);
            }
            // The object is filed in the target before it is taken out of the source.
            folders.Add(target.oid, object.oid);
            if (leavesSource) {
                folders.Remove(source.oid, object.oid);
            }
        }
        break;
    }
    case PasteType::Link:
        for (const ObjectRecord& object : objects) {
            folders.Add(target.oid, object.oid);
        }
        break;
    }
}

void PasteOperation::RequireSameWorkspace(const PasteRequest& request) {
    std::string name;
    context_.workspace.GetName(name);
    // Exactly: "Plant" and "plant" are two workspaces, and an OID of one means another
    // object, or none, in the other.
    if (request.fromWorkspace != name) {
        ThrowServiceError(E_FAIL, "The objects come from the workspace \"" + request.fromWorkspace +
                                      "\", not from \"" + name +
                                      "\": objects are pasted only within their own workspace. "
                                      "Use a package to take them to another workspace.");
    }
}

void PasteOperation::RequireNotIntoItself(const ObjectRecord& object, const ObjectRecord& target) {
    if (!context_.store.Folders().IsContainer(object.oid)) {
        return;
    }
    // Example: folder A holds B. Pasting A into B finds A among B's containers and is refused, as
    // is pasting A into A itself.
    if (object.oid == target.oid || IsInside(target.oid, object.oid)) {
        ThrowServiceError(E_INVALIDARG, platform::Format("The folder \"%s\" (OID %d) cannot be "
                                                         "pasted into itself or into a folder "
                                                         "inside it",
                                                         object.name.c_str(), object.oid));
    }
}

bool PasteOperation::IsInside(Oid folder, Oid ancestor) {
    // Upwards through every container the folder is filed in: few steps, and a folder
    // filed in two places is found along either path.
    FolderStore& folders = context_.store.Folders();
    std::vector<Oid> pending{folder};
    // seen stops a cycle of filings from looping forever and visits each container once.
    std::unordered_set<Oid> seen{folder};
    while (!pending.empty()) {
        Oid current = pending.back();
        pending.pop_back();
        for (Oid container : folders.ContainersOf(current)) {
            if (container == ancestor) {
                return true;
            }
            if (seen.insert(container).second) {
                pending.push_back(container);
            }
        }
    }
    return false;
}

Oid PasteOperation::CopyWithContents(const ObjectRecord& original, const std::string& name) {
    // The copy is recorded before the members are copied. A member already copied, being filed
    // twice or filed back in an ancestor, is then filed again instead of copied again.
    Oid copy = copier_.Copy(original.oid, name, false);
    copies_.emplace(original.oid, copy);
    FolderStore& folders = context_.store.Folders();
    if (!folders.IsContainer(original.oid)) {
        return copy;
    }
    for (const ObjectRecord& member : folders.Members(original.oid)) {
        auto known = copies_.find(member.oid);
        Oid memberCopy =
            known != copies_.end() ? known->second : CopyWithContents(member, member.name);
        folders.Add(copy, memberCopy);
    }
    return copy;
}

std::size_t PasteOperation::TouchedCount(PasteType type, const std::vector<ObjectRecord>& objects) {
    // Move and link touch just the pasted objects.
    if (type != PasteType::Copy) {
        return objects.size();
    }
    FolderStore& folders = context_.store.Folders();
    std::vector<Oid> pending;
    std::unordered_set<Oid> seen;
    for (const ObjectRecord& object : objects) {
        // Duplicates among the pasted objects count once.
        if (seen.insert(object.oid).second) {
            pending.push_back(object.oid);
        }
    }
    while (!pending.empty()) {
        Oid current = pending.back();
        pending.pop_back();
        for (Oid member : folders.MemberOids(current)) {
            if (seen.insert(member).second) {
                pending.push_back(member);
            }
        }
    }
    // Example: copying folder A with members B and C, where B also holds C, counts A, B and C: 3.
    return seen.size();
}

} // namespace workspace_server
