#pragma once

#include "workspace_server/model/model_types.h"
#include "workspace_server/model/workspace_catalog.h"

namespace workspace_server {

class WorkspaceStore;

// The user who owns and claims part of the demo content besides the one who creates it.
inline constexpr const char* kDemoColleague = "a.kowalski";

// Fills a new, empty workspace with the "Demo Plant": a small gas plant's equipment,
// instruments, lines with their components, datasheets and diagrams in every review
// state, files, plant breakdown, values in the cases "Design", "Operating", "Start-up"
// and the restricted case "Upset", with claims, shares, a lock, a clone and history.
// The content and its time stamps are the same on every run; only the creating user is
// the author's.
void SeedDemoPlant(WorkspaceStore& store, const ChangeAuthor& author);

// The seeder the workspace catalog runs when it creates "Demo Plant".
WorkspaceCatalog::Seeder DemoPlantSeeder(ChangeAuthor author);

} // namespace workspace_server
