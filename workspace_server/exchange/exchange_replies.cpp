/*
 * Builds the XML text the exchange services reply with. It covers what this workspace has not yet
 * released, what other workspaces released that it has not taken in, what a given folder would
 * retrieve, and the hub's list of releases. The summaries combine the hub catalogue with the
 * workspace's ExchangeRecords, and ReleaseRouting decides which releases and items are pending for
 * which folder. Each method builds its own pugixml document and returns it through
 * platform::XmlToString.
 */
#include "workspace_server/exchange/exchange_replies.h"

#include "platform/xml.h"
#include "workspace_server/exchange/exchange_hub.h"
#include "workspace_server/exchange/release_packages.h"
#include "workspace_server/exchange/release_routing.h"
#include "workspace_server/exchange/releaser.h"
#include "workspace_server/exchange/retrieve_candidates.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/folders/folder_lookup.h"

#include <map>
#include <pugixml.hpp>
#include <set>

namespace workspace_server {

namespace {

// Writes the three attributes that every entry shares; callers add attributes to, or change
// attributes on, the node it returns.
pugi::xml_node AppendItem(pugi::xml_node parent, const ObjectRecord& object) {
    pugi::xml_node item = parent.append_child("Item");
    item.append_attribute("Class") = object.className.c_str();
    item.append_attribute("Name") = object.name.c_str();
    item.append_attribute("OID") = object.oid;
    return item;
}

// The releasable objects and documents of the workspace, by OID.
std::vector<ObjectRecord> Releasable(WorkspaceStore& store) {
    // The map keeps an object that both class queries return only once, and it orders the result
    // by OID.
    std::map<Oid, ObjectRecord> objects;
    for (const char* className : {"Document", "ReleasableItem"}) {
        for (ObjectRecord& object : store.Objects().OfClass(className)) {
            objects.emplace(object.oid, std::move(object));
        }
    }
    std::vector<ObjectRecord> ordered;
    for (auto& [oid, object] : objects) {
        ordered.push_back(std::move(object));
    }
    return ordered;
}

} // namespace

ExchangeReplies::ExchangeReplies(ServiceContext& context, ExchangeHub& hub)
    : context_(context), hub_(hub) {}

// The first folder the object is filed in that could itself be released.
std::optional<ObjectRecord> ExchangeReplies::GroupOf(Oid oid) {
    WorkspaceStore& store = context_.store;
    FolderLookup lookup(store);
    Oid root = store.RootFolder();
    // Containers are tried in the order ContainersOf yields them; the workspace root is passed
    // over, as are containers that are not folders or may not be released.
    for (Oid container : store.Folders().ContainersOf(oid)) {
        ObjectRecord folder = store.Objects().Get(container);
        if (container != root && lookup.IsFolder(folder) &&
            Releaser::MayReleaseFolder(context_, folder)) {
            return folder;
        }
    }
    return std::nullopt;
}

std::string ExchangeReplies::UnreleasedDataSummary() {
    WorkspaceStore& store = context_.store;
    ExchangeRecords records(store, hub_.Id());
    pugi::xml_document document;
    pugi::xml_node summary = document.append_child("UnreleasedDataSummary");
    std::map<Oid, pugi::xml_node> groups;
    std::vector<ObjectRecord> outside;
    std::vector<std::pair<ObjectRecord, ExchangeRecords::Released>> releasedOnes;
    // An object released before is always listed under ReleasedDocuments, but it is listed as
    // unreleased only when its history moved past the saved mark: a mark of 41 with a change mark
    // of 44 is listed again, while a change mark of 41 is not.
    for (const ObjectRecord& object : Releasable(store)) {
        std::optional<ExchangeRecords::Released> mark = records.FindReleased(object.oid);
        if (mark) {
            releasedOnes.emplace_back(object, *mark);
            if (records.ChangeMark(object.oid) <= mark->changeMark) {
                continue;
            }
        }
        std::optional<ObjectRecord> group = GroupOf(object.oid);
        if (!group) {
            outside.push_back(object);
            continue;
        }
        auto node = groups.find(group->oid);
        if (node == groups.end()) {
            // A group's node is created when its first object is met and is labelled Folder,
            // whatever class the folder record has.
            node = groups.emplace(group->oid, AppendItem(summary, *group)).first;
            node->second.attribute("Class").set_value("Folder");
        }
        AppendItem(node->second, object);
    }
    // Objects in no releasable folder follow all the group nodes at the top level.
    for (const ObjectRecord& object : outside) {
        AppendItem(summary, object);
    }
    if (!releasedOnes.empty()) {
        pugi::xml_node released = summary.append_child("ReleasedDocuments");
        for (const auto& [object, mark] : releasedOnes) {
            AppendItem(released, object).append_attribute("ReleasedOID") = mark.releasedOid;
        }
    }
    return platform::XmlToString(summary);
}

std::string ExchangeReplies::UnretrievedDataSummary() {
    WorkspaceStore& store = context_.store;
    ReleaseRouting routing(store, hub_);
    pugi::xml_document document;
    pugi::xml_node summary = document.append_child("UnretrievedDataSummary");
    pugi::xml_node folders = summary.append_child("UnretrievedItems");
    // A retrievable folder is listed only when at least one release is still pending for it.
    for (const ObjectRecord& folder : routing.RetrievableFolders()) {
        if (!routing.PendingReleases(folder.oid).empty()) {
            AppendItem(folders, folder);
        }
    }
    // The latest release of each document of other workspaces, then those this workspace
    // has not taken in since.
    std::map<std::int64_t, std::pair<const HubRelease*, const HubReleaseItem*>> latest;
    for (const HubRelease& release : routing.Releases()) {
        // This workspace's own releases are skipped, so it is never offered what it released
        // itself.
        if (routing.IsOwn(release)) {
            continue;
        }
        for (const HubReleaseItem& item : release.items) {
            if (store.Classes().IsDerived(item.className, "Document")) {
                // A later entry for the same ReleasedOID overwrites an earlier one, so the release
                // kept is the last one routing.Releases() yields for it.
                latest[item.releasedOid] = {&release, &item};
            }
        }
    }
    pugi::xml_node documents = summary.append_child("ReleasedDocuments");
    for (const auto& [releasedOid, entry] : latest) {
        std::optional<ExchangeRecords::Retrieved> retrieved =
            routing.Records().FindRetrieved(releasedOid);
        // A document already retrieved from this release or a later one is current: retrieved from
        // release 5 with the latest being 7, it is listed; retrieved from 7, it is not.
        if (retrieved && retrieved->releaseId >= entry.first->id) {
            continue;
        }
        pugi::xml_node item = documents.append_child("Item");
        item.append_attribute("Name") = entry.second->name.c_str();
        // An OID of 0 marks a document never retrieved into this workspace.
        item.append_attribute("OID") = retrieved ? retrieved->oid : 0;
        item.append_attribute("ReleasedOID") = static_cast<long long>(releasedOid);
        item.append_attribute("Class") = entry.second->className.c_str();
    }
    return platform::XmlToString(summary);
}

std::string ExchangeReplies::RetrieveData(Oid folderOid) {
    WorkspaceStore& store = context_.store;
    ObjectRecord folder = FolderLookup(store).Folder(folderOid);
    ReleaseRouting routing(store, hub_);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("RetrieveData");
    // Damaged releases are reported first, and their ids are collected so that PendingItems leaves
    // their items out.
    ReleasePackages packages(hub_, routing.PendingReleases(folder.oid));
    std::set<std::int64_t> damaged;
    for (const ReleasePackages::Damaged& release : packages.DamagedReleases()) {
        damaged.insert(release.release->id);
        pugi::xml_node node = root.append_child("DamagedRelease");
        node.append_attribute("ID") = static_cast<long long>(release.release->id);
        node.append_attribute("Workspace") = release.release->workspaceName.c_str();
        node.append_attribute("Discipline") = release.release->discipline.c_str();
        node.append_attribute("ReleasedAt") = release.release->releasedAt.c_str();
        node.append_attribute("Reason") = release.reason.c_str();
    }
    RetrieveCandidates candidates(store, routing.Records());
    for (const PendingItem& pending : routing.PendingItems(folder.oid, damaged)) {
        const HubReleaseItem& item = *pending.item;
        pugi::xml_node object = root.append_child("Object");
        object.append_attribute("Name") = item.name.c_str();
        object.append_attribute("OID") = static_cast<long long>(item.releasedOid);
        object.append_attribute("Class") = item.className.c_str();
        // The automatic target comes from RetrieveCandidates, and the CorrelateCandidates list
        // below holds the workspace objects it offers for this item.
        object.append_attribute("AutoCorrelateOID") = candidates.AutoTarget(item);
        object.append_attribute("ReleaseID") = static_cast<long long>(pending.release->id);
        pugi::xml_node list = object.append_child("CorrelateCandidates");
        for (const ObjectRecord& candidate : candidates.Candidates(item)) {
            pugi::xml_node entry = list.append_child("Item");
            entry.append_attribute("Name") = candidate.name.c_str();
            entry.append_attribute("OID") = candidate.oid;
        }
    }
    return platform::XmlToString(root);
}

std::string ExchangeReplies::Releases() {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Releases");
    for (const HubRelease& release : hub_.Releases()) {
        pugi::xml_node node = root.append_child("Release");
        node.append_attribute("ID") = static_cast<long long>(release.id);
        node.append_attribute("Workspace") = release.workspaceName.c_str();
        node.append_attribute("Discipline") = release.discipline.c_str();
        node.append_attribute("ReleasedBy") = release.releasedBy.c_str();
        node.append_attribute("ReleasedAt") = release.releasedAt.c_str();
        // Objects counts the items listed under the release.
        node.append_attribute("Objects") = static_cast<long long>(release.items.size());
        for (const HubReleaseItem& item : release.items) {
            pugi::xml_node entry = node.append_child("Item");
            entry.append_attribute("ReleasedOID") = static_cast<long long>(item.releasedOid);
            entry.append_attribute("Class") = item.className.c_str();
            entry.append_attribute("Name") = item.name.c_str();
        }
    }
    return platform::XmlToString(root);
}

} // namespace workspace_server
