/*
 * Gives each class its folder-list data type and breakdown flag, cached by class ID. Classify
 * tests the class against ordered ancestor rules, and Of stores the result, so each class is
 * classified once per ObjectKinds.
 */
#include "workspace_server/services/folders/object_kinds.h"

#include "workspace_server/model/class_model.h"

#include <string_view>

namespace workspace_server {

namespace {

// An ancestor class name and the data type reported for classes derived from it.
struct KindRule {
    std::string_view ancestor;
    std::string_view dataType;
};

// Tested in order, the first class the object's class derives from wins: the specific
// folder and diagram classes come before the general ones.
constexpr KindRule kKindRules[] = {
    {"RetrievableFolder", "RetrievableFolder"},
    {"DocumentFolder", "DocumentFolder"},
    {"PbsV2Container", "PbsV2Container"},
    {"Folder", "Folder"},
    {"FolderBase", "FolderBase"},
    {"PFD", "PFD"},
    {"PPID", "PPID"},
    {"Diagram", "Diagram"},
    {"Datasheet", "Datasheet"},
    {"File", "File"},
    {"Bridge", "Bridge"},
    {"Table", "Table"},
};
// Reported for any class that derives from none of the rule ancestors.
constexpr std::string_view kOtherKind = "Object";

// Deriving from any one of these classes marks the kind as a breakdown.
constexpr std::string_view kBreakdownClasses[] = {"PbsV2Container", "PbsV2TemplateConfig",
                                                  "PbsV2TemplateContainer", "PbsV2TemplateItem"};

} // namespace

// Returns a reference into the cache, which stays valid as other classes are added, because
// unordered_map rehashing does not move elements.
const ObjectKind& ObjectKinds::Of(ClassId classId) {
    auto found = kinds_.find(classId);
    if (found == kinds_.end()) {
        found = kinds_.emplace(classId, Classify(classId)).first;
    }
    return found->second;
}

// An ancestor missing from the class model simply fails its test. A class derived from both
// DocumentFolder and Folder gets "DocumentFolder", because that rule comes first.
ObjectKind ObjectKinds::Classify(ClassId classId) {
    auto derivesFrom = [&](std::string_view ancestor) {
        const ClassInfo* info = classes_.Find(ancestor);
        return info && classes_.IsDerived(classId, info->id);
    };
    ObjectKind kind{std::string(kOtherKind), false};
    for (const KindRule& rule : kKindRules) {
        if (derivesFrom(rule.ancestor)) {
            kind.dataType = rule.dataType;
            break;
        }
    }
    for (std::string_view breakdown : kBreakdownClasses) {
        // Once the flag is true, the || operator skips the remaining derivation lookups.
        kind.isBreakdown = kind.isBreakdown || derivesFrom(breakdown);
    }
    return kind;
}

} // namespace workspace_server
