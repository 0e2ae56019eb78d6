#pragma once

namespace workspace_server {

// Registers the dialog components of the embedded server (selectors, claim dialogs,
// case dialogs, the case list and the connect dialog) with the component registry,
// each under its name.
void RegisterServerDialogs();

} // namespace workspace_server
