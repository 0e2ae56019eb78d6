#pragma once

namespace workspace_server {

class WorkspaceStore;

// Puts the standard reference data into a new workspace: units dimensions, units and
// the unit sets "SI" and "US"; the enumerations; the class hierarchy with its attribute
// definitions and views; and the global default case "Design".
void InstallStandardModel(WorkspaceStore& store);

} // namespace workspace_server
