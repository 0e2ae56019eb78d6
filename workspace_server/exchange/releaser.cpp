/*
 * Publishes objects to the exchange hub as one release. ReleaseObjects and ReleaseFolder check and
 * gather the objects and hand them to Release. Release refuses if any object is claimed by another
 * user. It then sets the objects' Released and ReleasedOn values, writes them into a package and
 * adds the release to the hub. Finally it records per object, in ExchangeRecords, the hub's
 * released OID, the release id and the object's change mark. Every refusal thrown before
 * AddRelease leaves the hub untouched.
 */
#include "workspace_server/exchange/releaser.h"

#include "workspace_server/exchange/exchange_hub.h"
#include "workspace_server/exchange/exchange_records.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/packages/package.h"
#include "workspace_server/packages/package_writer.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/project_settings.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/folders/folder_lookup.h"
#include "workspace_server/services/objects/claim_rules.h"

#include <algorithm>
#include <array>

namespace workspace_server {

namespace {

// Folders of these classes or derived ones, and folders with exactly these names, cannot be
// released.
constexpr std::array kUnreleasableFolderClasses = {"RetrievableFolder", "PbsV2TemplateContainer",
                                                   "PbsV2TemplateConfig"};
constexpr std::array kUnreleasableFolderNames = {"Released Documents and Data",
                                                 "Information by Status", "Issued Documents"};

// E.g. Plural(1, "object", "objects") gives "1 object"; a count of 3 gives "3 objects".
std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

Releaser::Releaser(ServiceContext& context, ExchangeHub& hub) : context_(context), hub_(hub) {}

// True for Document, ReleasableItem and classes derived from either.
bool Releaser::IsReleasable(ServiceContext& context, const ObjectRecord& object) {
    ClassModel& classes = context.store.Classes();
    return classes.IsDerived(object.classId, classes.Get("Document").id) ||
           classes.IsDerived(object.classId, classes.Get("ReleasableItem").id);
}

bool Releaser::MayReleaseFolder(ServiceContext& context, const ObjectRecord& folder) {
    ClassModel& classes = context.store.Classes();
    for (const char* className : kUnreleasableFolderClasses) {
        if (classes.IsDerived(folder.className, className)) {
            return false;
        }
    }
    return std::find(kUnreleasableFolderNames.begin(), kUnreleasableFolderNames.end(),
                     folder.name) == kUnreleasableFolderNames.end();
}

std::string Releaser::ReleaseObjects(const std::vector<Oid>& oids) {
    std::vector<ObjectRecord> objects;
    // One non-releasable oid stops the whole call; duplicates are kept once, in first-given order.
    // E.g. oids 4, 7, 4 release 4 and 7.
    for (Oid oid : oids) {
        ObjectRecord object = context_.store.Objects().Get(oid);
        if (!IsReleasable(context_, object)) {
            ThrowServiceError(E_INVALIDARG, "\"" + object.name + "\" is a " + object.className +
                                                ": only documents and releasable objects can "
                                                "be released. Nothing was released.");
        }
        if (std::none_of(objects.begin(), objects.end(),
                         [&](const ObjectRecord& listed) { return listed.oid == oid; })) {
            objects.push_back(std::move(object));
        }
    }
    // Reached only with an empty oids list, since each given oid adds or matches an object.
    if (objects.empty()) {
        ThrowServiceError(E_INVALIDARG, "No objects were given to release.");
    }
    return Release(objects);
}

std::string Releaser::ReleaseFolder(Oid folderOid) {
    ObjectRecord folder = FolderLookup(context_.store).Folder(folderOid);
    if (!MayReleaseFolder(context_, folder)) {
        ThrowServiceError(E_INVALIDARG, "The folder \"" + folder.name +
                                            "\" cannot be released: its content comes from "
                                            "elsewhere. Nothing was released.");
    }
    std::vector<ObjectRecord> objects;
    // Unlike ReleaseObjects, non-releasable members are passed over rather than refused.
    for (ObjectRecord& member : context_.store.Folders().Members(folder.oid)) {
        if (IsReleasable(context_, member)) {
            objects.push_back(std::move(member));
        }
    }
    if (objects.empty()) {
        ThrowServiceError(E_INVALIDARG, "The folder \"" + folder.name +
                                            "\" holds no documents or releasable objects. "
                                            "Nothing was released.");
    }
    return Release(objects);
}

std::string Releaser::Release(const std::vector<ObjectRecord>& objects) {
    ClaimRules claims(context_.author.user);
    std::vector<Oid> oids;
    for (const ObjectRecord& object : objects) {
        // Every claim is checked before anything is written, so one object claimed by another user
        // releases none.
        claims.RequireNotClaimedByOther(object, "released");
        oids.push_back(object.oid);
    }
    WorkspaceStore& store = context_.store;
    std::string now = FormatTimestamp(store.GetClock()());
    NewRelease release;
    release.workspaceId = ExchangeRecords::WorkspaceId(store, true);
    context_.workspace.GetName(release.workspaceName);
    release.discipline = ProjectSettingsStore::Discipline(store);
    release.releasedBy = context_.author.user;
    release.releasedAt = now;

    // The values are set before the package is written, so the writer reads the store with them
    // already in place.
    MarkReleased(objects);
    PackageExportSettings settings;
    settings.description = "Release";
    release.packageText = PackageWriter(store, settings)
                              .Write(oids, release.workspaceName, now, release.releasedBy, {});
    // The listed objects are the package's roots, in the order listed: none of them is a
    // member of another (releasable objects and documents hold no folders).
    Package package = Package::Read(release.packageText);
    // Item i pairs objects[i] with roots[i], so the counts must match; a mismatch stops before the
    // hub is called.
    if (package.roots.size() != objects.size()) {
        ThrowServiceError(E_UNEXPECTED, "The release package does not list the released objects "
                                        "as expected. Nothing was released.");
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        release.items.push_back(
            {objects[i].oid, package.roots[i], objects[i].className, objects[i].name});
    }
    HubRelease added = hub_.AddRelease(release);

    ExchangeRecords records(store, hub_.Id());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Hub items are matched by position with release.items to give each object its released
        // OID.
        records.MarkReleased(objects[i].oid, {added.items[i].releasedOid, added.id,
                                              records.ChangeMark(objects[i].oid)});
    }
    return "Released " + Plural(objects.size(), "object", "objects") +
           " to the exchange hub as release " + std::to_string(added.id) + ".";
}

void Releaser::MarkReleased(const std::vector<ObjectRecord>& objects) {
    WorkspaceStore& store = context_.store;
    // The timestamp's first ten characters are taken as the date: year at 0–3, month at 5–6, day
    // at 8–9.
    std::string today = FormatTimestamp(store.GetClock()()).substr(0, 10);
    // Both values go to the default case only; an attribute the class lacks is skipped.
    CaseId defaultCase = store.Cases().Default().id;
    for (const ObjectRecord& object : objects) {
        for (const char* attribute : {"Released", "ReleasedOn"}) {
            if (!store.Classes().FindAttribute(object.classId, attribute)) {
                continue;
            }
            AttributeValue value = attribute == std::string_view("Released")
                                       ? AttributeValue::Boolean(true)
                                       : AttributeValue::Date(std::stoi(today.substr(0, 4)),
                                                              std::stoi(today.substr(5, 2)),
                                                              std::stoi(today.substr(8, 2)));
            store.Attributes().Set(ValueKey{object.oid, attribute, defaultCase}, value,
                                   context_.author);
        }
    }
}

} // namespace workspace_server
