/*
 * Retrieves a folder's pending hub releases into the workspace. It finds the folder and checks
 * that it is retrievable, drops the skipped releases and fails on the first damaged package. It
 * then plans a target per pending item, creates the untargeted items by importing a cut of each
 * release's package, and writes released values into the existing targets. Finally it records
 * where each ReleasedOID went and marks each release retrieved. While Create and Update run, plan_
 * lets the package callbacks map package objects to local ones, and notes_ gathers the messages
 * for the summary.
 */
#include "workspace_server/exchange/retriever.h"

#include "workspace_server/exchange/exchange_hub.h"
#include "workspace_server/exchange/package_subset.h"
#include "workspace_server/exchange/release_packages.h"
#include "workspace_server/exchange/released_value_writer.h"
#include "workspace_server/exchange/retrieve_candidates.h"
#include "workspace_server/exchange/retrieve_correlation.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/packages/package_importer.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/folders/folder_lookup.h"

#include <algorithm>

namespace workspace_server {

Retriever::Retriever(ServiceContext& context, ExchangeHub& hub)
    : context_(context), hub_(hub), routing_(context.store, hub) {}

std::string Retriever::Retrieve(Oid folderOid, const RetrieveCorrelation& correlation,
                                const std::set<std::int64_t>& skipped) {
    ObjectRecord folder = FolderLookup(context_.store).Folder(folderOid);
    if (!context_.store.Classes().IsDerived(folder.className, "RetrievableFolder")) {
        ThrowServiceError(E_INVALIDARG, "\"" + folder.name +
                                            "\" is no retrievable folder. Nothing was retrieved.");
    }
    // Skipped releases are removed here and never reach MarkRetrieved, so they stay pending.
    std::vector<const HubRelease*> releases = routing_.PendingReleases(folder.oid);
    std::erase_if(releases,
                  [&](const HubRelease* release) { return skipped.contains(release->id); });
    ReleasePackages packages(hub_, releases);
    // Only the first damaged release is reported, and the check comes before anything is planned
    // or written.
    if (!packages.DamagedReleases().empty()) {
        const ReleasePackages::Damaged& damaged = packages.DamagedReleases().front();
        ThrowServiceError(E_FAIL, "The release " + std::to_string(damaged.release->id) + " of \"" +
                                      damaged.release->workspaceName +
                                      "\" is damaged: " + damaged.reason +
                                      ". Skip it to retrieve the others. Nothing was retrieved.");
    }
    // The skipped releases are passed again so their items are not planned either.
    std::vector<Planned> plan = Plan(routing_.PendingItems(folder.oid, skipped), correlation);
    // LocalObject and LocalReference read the plan through this pointer while Create and Update
    // run; it is cleared before the local plan goes out of scope.
    plan_ = &plan;
    // Create runs first so that its new targets are in the plan when Update's writer maps
    // references through LocalObject.
    Create(folder.oid, plan, packages);
    Update(plan, packages);
    ExchangeRecords& records = routing_.Records();
    std::string now = FormatTimestamp(context_.store.GetClock()());
    // Only items with a target are recorded; items Create left out keep 0 and get no record.
    for (const Planned& planned : plan) {
        if (planned.target) {
            records.MarkRetrievedObject(planned.pending.item->releasedOid,
                                        {planned.target, planned.pending.release->id});
        }
    }
    // Every release that was not skipped is marked with one shared timestamp, even when some of
    // its items were left out.
    for (const HubRelease* release : releases) {
        records.MarkRetrieved(folder.oid, release->id, now);
    }
    plan_ = nullptr;
    return Summary(plan, releases.size(), folder.name);
}

// Created items and updated items (a target but not created) are counted separately. For example,
// 2 created and 1 updated from 1 release gives "Retrieved 3 objects from 1 release into "F": 1
// updated, 2 created.", followed by one line per note.
std::string Retriever::Summary(const std::vector<Planned>& plan, std::size_t releases,
                               const std::string& folder) const {
    auto count = [&](auto test) { return std::count_if(plan.begin(), plan.end(), test); };
    std::size_t created = count([](const Planned& planned) { return planned.created; });
    std::size_t updated =
        count([](const Planned& planned) { return planned.target && !planned.created; });
    // With no releases, the notes are not appended.
    if (releases == 0) {
        return "Nothing was released for \"" + folder + "\" since its last retrieval.";
    }
    std::string message = "Retrieved " + std::to_string(created + updated) + " object" +
                          (created + updated == 1 ? "" : "s") + " from " +
                          std::to_string(releases) + " release" + (releases == 1 ? "" : "s") +
                          " into \"" + folder + "\": " + std::to_string(updated) + " updated, " +
                          std::to_string(created) + " created.";
    for (const std::string& note : notes_) {
        message += "\n" + note;
    }
    return message;
}

// Targets named by the correlation are checked and used as given, and 0 among them means create.
// Other items take the automatic proposal unless that object is already taken. Taken is seeded
// with the named targets, so an automatic proposal never lands on an object a named item holds.
// Among unnamed items, the first in order wins a contested object and the later ones are created.
std::vector<Retriever::Planned> Retriever::Plan(const std::vector<PendingItem>& items,
                                                const RetrieveCorrelation& correlation) {
    const std::map<std::int64_t, Oid>& named = correlation.Targets();
    std::set<Oid> taken = CheckNamed(items, named);
    RetrieveCandidates candidates(context_.store, routing_.Records());
    std::vector<Planned> plan;
    for (const PendingItem& item : items) {
        auto chosen = named.find(item.item->releasedOid);
        Oid target = 0;
        if (chosen != named.end()) {
            target = CheckedTarget(item, chosen->second);
        } else if (Oid automatic = candidates.AutoTarget(*item.item);
                   automatic && taken.insert(automatic).second) {
            target = automatic; // one taken by another item already: created instead
        }
        plan.push_back({item, target});
    }
    return plan;
}

// Every item named must be pending, and no two may name one object; answers the targets.
std::set<Oid> Retriever::CheckNamed(const std::vector<PendingItem>& items,
                                    const std::map<std::int64_t, Oid>& named) {
    std::set<Oid> taken;
    for (const auto& [releasedOid, target] : named) {
        bool pending = std::any_of(items.begin(), items.end(),
                                   [&, wanted = releasedOid](const PendingItem& item) {
                                       return item.item->releasedOid == wanted;
                                   });
        if (!pending) {
            ThrowServiceError(E_INVALIDARG, "The item " + std::to_string(releasedOid) +
                                                " is not waiting to be retrieved into this "
                                                "folder. Nothing was retrieved.");
        }
        // Named targets of 0 skip the duplicate check, so any number of items may be marked for
        // creation.
        if (target && !taken.insert(target).second) {
            ThrowServiceError(E_INVALIDARG, "Two items would update the same object " +
                                                std::to_string(target) +
                                                ". Nothing was retrieved.");
        }
    }
    return taken;
}

// A nonzero target must exist and have the item's class or a derived one; otherwise the whole
// retrieve is refused.
Oid Retriever::CheckedTarget(const PendingItem& item, Oid target) {
    if (target == 0) {
        return 0;
    }
    std::optional<ObjectRecord> object = context_.store.Objects().Find(target);
    RetrieveCandidates candidates(context_.store, routing_.Records());
    if (!object || !candidates.MayUpdate(*item.item, *object)) {
        ThrowServiceError(E_INVALIDARG, "The object " + std::to_string(target) +
                                            " cannot take the item \"" + item.item->name +
                                            "\": it is no " + item.item->className +
                                            ". Nothing was retrieved.");
    }
    return target;
}

// Keeps the caller's user and computer and describes the change by release id and workspace, so
// imports and updates show which release made them.
ChangeAuthor Retriever::AuthorFor(const HubRelease& release) const {
    return ChangeAuthor{context_.author.user,
                        "Retrieve: release " + std::to_string(release.id) + " of " +
                            release.workspaceName,
                        context_.author.computer};
}

// Looks in the plan for an item of the same release with that package id and a target. The answer
// is nullopt when no such item is planned or it has no target yet. This is valid only while plan_
// is set inside Retrieve.
std::optional<Oid> Retriever::LocalObject(const HubRelease& release, int packageId) {
    for (const Planned& planned : *plan_) {
        if (planned.pending.release == &release && planned.pending.item->packageId == packageId &&
            planned.target) {
            return planned.target;
        }
    }
    return std::nullopt;
}

// For a package object mapped to a local object, gives the cut a reference by that object's name
// and class, with 0 in the first field.
std::optional<PackageReference> Retriever::LocalReference(const HubRelease& release,
                                                          int packageId) {
    std::optional<Oid> local = LocalObject(release, packageId);
    if (!local) {
        return std::nullopt;
    }
    ObjectRecord object = context_.store.Objects().Get(*local);
    return PackageReference{0, object.name, object.className};
}

// Untargeted items are grouped by their release. Each group is cut from its release's package with
// those items as roots and imported into the folder, keeping names. The new objects are then found
// by comparing the folder's members before and after the import.
void Retriever::Create(Oid folder, std::vector<Planned>& plan, const ReleasePackages& packages) {
    std::map<const HubRelease*, std::vector<Planned*>> byRelease;
    for (Planned& planned : plan) {
        if (!planned.target) {
            byRelease[planned.pending.release].push_back(&planned);
        }
    }
    for (auto& [release, items] : byRelease) {
        std::vector<int> roots;
        for (const Planned* planned : items) {
            roots.push_back(planned->pending.item->packageId);
        }
        Package cut = PackageSubset::Cut(
            packages.Of(release->id), roots, context_.store.Classes(),
            [&, release = release](int packageId) { return LocalReference(*release, packageId); });
        std::vector<Oid> before = context_.store.Folders().MemberOids(folder);
        // The import runs under a context with the same workspace and store but the release's
        // author.
        ServiceContext retrieving{context_.workspace, context_.store, AuthorFor(*release)};
        PackageImporter(retrieving, kPackageKeepNames).Import(cut, folder);
        std::vector<ObjectRecord> members = context_.store.Folders().Members(folder);
        for (Planned* planned : items) {
            // A match must be a member that is new since the import began and has the item's class
            // and name.
            auto made = std::find_if(members.begin(), members.end(), [&](const ObjectRecord& m) {
                return std::find(before.begin(), before.end(), m.oid) == before.end() &&
                       m.className == planned->pending.item->className &&
                       m.name == planned->pending.item->name;
            });
            // An item with no matching new member gets a note and keeps target 0, so it is neither
            // updated nor recorded.
            if (made == members.end()) {
                notes_.push_back("\"" + planned->pending.item->name +
                                 "\" was left out: this "
                                 "workspace has no class " +
                                 planned->pending.item->className + " that can have objects.");
                continue;
            }
            // Appending the match to before stops a second item with the same name and class from
            // claiming the same new object.
            before.push_back(made->oid);
            planned->target = made->oid;
            planned->created = true;
        }
    }
}

// Only existing targets are updated. Each released object is found in its release's package by
// package id, and the writer resolves that object's references to local objects through the plan.
void Retriever::Update(const std::vector<Planned>& plan, const ReleasePackages& packages) {
    for (const Planned& planned : plan) {
        if (!planned.target || planned.created) {
            continue;
        }
        const HubRelease& release = *planned.pending.release;
        const Package& package = packages.Of(release.id);
        const PackageObject* released = package.Find(planned.pending.item->packageId);
        // A package that lacks an item its release lists fails the retrieve with E_FAIL.
        if (!released) {
            ThrowServiceError(
                E_FAIL, "The release " + std::to_string(release.id) + " does not hold the item \"" +
                            planned.pending.item->name + "\" it lists. Nothing was retrieved.");
        }
        ReleasedValueWriter writer(context_.store, AuthorFor(release),
                                   [&](int packageId) { return LocalObject(release, packageId); });
        writer.Update(planned.target, *released, package);
        // The writer's notes join the summary's notes.
        notes_.insert(notes_.end(), writer.Notes().begin(), writer.Notes().end());
    }
}

} // namespace workspace_server
