#pragma once

#include "workspace_server/ui/choice_list.h"

#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceCatalog;

// The connect dialog's data and choice: the workspaces of the catalog, plus the new
// workspaces the user asked for. New workspaces are made only when the dialog is
// confirmed (Commit), so a cancelled dialog leaves the folder as it was.
class ConnectModel {
public:
    explicit ConnectModel(WorkspaceCatalog& catalog);

    // Reads the catalog's workspaces; the first is chosen.
    void Load();

    ChoiceList& List() { return list_; }
    const ChoiceList& List() const { return list_; }
    std::string ChosenName() const;

    // Why the name cannot be a new workspace's, or empty when it can.
    std::string NewNameProblem(const std::string& name) const;
    // Adds and chooses a new, empty workspace; answers NewNameProblem.
    std::string AddNewWorkspace(const std::string& name);
    // Whether "Demo Plant" is neither in the folder nor asked for.
    bool CanAddDemo() const;
    // Adds and chooses the demo workspace; false when CanAddDemo is not.
    bool AddDemo();
    bool HasPending() const;

    // Makes the new workspaces. Throws the catalog's StorageError; those made before a
    // failure stay made (and are no longer pending).
    void Commit();

private:
    enum class Origin { Existing, NewEmpty, NewDemo };

    static const char* NoteOf(Origin origin);
    void AddRow(const std::string& name, Origin origin);

    WorkspaceCatalog& catalog_;
    ChoiceList list_;
    std::vector<Origin> origins_; // by row
};

} // namespace workspace_server
