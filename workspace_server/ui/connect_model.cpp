/*
 * Keeps the connect dialog's rows: the catalog's workspaces plus the new ones the user asked for.
 * origins_ holds each row's origin at the same index as its list row, so every row must be added
 * through AddRow to keep the two in step. New rows are only listed until Commit creates them in
 * the catalog, after which they count as existing. NewNameProblem and CanAddDemo check both the
 * list and the catalog, so the same name cannot be asked for twice.
 */
#include "workspace_server/ui/connect_model.h"

#include "workspace_server/model/workspace_catalog.h"

#include <algorithm>

namespace workspace_server {

ConnectModel::ConnectModel(WorkspaceCatalog& catalog)
    : catalog_(catalog), list_({"Workspace", "Note"}) {}

const char* ConnectModel::NoteOf(Origin origin) {
    switch (origin) {
    case Origin::NewEmpty:
        return "New, empty";
    case Origin::NewDemo:
        return "New, with the demo content";
    case Origin::Existing:
        break;
    }
    return "";
}

void ConnectModel::AddRow(const std::string& name, Origin origin) {
    list_.Add({name, {name, NoteOf(origin)}});
    origins_.push_back(origin);
}

void ConnectModel::Load() {
    list_.Clear();
    origins_.clear();
    for (const std::string& name : catalog_.List()) {
        AddRow(name, Origin::Existing);
    }
    // An empty catalog leaves nothing chosen.
    if (list_.Count() > 0) {
        list_.Select(0);
    }
}

std::string ConnectModel::ChosenName() const {
    std::vector<std::string> keys = list_.SelectedKeys();
    return keys.empty() ? std::string() : keys.front();
}

std::string ConnectModel::NewNameProblem(const std::string& name) const {
    std::string problem = WorkspaceCatalog::NameProblem(name);
    // The catalog's own name rules are checked first; only a name they accept is then checked
    // against listed rows and the folder.
    if (problem.empty() && (list_.Find(name) >= 0 || catalog_.Exists(name))) {
        problem = "A workspace named \"" + name + "\" exists already.";
    }
    return problem;
}

std::string ConnectModel::AddNewWorkspace(const std::string& name) {
    std::string problem = NewNameProblem(name);
    if (problem.empty()) {
        AddRow(name, Origin::NewEmpty);
        // The filter is cleared before choosing the new row, which is always the last one because
        // AddRow appends.
        list_.SetFilter("");
        list_.Select(list_.Count() - 1);
    }
    return problem;
}

bool ConnectModel::CanAddDemo() const {
    std::string demo(WorkspaceCatalog::kDemoName);
    return list_.Find(demo) < 0 && !catalog_.Exists(demo);
}

bool ConnectModel::AddDemo() {
    if (!CanAddDemo()) {
        return false;
    }
    AddRow(std::string(WorkspaceCatalog::kDemoName), Origin::NewDemo);
    list_.SetFilter("");
    list_.Select(list_.Count() - 1);
    return true;
}

bool ConnectModel::HasPending() const {
    return std::any_of(origins_.begin(), origins_.end(),
                       [](Origin origin) { return origin != Origin::Existing; });
}

void ConnectModel::Commit() {
    for (int row = 0; row < list_.Count(); ++row) {
        // Each row is marked Existing as soon as its creation returns. If a later Create throws,
        // the earlier rows are no longer pending, so a repeated Commit does not create them again.
        // CreateDemo takes no name, so the demo row's key is not used here.
        Origin& origin = origins_[static_cast<std::size_t>(row)];
        if (origin == Origin::NewEmpty) {
            catalog_.Create(list_.At(row).key);
        } else if (origin == Origin::NewDemo) {
            catalog_.CreateDemo();
        }
        origin = Origin::Existing;
    }
}

} // namespace workspace_server
