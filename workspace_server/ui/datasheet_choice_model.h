#pragma once

#include "workspace_server/model/model_types.h"
#include "workspace_server/ui/choice_list.h"

#include <vector>

namespace workspace_server {

class WorkspaceStore;

// The workspace's datasheets to choose from, several at once, by name, with their document
// number, status and the items they describe (names joined by ", ").
class DatasheetChoiceModel {
public:
    DatasheetChoiceModel();

    void Load(WorkspaceStore& store);
    ChoiceList& List() { return list_; }
    const ChoiceList& List() const { return list_; }
    // Back to the state a dialog opens in: no search text, nothing chosen.
    void Restart();
    std::vector<Oid> SelectedOids() const;

private:
    ChoiceList list_;
};

} // namespace workspace_server
