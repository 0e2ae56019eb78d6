#include "views/folder/list/folder_row.h"

#include "platform/text.h"

bool FolderRow::IsFolderRow() const {
    // The server names a folder's kind by its most specific folder class, and "FolderBase"
    // for the other folders: each of them is a folder to the object commands.
    for (const char* folderKind :
         {"FolderBase", "Folder", "RetrievableFolder", "DocumentFolder", "PbsV2Container"}) {
        if (platform::IEquals(kind, folderKind)) {
            return true;
        }
    }
    return false;
}
