#pragma once

#include "workspace_server/ui/choice_list.h"

#include <string>

namespace workspace_server {

class ClassModel;

// The class views that the workspace's classes define, by name, and the chosen one.
class ClassViewChoiceModel {
public:
    ClassViewChoiceModel();

    void Load(ClassModel& classes);

    int Count() const { return list_.Count(); }
    const std::string& NameAt(int row) const { return list_.At(row).key; }
    ChoiceList& List() { return list_; }
    const ChoiceList& List() const { return list_; }
    // The chosen class view, or an empty text.
    std::string SelectedName() const;

private:
    ChoiceList list_;
};

} // namespace workspace_server
