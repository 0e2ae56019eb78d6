/*
 * Imports an XMpLant plant model file into a folder of the workspace in one write operation. The
 * file is read whole, parsed into a PlantModel and handed to XMpLantImporter, whose message is
 * returned only on success.
 */
#include "workspace_server/packages/embedded_xmplant_import.h"

#include "workspace_server/packages/whole_file_reader.h"
#include "workspace_server/packages/xmplant_importer.h"
#include "workspace_server/packages/xmplant_reader.h"
#include "workspace_server/services/core/service_operation.h"

namespace workspace_server {

HRESULT EmbeddedXMpLantImport::ImportXMpLant(const WorkspacePtr& workspace,
                                             const std::string& filePath,
                                             std::int32_t targetFolderOid,
                                             std::string& messageText) {
    messageText.clear();
    std::string message;
    HRESULT hr = RunServiceOperation(
        "XMpLantImport::ImportXMpLant", workspace, TransactionKind::Write,
        [&](ServiceContext& context) {
            // The file is read whole with a limit of kMaxFileBytes (256 MiB), and the path is also
            // passed to the reader.
            PlantModel model = XMpLantReader::Read(
                ReadWholeFile(filePath, "XMpLant file", kMaxFileBytes), filePath);
            message = XMpLantImporter(context).Import(model, targetFolderOid);
        });
    if (Succeeded(hr)) {
        messageText = std::move(message);
    }
    return hr;
}

} // namespace workspace_server
