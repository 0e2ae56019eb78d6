/*
 * Runs drops and pastes against the document once a view has chosen the target folder.
 * CarryOutPaste checks that the paste data can be read and comes from the open workspace before
 * the document's paste runs. MayPaste defers to the document's own check. AddDroppedFiles adds the
 * files one at a time and files each in the folder. The refusals show a warning message with an OK
 * button.
 */
#include "views/folder/transfer/paste_operations.h"

#include "document/vx_explorer_doc.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "server/workspace_session.h"
#include "views/folder/transfer/paste_data.h"

#include <functional>

namespace paste_operations {

namespace {

void ShowRefusal(const char* text) {
    platform::CurrentUiHost().ShowMessage(
        {text, "", platform::MessageIcon::Warning, platform::MessageButtons::Ok});
}

} // namespace

HRESULT CarryOutPaste(CZOVezazuzeDoc& document, std::int32_t targetFolderOid,
                      const std::string& pasteData, DropEffect effect) {
    // The operation name labels the error scope. The checks run in order, so text that cannot be
    // read is reported before any workspace comparison is made.
    return RunCommandInScope("CDragDropHandler::Drop", [&](VXComException& scope) {
        std::optional<PasteData> data = PasteData::Read(pasteData);
        if (!data) {
            scope.Raise(VX_HERE, E_FAIL, "The paste data cannot be read");
        }
        // Exactly, as the paste check compares them: the catalogue keeps workspaces apart
        // whose names differ only in letter case.
        if (data->fromWorkspace != document.Host().Session().workspaceName) {
            scope.Raise(VX_HERE, E_FAIL, "%s",
                        effect == DropEffect::Copy
                            ? "Unable to copy the data because the destination workspace is "
                              "different to the original"
                            : "Unable to move the data because the destination workspace is "
                              "different to the original");
        }
        // The effect goes to the document as its integer value, the paste type: Copy 1, Move 2,
        // Link 4.
        HRESULT hr = document.PasteFolderContents(targetFolderOid, pasteData,
                                                  static_cast<std::int32_t>(effect));
        if (Failed(hr)) {
            scope.Raise(VX_HERE, hr);
        }
    });
}

bool MayPaste(CZOVezazuzeDoc& document, std::int32_t targetFolderOid,
              const std::string& pasteData) {
    return document.CanPaste(targetFolderOid, pasteData);
}

HRESULT AddDroppedFiles(CZOVezazuzeDoc& document, std::int32_t folderOid,
                        const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // AddFile shows its own failure.
        std::int32_t oid = document.AddFile(path);
        // An OID of 0 means no object was made; E_FAIL is returned with no further message, since
        // AddFile has already shown one.
        if (oid == 0) {
            return E_FAIL;
        }
        HRESULT hr =
            RunCommandInScope("CDragDropHandler::FilesDropped", [&](VXComException& scope) {
                // Each file is filed on its own as a one-option selection; for OID 42 the text is
                // <Select><Option Value="42" /></Select>.
                HRESULT filed = document.AddObjectsToFolder(
                    folderOid, platform::Format("<Select><Option Value=\"%d\" /></Select>", oid));
                if (Failed(filed)) {
                    scope.Raise(VX_HERE, filed);
                }
            });
        if (Failed(hr)) {
            return hr;
        }
    }
    return S_OK;
}

void RefuseFileDropOnFilterView() {
    ShowRefusal("You are currently trying to drag a file into the filter view.\n"
                "Please select a valid folder");
}

void RefuseFileDropOnRootFolder() {
    ShowRefusal("You are currently trying to drag a file into the root folder.\n"
                "Please select a valid folder");
}

} // namespace paste_operations
