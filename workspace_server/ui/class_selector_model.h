#pragma once

#include "workspace_server/ui/choice_list.h"

#include <string>
#include <vector>

namespace workspace_server {

class ClassModel;
struct ClassInfo;

// The classes a class selector offers, as a tree under its root class, and the chosen
// ones. Without a root class the tree starts at the current class's parent, so an object
// is offered its own class and its neighbours; without either it holds every class.
// With "creatable only" the abstract classes stay in the tree for its structure but
// cannot be chosen, and branches with nothing to choose are left out.
class ClassSelectorModel {
public:
    ClassSelectorModel();

    // Each of these takes effect at the next Load.
    void SetRootClass(std::string className);
    void SetCurrentClass(std::string className);
    void SetCreatableOnly(bool creatableOnly);
    void SetMultiple(bool multiple) { list_.SetMultiple(multiple); }

    // Reads the classes; an unknown root or current class is E_INVALIDARG.
    void Load(ClassModel& classes);
    bool IsLoaded() const { return loaded_; }

    // The classes that can be chosen.
    int OfferedCount() const { return list_.SelectableCount(); }
    // The class the tree starts at; empty when it holds every class.
    const std::string& TreeRoot() const { return treeRoot_; }
    const std::string& CurrentClass() const { return currentClass_; }
    // The names shown for them, for the dialog's prompt.
    const std::string& TreeRootDisplayName() const { return treeRootDisplayName_; }
    const std::string& CurrentDisplayName() const { return currentDisplayName_; }

    ChoiceList& List() { return list_; }
    const ChoiceList& List() const { return list_; }
    // Back to the state a dialog opens in: no search text, the current class chosen.
    void Restart();
    std::vector<std::string> SelectedNames() const { return list_.SelectedKeys(); }

private:
    bool CanChoose(const ClassInfo& info) const;
    bool OffersAny(ClassModel& classes, const ClassInfo& info) const;
    void AddBranch(ClassModel& classes, const ClassInfo& info, int parent);

    ChoiceList list_;
    std::string rootClass_;
    std::string currentClass_;
    std::string treeRoot_;
    std::string treeRootDisplayName_;
    std::string currentDisplayName_;
    bool creatableOnly_ = false;
    bool loaded_ = false;
};

} // namespace workspace_server
