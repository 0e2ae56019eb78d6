/*
 * Fills a two-column ChoiceList tree of classes for a class chooser. The setters only record the
 * root class, the current class and the creatable-only flag, and mark the model unloaded. Load
 * then picks the top classes and adds each branch recursively, sorted by display name. Restart
 * then preselects the current class. Branches with nothing to choose are left out. Abstract
 * classes stay visible but unselectable when only creatable classes are wanted.
 */
#include "workspace_server/ui/class_selector_model.h"

#include "workspace_server/model/class_model.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/ui/ui_text.h"

#include <algorithm>

namespace workspace_server {

namespace {

const ClassInfo& KnownClass(ClassModel& classes, const std::string& name) {
    const ClassInfo* info = classes.Find(name);
    if (!info) {
        // An unknown name fails with E_INVALIDARG instead of returning null.
        ThrowServiceError(E_INVALIDARG, "There is no class named \"" + name + "\"");
    }
    return *info;
}

// Classes in the order a user looks for them: by the name shown.
void SortByDisplayName(std::vector<const ClassInfo*>& classes) {
    std::sort(classes.begin(), classes.end(), [](const ClassInfo* a, const ClassInfo* b) {
        // The comparison is case-insensitive on the shown name, so "alpha" sorts before "Beta".
        return ToQString(a->displayName).compare(ToQString(b->displayName), Qt::CaseInsensitive) <
               0;
    });
}

} // namespace

ClassSelectorModel::ClassSelectorModel() : list_({"Class", "Name"}) {}

void ClassSelectorModel::SetRootClass(std::string className) {
    rootClass_ = std::move(className);
    loaded_ = false;
}

void ClassSelectorModel::SetCurrentClass(std::string className) {
    currentClass_ = std::move(className);
    loaded_ = false;
}

void ClassSelectorModel::SetCreatableOnly(bool creatableOnly) {
    creatableOnly_ = creatableOnly;
    loaded_ = false;
}

void ClassSelectorModel::Load(ClassModel& classes) {
    list_.Clear();
    // loaded_ stays false if a lookup below throws.
    loaded_ = false;
    std::vector<const ClassInfo*> tops;
    // There are three ways to choose the tops. A root class stands alone. Otherwise the current
    // class's parent is used, so its siblings are offered too, or the current class itself when it
    // has no parent. Without either, every top-level class is used.
    if (!rootClass_.empty()) {
        tops.push_back(&KnownClass(classes, rootClass_));
    } else if (!currentClass_.empty()) {
        const ClassInfo& current = KnownClass(classes, currentClass_);
        const ClassInfo* parent = current.parentId ? classes.Find(current.parentId) : nullptr;
        tops.push_back(parent ? parent : &current);
    } else {
        for (const ClassInfo* info : classes.Classes()) {
            if (info->parentId == 0) {
                tops.push_back(info);
            }
        }
        SortByDisplayName(tops);
    }
    bool wholeModel = rootClass_.empty() && currentClass_.empty();
    // The tree root is empty when the whole model is shown; otherwise it is the one top class.
    treeRoot_ = wholeModel ? std::string() : tops.front()->name;
    treeRootDisplayName_ = wholeModel ? std::string() : tops.front()->displayName;
    currentDisplayName_.clear();
    if (!currentClass_.empty()) {
        // The stored spelling, so that the preselection finds its row.
        const ClassInfo& current = KnownClass(classes, currentClass_);
        currentClass_ = current.name;
        currentDisplayName_ = current.displayName;
    }
    for (const ClassInfo* top : tops) {
        AddBranch(classes, *top, -1);
    }
    loaded_ = true;
    Restart();
}

bool ClassSelectorModel::CanChoose(const ClassInfo& info) const {
    // Abstract classes can be chosen unless only creatable classes are wanted.
    return !(creatableOnly_ && info.isAbstract);
}

bool ClassSelectorModel::OffersAny(ClassModel& classes, const ClassInfo& info) const {
    if (CanChoose(info)) {
        return true;
    }
    // The check is recursive: in creatable-only mode an abstract class with only abstract
    // descendants offers nothing, so its branch is dropped.
    for (const ClassInfo* child : classes.Subclasses(info.name, true)) {
        if (OffersAny(classes, *child)) {
            return true;
        }
    }
    return false;
}

// Adds the class and its descendants, leaving out branches with nothing to choose.
void ClassSelectorModel::AddBranch(ClassModel& classes, const ClassInfo& info, int parent) {
    if (!OffersAny(classes, info)) {
        return;
    }
    // The key is the stored name, and the cells show the display name and then the stored name.
    int row = list_.Add({info.name, {info.displayName, info.name}, parent, CanChoose(info)});
    std::vector<const ClassInfo*> children = classes.Subclasses(info.name, true);
    SortByDisplayName(children);
    for (const ClassInfo* child : children) {
        AddBranch(classes, *child, row);
    }
}

void ClassSelectorModel::Restart() {
    // An empty search shows every row, and the choice is then reset to just the current class. If
    // the current class is outside the tree, SelectKey finds no row and nothing is chosen.
    list_.SetFilter("");
    list_.ClearSelection();
    if (!currentClass_.empty()) {
        list_.SelectKey(currentClass_);
    }
}

} // namespace workspace_server
