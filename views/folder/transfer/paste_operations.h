#pragma once

#include "platform/hresult.h"
#include "views/folder/transfer/drag_drop_handler.h"

#include <cstdint>
#include <string>
#include <vector>

class CZOVezazuzeDoc;

// What the object list and the folder tree do with a drop or a paste once they know the
// target folder. Failures are shown in the error dialog; each returns its code.
namespace paste_operations {

// Pastes paste data into the target folder: refused when it comes from another workspace,
// otherwise the server copies, moves or links its objects (the effect is the paste type).
HRESULT CarryOutPaste(CZOVezazuzeDoc& document, std::int32_t targetFolderOid,
                      const std::string& pasteData, DropEffect effect);

// The drop check: may the paste data go into the folder (0 for the root)?
bool MayPaste(CZOVezazuzeDoc& document, std::int32_t targetFolderOid, const std::string& pasteData);

// Each file in order becomes a file object of the workspace filed into the folder. Stops at
// the first failure; the files added before it stay.
HRESULT AddDroppedFiles(CZOVezazuzeDoc& document, std::int32_t folderOid,
                        const std::vector<std::string>& paths);

// The refusals of a file drop where no file can go: on a list that shows a result list
// rather than a folder, and on the tree's root.
void RefuseFileDropOnFilterView();
void RefuseFileDropOnRootFolder();

} // namespace paste_operations
