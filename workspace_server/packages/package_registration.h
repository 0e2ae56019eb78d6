#pragma once

namespace workspace_server {

// Registers the package dialog, the package service and the XMpLant import with the
// component registry under their names in server/component_names.h. Called beside
// RegisterEmbeddedServer and RegisterServerDialogs.
void RegisterPackageComponents();

} // namespace workspace_server
