/*
 * Reads the plant breakdown templates. The levels come from the "PbsLevel" enumeration, whose
 * option order gives each level's depth. Template items are the template item members of template
 * containers, with Level and ConfigTemplateName read in the default case. ForFolder picks the
 * items a folder offers by its class, Accepts checks an item against that list, and Item finds an
 * item through the template container that holds it. The default case and the levels are read
 * once, at construction.
 */
#include "workspace_server/services/plant_breakdown/pbs_templates.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>

namespace workspace_server {

namespace {

constexpr const char* kLevelEnumeration = "PbsLevel";
constexpr const char* kFolderClass = "Folder";

std::string Describe(const ObjectRecord& object) {
    return platform::Format("The object \"%s\" (%d)", object.name.c_str(), object.oid);
}

} // namespace

std::string PbsTemplateItem::NewContainerLabel() const {
    return "New " + (level.empty() ? item.name : level);
}

// Without a PbsLevel enumeration levels_ stays empty, so no item has a depth and ItemsAtDepth
// finds nothing at any depth.
PbsTemplates::PbsTemplates(WorkspaceStore& store)
    : store_(store), defaultCase_(store.Cases().Default().id) {
    if (std::optional<Enumeration> levels = store.Enumerations().Find(kLevelEnumeration)) {
        levels_ = levels->options;
    }
}

// The match ignores case. With levels "Site", "Area", "Unit", "area" has depth 1; a level that is
// not in the list has no depth.
std::optional<int> PbsTemplates::DepthOf(const std::string& level) const {
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (platform::IEquals(levels_[i], level)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::string PbsTemplates::Text(Oid oid, const char* attribute) {
    std::optional<AttributeValue> value =
        store_.Attributes().Get(ValueKey{oid, attribute, defaultCase_});
    // A missing value reads as an empty string.
    return value ? value->data : std::string();
}

bool PbsTemplates::IsOf(const ObjectRecord& object, const char* className) {
    return store_.Classes().IsDerived(object.className, className);
}

std::vector<PbsTemplateItem> PbsTemplates::ItemsIn(Oid templateContainer) {
    std::vector<PbsTemplateItem> items;
    // Only members of the template item class are read, in the order the folder store returns
    // them.
    for (ObjectRecord& member :
         store_.Folders().Members(templateContainer, kPbsTemplateItemClass)) {
        PbsTemplateItem item;
        item.level = Text(member.oid, "Level");
        item.depth = DepthOf(item.level);
        item.configTemplateName = Text(member.oid, "ConfigTemplateName");
        item.templateContainer = templateContainer;
        item.item = std::move(member);
        items.push_back(std::move(item));
    }
    return items;
}

// Searches every template container in the workspace, whichever configuration holds it.
std::vector<PbsTemplateItem> PbsTemplates::ItemsAtDepth(int depth) {
    std::vector<PbsTemplateItem> items;
    for (const ObjectRecord& container : store_.Objects().OfClass(kPbsTemplateContainerClass)) {
        for (PbsTemplateItem& item : ItemsIn(container.oid)) {
            if (item.depth == depth) {
                items.push_back(std::move(item));
            }
        }
    }
    return items;
}

bool PbsTemplates::TakesContainers(const ObjectRecord& folder) {
    // The root folder takes containers whatever its class.
    return folder.oid == store_.RootFolder() || IsOf(folder, kFolderClass) ||
           IsOf(folder, kPbsContainerClass);
}

std::vector<PbsTemplateItem> PbsTemplates::ForFolder(const ObjectRecord& folder) {
    // The checks run in this order and the first class that matches decides: a template container
    // lists its own items, and a configuration lists the items of every template container it
    // holds.
    if (IsOf(folder, kPbsTemplateContainerClass)) {
        return ItemsIn(folder.oid);
    }
    if (IsOf(folder, kPbsTemplateConfigClass)) {
        std::vector<PbsTemplateItem> items;
        for (const ObjectRecord& container :
             store_.Folders().Members(folder.oid, kPbsTemplateContainerClass)) {
            for (PbsTemplateItem& item : ItemsIn(container.oid)) {
                items.push_back(std::move(item));
            }
        }
        return items;
    }
    if (IsOf(folder, kPbsContainerClass)) {
        std::optional<int> depth = DepthOf(Text(folder.oid, "PbsLevel"));
        // A container offers the items one level deeper: an "Area" container (depth 1) offers
        // "Unit" items (depth 2). A container whose level has no depth offers none.
        return depth ? ItemsAtDepth(*depth + 1) : std::vector<PbsTemplateItem>{};
    }
    if (TakesContainers(folder)) {
        return ItemsAtDepth(0);
    }
    return {};
}

bool PbsTemplates::Accepts(const ObjectRecord& folder, const PbsTemplateItem& item) {
    // A folder that TakesContainers rejects is refused before ForFolder is asked. The items
    // ForFolder lists for a template container or configuration are therefore accepted only if
    // that folder is the root or also derives from Folder or the container class.
    if (!TakesContainers(folder)) {
        return false;
    }
    std::vector<PbsTemplateItem> offered = ForFolder(folder);
    return std::any_of(offered.begin(), offered.end(), [&](const PbsTemplateItem& candidate) {
        return candidate.item.oid == item.item.oid;
    });
}

PbsTemplateItem PbsTemplates::Item(Oid oid) {
    std::optional<ObjectRecord> object = store_.Objects().Find(oid);
    if (!object) {
        ThrowServiceError(DB_E_NOTFOUND, platform::Format("There is no object %d.", oid));
    }
    if (!IsOf(*object, kPbsTemplateItemClass)) {
        ThrowServiceError(E_INVALIDARG,
                          Describe(*object) + " is not a plant breakdown template item");
    }
    // An item may be filed in several folders. The first template container that holds it decides
    // templateContainer, and containers whose object cannot be found are skipped.
    for (Oid container : store_.Folders().ContainersOf(oid)) {
        std::optional<ObjectRecord> folder = store_.Objects().Find(container);
        if (folder && IsOf(*folder, kPbsTemplateContainerClass)) {
            for (PbsTemplateItem& item : ItemsIn(container)) {
                if (item.item.oid == oid) {
                    return std::move(item);
                }
            }
        }
    }
    // Reached only when no template container that holds the item lists it among its members.
    ThrowServiceError(E_INVALIDARG,
                      Describe(*object) + " belongs to no plant breakdown template container");
}

} // namespace workspace_server
