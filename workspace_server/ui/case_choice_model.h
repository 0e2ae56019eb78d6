#pragma once

#include "workspace_server/model/case_store.h"
#include "workspace_server/ui/choice_list.h"

#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// Cases to choose from, in the server's order, and the chosen one.
class CaseChoiceModel {
public:
    CaseChoiceModel();

    // Every case of the workspace.
    void LoadAll(WorkspaceStore& store);
    // The cases that apply to every one of the objects (every case when there are none).
    // For a single object the list also tells in which cases it has values. An unknown
    // OID is DB_E_NOTFOUND.
    void LoadFor(WorkspaceStore& store, const std::vector<Oid>& objects, bool singleObject);

    int Count() const { return list_.Count(); }
    ChoiceList& List() { return list_; }
    const ChoiceList& List() const { return list_; }
    // Back to the state a dialog opens in: no search text, nothing chosen.
    void Restart();
    std::vector<std::string> SelectedNames() const { return list_.SelectedKeys(); }
    // The one chosen case, or an empty text.
    std::string SelectedName() const;

private:
    void Add(const CaseInfo& info, const std::string& values);

    ChoiceList list_;
};

} // namespace workspace_server
