/*
 * Builds the class-view choice list from a class model. Load collects each view once, from the
 * class that defines it, and sorts the views by name without regard to case. It then refills the
 * list with one row per view, keyed by the view's name. SelectedName reads back the first chosen
 * key.
 */
#include "workspace_server/ui/class_view_choice_model.h"

#include "workspace_server/model/class_model.h"
#include "workspace_server/ui/ui_text.h"

#include <algorithm>

namespace workspace_server {

ClassViewChoiceModel::ClassViewChoiceModel() : list_({"Class View", "Class"}) {}

void ClassViewChoiceModel::Load(ClassModel& classes) {
    struct Entry {
        QString sortKey;
        std::string name;
        std::string classDisplayName;
    };
    std::vector<Entry> entries;
    for (const ClassInfo* info : classes.Classes()) {
        for (const ClassView& view : classes.Views(info->name)) {
            // Each class lists its ancestors' views too; take every view once, from the
            // class that defines it.
            if (view.definingClass == info->name) {
                entries.push_back({ToQString(view.name), view.name, info->displayName});
            }
        }
    }
    // A stable sort keeps views whose names differ only in case, such as "plot" and "Plot", in the
    // order the class enumeration produced them.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.sortKey.compare(b.sortKey, Qt::CaseInsensitive) < 0;
    });
    list_.Clear();
    for (const Entry& entry : entries) {
        list_.Add({entry.name, {entry.name, entry.classDisplayName}});
    }
}

std::string ClassViewChoiceModel::SelectedName() const {
    std::vector<std::string> names = list_.SelectedKeys();
    // With nothing chosen the answer is an empty string.
    return names.empty() ? std::string() : names.front();
}

} // namespace workspace_server
