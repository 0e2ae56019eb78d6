#pragma once

#include "workspace_server/model/object_record.h"

#include <optional>
#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

inline constexpr const char* kPbsTemplateItemClass = "PbsV2TemplateItem";
inline constexpr const char* kPbsTemplateContainerClass = "PbsV2TemplateContainer";
inline constexpr const char* kPbsTemplateConfigClass = "PbsV2TemplateConfig";
inline constexpr const char* kPbsContainerClass = "PbsV2Container";

// One item of a plant breakdown template: what a new container of its level is made from.
struct PbsTemplateItem {
    ObjectRecord item;
    std::string level;              // its "Level" ("Area"), empty when not set
    std::optional<int> depth;       // the level's place in the PbsLevel enumeration, from 0
    std::string configTemplateName; // its "ConfigTemplateName"
    Oid templateContainer = 0;      // the template container it is filed in

    // The label of a new container made from it: "New Area" (the item's name without a level).
    std::string NewContainerLabel() const;
};

// The plant breakdown templates of a workspace and which of their items apply where.
//
// Levels come from the "PbsLevel" enumeration (Site, Plant, Area, Unit): a breakdown
// container holds containers of the next level. Which items a folder offers:
// - the root folder and folders of class "Folder" (or derived): the items of the top level;
// - a "PbsV2Container": the items of the level below its own "PbsLevel" (none for the
//   lowest level, or when its level is not set);
// - a "PbsV2TemplateContainer": its own items, in filing order (the template as it stands);
// - a "PbsV2TemplateConfig": the items of each template container filed in it;
// - any other folder (document folders, retrievable folders): none.
// Items of a level come from every template container, by container OID, then filing order.
// Values are read in the workspace's default case.
class PbsTemplates {
public:
    explicit PbsTemplates(WorkspaceStore& store);

    std::vector<PbsTemplateItem> ForFolder(const ObjectRecord& folder);
    // Whether a container made from the item may be filed in the folder: only the root,
    // "Folder" folders and breakdown containers take containers, and only of the level
    // their list offers.
    bool Accepts(const ObjectRecord& folder, const PbsTemplateItem& item);
    // The item as a template holds it; E_INVALIDARG for an object of another class or an
    // item filed in no template container, DB_E_NOTFOUND for an unknown OID.
    PbsTemplateItem Item(Oid oid);

private:
    std::vector<PbsTemplateItem> ItemsIn(Oid templateContainer);
    std::vector<PbsTemplateItem> ItemsAtDepth(int depth);
    std::optional<int> DepthOf(const std::string& level) const;
    std::string Text(Oid oid, const char* attribute);
    bool IsOf(const ObjectRecord& object, const char* className);
    bool TakesContainers(const ObjectRecord& folder);

    WorkspaceStore& store_;
    CaseId defaultCase_ = 0;
    std::vector<std::string> levels_;
};

} // namespace workspace_server
