#pragma once

#include "workspace_server/model/object_record.h"
#include "workspace_server/ui/choice_list.h"

#include <string>
#include <vector>

namespace workspace_server {

class ClassModel;
class WorkspaceStore;

// Objects to choose from, sorted by name, with their class and who holds them, and the
// chosen ones as OIDs, names or an OID list text.
class ObjectChoiceModel {
public:
    ObjectChoiceModel();

    void Load(const std::vector<ObjectRecord>& objects, ClassModel& classes);
    // The objects of the class and of the classes derived from it; an unknown class is
    // E_INVALIDARG.
    void LoadOfClass(WorkspaceStore& store, const std::string& className);
    void SetMultiple(bool multiple) { list_.SetMultiple(multiple); }

    ChoiceList& List() { return list_; }
    const ChoiceList& List() const { return list_; }
    // Back to the state a dialog opens in: no search text, nothing chosen.
    void Restart();

    std::vector<Oid> SelectedOids() const;
    std::vector<std::string> SelectedNames() const;
    // "<Select><Option Value="12"/>...</Select>", one Option per chosen object.
    std::string SelectionText() const;

private:
    ChoiceList list_;
    std::vector<std::string> names_; // by row; the list shows "OID - %d" for an empty name
};

} // namespace workspace_server
