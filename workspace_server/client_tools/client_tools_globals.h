#pragma once

#include "workspace_server/client_tools/client_tools_documents.h"
#include "workspace_server/client_tools/client_tools_error_display.h"
#include "workspace_server/services/documents/embedded_document_processor.h"

namespace workspace_server {

// The client tools component "VXClientTools.Globals.380": one object that offers each
// of the component's interfaces, so a client asks the one instance for any of them.
class ClientToolsGlobals : public ClientToolsErrorDisplay,
                           public ClientToolsDocuments,
                           public EmbeddedDocumentProcessorFactory {};

// Registers the client tools component with the component registry under its prog id.
void RegisterClientTools();

} // namespace workspace_server
